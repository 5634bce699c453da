/*
 * Registers named getters over the scene's shared Global state. Tables of names and member
 * pointers cover the flag arrays, bools and ints, and single calls add the fields that need their
 * own conversion. A getter looks the shared state up when it is called and builds its Json value
 * then, so the scene must still exist at that time.
 */
#include "core/core_state_fields.h"

#include <string>

#include "core/Global.h"
#include "platform/content/state_fields.h"
#include "platform/scene/scene.h"
#include "platform/services/files.h"

namespace corv {

namespace {

// The loop variable is a plain bool because vector<bool> hands out proxy objects, not bools.
Json flags_json(const std::vector<bool>& flags) {
  Json out = Json::array();
  for (bool f : flags) out.push_back(f);
  return out;
}

// "0,0,0,0,5" or a JSON array against the list of item numbers.
bool match_item_list(const Json& actual, std::string_view expected) {
  // The array [0,0,5] joins to "0,0,5", and the expected text "0, 0, 5" becomes the same once its
  // spaces are dropped. Text that differs still gets the general comparison, which covers the JSON
  // spelling.
  std::string joined;
  for (const auto& v : actual) {
    if (!joined.empty()) joined += ',';
    joined += v.dump();
  }
  std::string written;
  for (char ch : expected)
    if (ch != ' ') written += ch;
  return written == joined || match_state_value(actual, expected);
}

}  // namespace

void add_core_state_fields(StateFields& fields, Scene& scene) {
  // The getters copy this pointer, so they neither copy the scene nor refer to locals of this
  // call.
  Scene* sc = &scene;
  auto S = [sc]() -> Global::Shared& { return Global::shared(*sc); };
  const std::pair<const char*, std::vector<bool> Global::Shared::*> arrays[] = {
      {"hit_arr", &Global::Shared::hit_arr},   {"obj_arr", &Global::Shared::obj_arr},
      {"obj_eff_arr1", &Global::Shared::obj_eff_arr1}, {"seen_arr", &Global::Shared::seen_arr},
      {"code_arr", &Global::Shared::code_arr}, {"door_arr", &Global::Shared::door_arr}};
  // The member pointer is copied into the getter, since the table is gone when this function
  // returns.
  for (const auto& [name, member] : arrays) fields.add(name, [S, m = member] { return flags_json(S().*m); });
  fields.add("inv_arr", [S] { return Json(S().inv_arr.items()); }, match_item_list);

  const std::pair<const char*, bool Global::Shared::*> bools[] = {
      {"resume", &Global::Shared::resume},         {"zoom", &Global::Shared::zoom},
      {"inner_open", &Global::Shared::inner_open}, {"mouse_enabled", &Global::Shared::mouse_enabled},
      {"menu_open", &Global::Shared::menu_open},   {"i_box_move", &Global::Shared::i_box_move},
      {"vfx_sound", &Global::Shared::vfx_sound},   {"Bg_Entered", &Global::Shared::Bg_Entered},
      {"popup_loaded", &Global::Shared::popup_loaded}, {"ad_json", &Global::Shared::ad_json},
      {"ad_alert_val", &Global::Shared::ad_alert_val}};
  for (const auto& [name, member] : bools) fields.add(name, [S, m = member] { return Json(S().*m); });

  const std::pair<const char*, int Global::Shared::*> ints[] = {
      {"current_bg", &Global::Shared::current_bg},
      {"left_bg_num", &Global::Shared::left_bg_num},
      {"right_bg_num", &Global::Shared::right_bg_num},
      {"current_zoom", &Global::Shared::current_zoom},
      {"current_inner_num", &Global::Shared::current_inner_num},
      {"tween_val", &Global::Shared::tween_val},
      {"remove_iobj", &Global::Shared::remove_iobj},
      {"Score", &Global::Shared::Score},
      {"popup_current_level", &Global::Shared::popup_current_level}};
  for (const auto& [name, member] : ints) fields.add(name, [S, m = member] { return Json(S().*m); });

  fields.add("ss_scale", [S] { return Json(S().ss_scale); });
  fields.add("screen_fit", [S] { return Json(S().screen_fit); });
  fields.add("website_name", [S] { return Json(S().website_name); });
  fields.add("ibox_pos", [S] {
    const Vec3 p = S().ibox_pos;
    return Json::array({p.x, p.y, p.z});
  });
  // Asks the file service at each call whether the file named after the game exists; without a
  // file service the answer is false.
  fields.add("save_exists", [sc] {
    Files* files = sc->services().files;
    return Json(files && files->exists(Global::shared(*sc).game_name + ".txt"));
  });
}

}  // namespace corv
