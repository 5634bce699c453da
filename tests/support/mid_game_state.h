#pragma once
// A save state from the middle of a game: some of every progress array set, and an inventory list with
// a history (an entry removed, the list grown past its first capacity).
#include "core/save_data.h"

namespace corv::testing {

inline SaveData mid_game_state() {
  SaveData d = SaveData::fresh();
  for (int i : {1, 4, 9, 17, 33, 60, 104}) d.hit_arr[i] = true;
  for (int i : {1, 4, 9}) d.obj_eff_arr1[i] = true;
  for (int i : {1, 4, 9, 17}) d.obj_arr[i] = true;
  for (int i : {0, 2, 3, 5, 8, 13, 21}) d.seen_arr[i] = true;
  for (int i : {2, 3}) d.code_arr[i] = true;
  for (int i : {1, 2, 3, 7}) d.door_arr[i] = true;
  for (int v : {3, 7, 12, 15, 21, 22, 30, 41}) d.inv_arr.add(v);
  d.inv_arr.remove_first(0);
  d.inv_arr.add(44);  // 12 entries, capacity 16, modification count 14
  d.resume = true;
  return d;
}

}  // namespace corv::testing
