/*
 * Builds the starting progress. The inventory is filled through add, so its capacity and
 * modification count come from ordinary additions.
 */
#include "core/save_data.h"

namespace corv {

TrackedIntList SaveData::fresh_inventory() {
  TrackedIntList list;
  for (int i = 0; i < kStartInventoryEntries; ++i) list.add(0);
  return list;
}

SaveData SaveData::fresh() {
  SaveData d;
  for (FlagArray* a : {&d.hit_arr, &d.obj_eff_arr1, &d.obj_arr, &d.seen_arr, &d.code_arr, &d.door_arr})
    a->assign(kFlagCount, false);
  d.inv_arr = fresh_inventory();
  return d;
}

}  // namespace corv
