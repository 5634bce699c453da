#pragma once
// The persistent progress as one record: the six progress-flag arrays, the inventory list and the
// resume marker. This is what the save file holds.
#include <vector>

#include "core/tracked_list.h"

namespace corv {

using FlagArray = std::vector<bool>;

struct SaveData {
  static constexpr int kFlagCount = 105;
  static constexpr int kStartInventoryEntries = 4;

  // Six arrays of 105 false entries, a list of four 0 entries, resume false.
  static SaveData fresh();
  // The start inventory: four placeholder entries (item 0), capacity 4, modification count 4.
  static TrackedIntList fresh_inventory();

  FlagArray hit_arr;
  FlagArray obj_eff_arr1;
  FlagArray obj_arr;
  FlagArray seen_arr;
  FlagArray code_arr;
  FlagArray door_arr;
  TrackedIntList inv_arr;
  bool resume = false;

  bool operator==(const SaveData&) const = default;
};

}  // namespace corv
