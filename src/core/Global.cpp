/*
 * Runs the game's common state: start-up, the buttons set each frame, saving and loading, the
 * promotion popup, the inventory column, the test panel and sounds. The state is a Shared record
 * in the scene's store, which the methods reach through S(). on_start loads the save before it
 * sets save_ready, and SaveGame writes nothing until then. A conditional item removal passes
 * through a queue and a timer to iobj_remove_fun, which changes the boxes, the item list and the
 * file together. Other components are called by handler name, and a false result means that
 * nothing answered.
 */
#include "core/Global.h"

#include <string>

#include "core/Custom_Script.h"
#include "core/condition_list.h"
#include "platform/anim/particle_effect.h"
#include "platform/content/content_error.h"
#include "platform/content/settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "platform/services/files.h"
#include "platform/services/host_page.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"

namespace corv {

Global::Shared& Global::shared(Scene& scene) { return scene.store<Shared>(); }

// Goes through the root, so a node anywhere in the tree finds the same Global; the result is never
// null.
Global& global_of(Node& node) {
  auto* g = node.root().get_component<Global>();
  if (!g) throw content_error("the scene root has no Global");
  return *g;
}

namespace {

// Without application services the game behaves as on the desktop.
PlatformKind platform_of(Scene& scene) {
  return scene.services().app ? scene.services().app->platform() : PlatformKind::desktop;
}

void set_text(Node& node, const std::string& text) {
  if (auto* label = node.get_component<TextLabel>()) label->text = text;
}

}  // namespace

// ---- start-up and per-frame step -----------------------------------------------------------------

void Global::on_start() {
  if (node().root().get_component<Global>() != this) {
    // One game per scene: a second Global would share and overwrite the first one's state.
    set_enabled(false);
    throw content_error("a second Global on \"" + node().path() + "\" is not started: the game's one is on the root");
  }
  Shared& s = S();
  Node& root = node().root();
  if (!Canvas) Canvas = &root;
  const PlatformKind platform = platform_of(scene());
  scene().scaler().match = platform == PlatformKind::android ? 1.0f : 0.0f;

  Node& box = root.require("Box");
  s.ibox_pos = box.local_position;
  box.set_active(false);
  root.require("inventory").set_active(false);

  if (inst_txt) inst_txt->text = instruction;
  if (const Settings* settings = scene().services().settings) {
    s.website_name = settings->get_string("website_name", s.website_name);
    // The game's own version (the engine's when the content gives none).
    s.current_version = "Current version " + settings->get_string("game_version", CORV_VERSION);
  }

  // LoadGame renames a file it cannot read, so the second exists test below finds none and a fresh
  // file is written.
  if (scene().services().files && scene().services().files->exists(save_file_name())) {
    LoadGame();
    scene().log().debug("load game");
  } else {
    scene().log().debug("save file not exist");
  }
  // From here on saves may replace the file; before, they would write start values over it.
  s.save_ready = true;
  // A fresh game, or one whose file could not be read, starts with a file of its own.
  if (!scene().services().files || !scene().services().files->exists(save_file_name())) SaveGame();

  if (testing) root.require("Title/Test_Btn").set_active(true);
  set_text(root.require("Title/version"), s.current_version);
  root.require("black").set_active(false);
  root.require("Title").set_active(true);
  box_change_fun();

  if (platform == PlatformKind::web) {
    start_task(check_website(0));
    if (Node* banner = root.find("Title/Android_Title Banner")) banner->set_active(true);
  } else if (platform == PlatformKind::android) {
    root.require("inventory/Web_logo").set_active(false);
    root.require("inventory/Android_link").set_active(false);
    if (Node* banner = root.find("Title/Android_Title Banner")) banner->set_active(false);
  }
}

void Global::on_update() {
  Shared& s = S();
  Node& root = node().root();
  // The close button is looked up under zoom_container when that is set, otherwise under the root.
  Node& close = zoom_container ? zoom_container->require("zoom_close") : root.require("zoom_close");
  if (s.zoom || s.inner_open) {
    root.require("inventory/pop_up_btn").set_active(false);
    close.local_scale = {100, 100, 1};
    close.set_active(true);
  } else {
    // These states are written again on every update, so a change made elsewhere to either button
    // lasts only until the next one.
    root.require("inventory/pop_up_btn").set_active(s.Bg_Entered && s.popup_loaded);
    close.set_active(false);
  }
  // The handler call comes last in the condition, so it runs only on a back press with a
  // controller set.
  if (scene().back_pressed() && EMP_Script && !EMP_Script->call_handler("Quit_fun"))
    scene().log().error("the advertising controller has no Quit_fun");
}

// ---- progress store and save file -------------------------------------------------------------

void Global::ResetData() {
  Files* files = scene().services().files;
  // With no save file nothing is reset, the arrays in memory included. After a reset the file
  // stays absent until the next SaveGame.
  if (!files || !files->exists(save_file_name())) return;
  files->remove(save_file_name());
  Shared& s = S();
  s.obj_eff_arr1 = Shared::fresh_flags();
  s.hit_arr = Shared::fresh_flags();
  s.obj_arr = Shared::fresh_flags();
  s.seen_arr = Shared::fresh_flags();
  s.code_arr = Shared::fresh_flags();
  s.door_arr = Shared::fresh_flags();
  s.inv_arr = SaveData::fresh_inventory();
  s.resume = false;
  scene().log().debug("Data reset complete!");
}

void Global::SaveGame() {
  Files* files = scene().services().files;
  if (!files) return;
  Shared& s = S();
  // A folder that refuses writes is handled before the save_ready test, and told_not_saving limits
  // the notice to the first attempt.
  if (!files->write_refusal().empty()) {
    // Said at start-up; said again at the first save, when the player would believe it kept.
    if (!s.told_not_saving) scene().notice().show(Notice::kNotSaving);
    s.told_not_saving = true;
    return;
  }
  if (!s.save_ready) {
    scene().log().warning("progress not saved: the save file has not been loaded yet");
    return;
  }
  SaveData data;
  data.hit_arr = s.hit_arr;
  data.seen_arr = s.seen_arr;
  data.code_arr = s.code_arr;
  data.door_arr = s.door_arr;
  data.inv_arr = s.inv_arr;
  data.obj_arr = s.obj_arr;
  data.resume = s.resume;
  data.obj_eff_arr1 = s.obj_eff_arr1;
  std::string error;
  if (!files->write_atomic(save_file_name(), write_save_stream(data, s.stream_names), error)) {
    scene().log().error("progress not saved: " + error);
    scene().notice().show(Notice::kNotSaved);
    return;
  }
  // Files on IDBFS stay in memory until they are synced, so a reload before this call would lose
  // the save just written. A failed write has returned above and is not synced.
  if (platform_of(scene()) == PlatformKind::web) SyncFiles();
}

void Global::LoadGame() {
  Files* files = scene().services().files;
  if (!files || !files->exists(save_file_name())) {
    scene().log().debug("There is no save data!");
    return;
  }
  Shared& s = S();
  // Two failures meet in `error`: no bytes at all, or bytes that do not parse. Both leave `data`
  // empty and take the same path below.
  const auto bytes = files->read(save_file_name());
  std::string error = bytes ? std::string() : "cannot read the file";
  SaveReadResult read;
  if (bytes) {
    read = read_save_stream(*bytes, s.stream_names);
    error = read.error;
  }
  std::optional<SaveData>& data = read.data;
  if (!data) {
    scene().log().error("save file " + save_file_name() + " is unreadable (" + error + "); starting a new game");
    scene().notice().show(Notice::kUnreadableSave);
    keep_unreadable_save();
    return;
  }
  // The state is touched only after the read has succeeded, so an unreadable file leaves the
  // starting values in place.
  s.inv_arr = std::move(data->inv_arr);
  s.hit_arr = std::move(data->hit_arr);
  s.code_arr = std::move(data->code_arr);
  s.door_arr = std::move(data->door_arr);
  s.seen_arr = std::move(data->seen_arr);
  s.obj_arr = std::move(data->obj_arr);
  s.resume = data->resume;
  s.obj_eff_arr1 = std::move(data->obj_eff_arr1);
}

bool Global::keep_unreadable_save() {
  // Renamed, not copied: a file that could not even be read is kept as well.
  Files& files = *scene().services().files;
  // Takes the first free number: with -1 and -2 present the file becomes -3. Only that name is
  // tried, so a failed rename ends the search. The files service must exist, which LoadGame has
  // checked.
  for (int n = 1; n < 1000; ++n) {
    const std::string name = save_file_name() + ".unreadable-" + std::to_string(n);
    if (files.exists(name)) continue;
    if (files.rename(save_file_name(), name)) {
      scene().log().warning("the unreadable save file is kept as " + name);
      return true;
    }
    scene().log().error("cannot keep the unreadable save file as " + name);
    return false;
  }
  return false;
}

// The page-side plug-in function of that name makes the data folder durable (IDBFS).
void Global::SyncFiles() {
  if (HostPage* page = scene().services().page) page->call("SyncFiles");
}

// ---- promotion popup --------------------------------------------------------------------------

void Global::popup_open() {
  Shared& s = S();
  // Also ends a retry that is already waiting: it comes back here and returns without asking for
  // another.
  if (s.popup_stopped) return;
  // While a zoom is open or the popup has not loaded, the method calls itself again after 3 s and
  // leaves the screen as it is.
  if (s.zoom || s.inner_open || !s.popup_loaded) {
    // One retry at a time, however many callers ask.
    if (!is_invoking("popup_open")) invoke("popup_open", 3);
    return;
  }
  Node& root = node().root();
  for (const std::string& name : {std::string("Title"), "Bg" + std::to_string(s.current_bg), std::string("inventory"),
                                  std::string("black")})
    root.require(name).set_active(false);
  Node& popup = root.require("Game_Popup");
  // A slide still running on the popup is dropped first, so two tweens do not pull it to different
  // heights. From the closed position it moves from y 800 to 0 in half a second.
  scene().tweens().kill(popup);
  scene().tweens().local_move_y(popup, 0, 0.5);
  Node& content = root.require("Game_Popup/Scroll View/Viewport/Content");
  bool set = false;
  // Once one component has answered pos_set, the short-circuit keeps the rest from being called.
  for (const auto& c : content.components()) set = set || c->call_handler("pos_set");
  if (!set) throw content_error("Game_Popup/Scroll View/Viewport/Content has no carousel (swipe)");
}

void Global::popup_close_fun() {
  Shared& s = S();
  Node& root = node().root();
  const auto showing = [&root](const char* name) {
    const Node* page = root.find(name);
    return page && page->active_self();
  };
  // Over a completion page the game is over: the room stays hidden (showing it would save the
  // finished game as one to resume).
  const bool game_over = showing("GameComplete") || showing("AndroidComplete");
  // Three cases: in a room, the room and its bars come back; before any room, the title does; over
  // a completion page only the popup moves away.
  if (s.Bg_Entered && !game_over) {
    root.require("black").set_active(true);
    root.require("Bg" + std::to_string(s.current_bg)).set_active(true);
    root.require("inventory").set_active(true);
  } else if (!s.Bg_Entered) {
    root.require("Title").set_active(true);
    root.require("Title/ProgressBar").set_active(false);
  }
  Node& popup = root.require("Game_Popup");
  // Without the kill, an opening slide that has not ended would pull the popup back to 0 after it
  // is placed at 800.
  scene().tweens().kill(popup);
  popup.local_position.y = 800;
}

// ---- puzzle skips ------------------------------------------------------------------------------

void Global::skip_ad_alert_show() {
  Shared& s = S();
  if (platform_of(scene()) == PlatformKind::android || s.ad_alert_val) return;
  Node& alert = (Canvas ? *Canvas : node().root()).require("inventory/ad_alert");
  // Tested before the flag is set, so a call made while the inventory is hidden does not use up
  // the alert.
  if (!alert.active_in_hierarchy()) return;
  s.ad_alert_val = true;
  alert.local_position = {0, 4.1f, 0};
  scene().log().debug("ad_alert......................");
  // The alert slides down during the first second, starts back up at 5 s, and is hidden at 10 s,
  // well after it has left.
  scene().tweens().local_move(alert, {0, 3.13f, 0}, 1);
  scene().tweens().local_move(alert, {0, 5, 0}, 1).delay(5);
  invoke_fn("ad_alert_hide", [this] { ad_alert_hide(); }, 10);
}

void Global::ad_alert_hide() { (Canvas ? *Canvas : node().root()).require("inventory/ad_alert").set_active(false); }

void Global::skip_adfun() {
  // The web build's host-page ad; the skip goes on whatever it does.
  if (platform_of(scene()) == PlatformKind::web && !call_handler("gd_ads_calling"))
    scene().log().warning("skip_adfun: the web build's gd_ads_calling is missing");
}

// ---- input gates, effects, scrolling ----------------------------------------------------------

void Global::mouse_enab_fun() {
  node().root().require("blur_mc").set_active(false);
  S().mouse_enabled = true;
}

void Global::i_box_move_enab_fun() { S().i_box_move = true; }

void Global::play_effect_at(Component* effect, Node* at) {
  // An effect of another type, a null one or a missing target is ignored. The particles are moved
  // once to the target's position and do not follow it.
  auto* particles = dynamic_cast<ParticleEffect*>(effect);
  if (!particles || !at) return;
  particles->node().set_world_position(at->world_position());
  particles->play();
}

void Global::open_eff_fun(Node* at) { play_effect_at(Custom_Script ? Custom_Script->open_eff : nullptr, at); }
void Global::obj_col_eff_fun(Node* at) { play_effect_at(Custom_Script ? Custom_Script->obj_col_eff : nullptr, at); }

void Global::shake_effect() {
  scene().tweens().shake_position(node().root(), 0.5, Vec3{0.1f, 0.1f, 0}, 10, 90, false, true);
  if (scene().services().app) scene().services().app->vibrate();
}

// Both callers have checked that Boxes is set.
void Global::scroll_column(float delta) {
  Shared& s = S();
  // Scrolling is locked until 0.6 s, just after the 0.5 s slide ends. A second press during the
  // slide would start from a halfway position, and the column would no longer move in whole steps
  // of 1.21.
  s.i_box_move = false;
  scene().tweens().local_move_y(*Boxes, Boxes->local_position.y + delta, 0.5);
  invoke("i_box_move_enab_fun", 0.6);
}

void Global::down_arw_fun() {
  // An empty column (every box removed) has nothing to scroll.
  if (!S().i_box_move || !Boxes || Boxes->child_count() == 0) return;
  Node& arrow = node().root().require("inventory/i_btn/ipanel_down");
  // Child 0 is the lowest box. With the arrow at y -3 and that box at -2 the box is already in
  // view and nothing moves; with the box at -4 the column goes up one step.
  const bool below = arrow.world_position().y < Boxes->child_at(0).world_position().y;
  scene().log().debug(std::string("ipanel_down below the lowest box: ") + (below ? "True" : "False"));
  if (below) return;
  scroll_column(1.21f);
}

void Global::up_arw_fun() {
  if (!S().i_box_move || !Boxes || Boxes->child_count() == 0) return;
  Node& arrow = node().root().require("inventory/i_btn/ipanel_up");
  // The newest box is the last child. The count is at least 1 here, so the index cannot be
  // negative.
  const long long last = static_cast<long long>(Boxes->child_count()) - 1;
  const bool above = arrow.world_position().y > Boxes->child_at(last).world_position().y;
  scene().log().debug(std::string("ipanel_up above the newest box: ") + (above ? "True" : "False"));
  if (above) return;
  scroll_column(-1.21f);
}

void Global::box_change_fun() {
  if (!Custom_Script) return;
  AppServices* app = scene().services().app;
  // The upper bound is exclusive, which gives 0 to 5, the valid skin numbers. One pick serves both
  // nodes below, so their skins match.
  const int pick = app ? app->random_range(0, 6) : 0;
  const SpriteRef& skin = Custom_Script->box_sprite(pick);
  for (Node* target : {node().root().find("Box"), iBox})
    if (target)
      if (auto* sprite = target->get_component<SpriteRenderer>()) sprite->sprite = skin;
}

// ---- item removal -----------------------------------------------------------------------------

bool Global::condition_holds(const ConditionEntry& entry) {
  Shared& s = S();
  switch (entry.kind) {
    case ConditionKind::obj: return checked_at(s.obj_arr, entry.number, "obj_arr index");
    case ConditionKind::seen: return checked_at(s.seen_arr, entry.number, "seen_arr index");
    case ConditionKind::code: return checked_at(s.code_arr, entry.number, "code_arr index");
    case ConditionKind::door: return checked_at(s.door_arr, entry.number, "door_arr index");
    // An entry of this kind never holds, so a list that contains one fails as a whole.
    case ConditionKind::none: return false;
  }
  return false;
}

bool Global::conditions_hold(const std::string& cond_str) {
  // The text must give at least one entry, because entries[0] is read at once;
  // iobj_remove_conditions tests for an empty list first.
  const std::vector<ConditionEntry> entries = parse_condition_list(cond_str);
  Log& log = scene().log();
  log.debug(std::to_string(entries[0].number) + "...remove...." + std::to_string(entries.size()) + "...." +
            entries[0].text);
  // The loop does not stop at the first failure, so every entry is checked and logged. With three
  // entries of which two hold, the result is false.
  std::size_t holding = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (condition_holds(entries[i])) ++holding;
    log.debug(entries[i].text + "..." + std::to_string(i) + "...true..." + std::to_string(entries[i].number));
  }
  return holding == entries.size();
}

void Global::iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str) {
  if (is_empty_list(iobj_str)) return;
  const std::vector<std::string> removal = split(iobj_str, ',');
  // An empty condition list sets no condition, so the removal goes ahead.
  if (!is_empty_list(cond_str) && !conditions_hold(cond_str)) return;
  const int item = parse_int(removal[0], "item number");
  S().remove_iobj = item;
  // For "5,7" item 7 goes at once and item 5 half a second later; numbers after the second are not
  // used.
  if (removal.size() > 1) iobj_remove_fun(parse_int(removal[1], "item number"));
  schedule_removal(item, 0.5);
}

void Global::schedule_removal(int item, double delay) {
  // Each removal takes the item it was given: another one scheduled meanwhile does not change it. All
  // wait the same time, so they come due in the order they were scheduled.
  removals_due_.push_back(item);
  invoke_fn("iobj_remove_global", [this] {
    if (removals_due_.empty()) return;
    // The entry leaves the queue before the removal runs, so a removal scheduled from inside it
    // joins a consistent list. Items queued at 0 s and 0.2 s with a delay of 0.5 come due at 0.5 s
    // and 0.7 s, in that order.
    const int due = removals_due_.front();
    removals_due_.erase(removals_due_.begin());
    iobj_remove_fun(due);
  }, delay);
}

void Global::iobj_remove_fun(int remove_val) {
  Shared& s = S();
  // The same index serves the item list and the children of Boxes, so the two must stay in the
  // same order.
  const int i = s.inv_arr.index_of(remove_val);
  if (i < 0) {
    scene().log().error("inventry obj remove problem...." + std::to_string(remove_val));
    return;
  }
  // Everything the removal needs is checked before the first change, the i_remove handler
  // included.
  if (!Boxes || !box_add || !box_add->class_info() || !box_add->class_info()->find_handler("i_remove")) {
    // The bar cannot follow: keep the item rather than let the list and the boxes disagree.
    scene().log().error("inventry obj remove problem...." + std::to_string(remove_val) +
                        ": Global.box_add must refer to the inventory bar and Global.Boxes to its column");
    return;
  }
  Play_Sound("iobj_remove_snd");
  // The box is handed over while its index still agrees with the list; the item is taken out next,
  // and the save then records the shorter list.
  box_add->call_handler("i_remove", &Boxes->child_at(i));
  s.inv_arr.remove_first(remove_val);
  SaveGame();
}

// Uses the item last stored by iobj_remove_conditions, not the queue that the timers work through.
void Global::iobj_remove_global() { iobj_remove_fun(S().remove_iobj); }

bool Global::condition_check(int val1, int val2) {
  // An empty range counts as met. Otherwise all val2 flags from val1 on must be set: for 3 and 2
  // these are hit_arr[3] and hit_arr[4].
  if (val2 <= 0) return true;
  // 64-bit bounds: val1 + val2 may exceed the int range (the first slot past the array stops it).
  long long sum = 0;
  const long long end = static_cast<long long>(val1) + val2;
  for (long long k = val1; k < end; ++k) sum += checked_at(S().hit_arr, k, "hit_arr index") ? 1 : 0;
  return sum >= val2;
}

// ---- test display -----------------------------------------------------------------------------

void Global::test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint) {
  if (!testing_mc) return;
  if (platform_of(scene()) == PlatformKind::android || !testing) {
    testing_mc->set_active(false);
    return;
  }
  Node& panel = *testing_mc;
  // Outside a zoom the first argument is shown as the current hint, and the other lines are
  // emptied so that no text of the last zoom remains.
  if (S().zoom) {
    panel.require("view").set_active(true);
    set_text(panel.require("zoom"), "Zoom-" + zoomnum);
    set_text(panel.require("clue"), std::string("Clue-") + (clue ? "True" : "False"));
    set_text(panel.require("i_remove"), "Remove-" + remove);
    set_text(panel.require("hint"), "Hint-" + std::to_string(hint));
  } else {
    set_text(panel.require("zoom"), "");
    set_text(panel.require("clue"), "Hint Showing-" + zoomnum);
    set_text(panel.require("i_remove"), "");
    set_text(panel.require("hint"), "");
    panel.require("view").set_active(false);
  }
  panel.set_active(true);
}

void Global::testing_disable() {
  node().root().require("Title/Test_Btn").set_active(false);
  // With the flag cleared, later test_fun calls hide the panel instead of filling it.
  testing = false;
  if (testing_mc) testing_mc->set_active(false);
}

// ---- sounds -----------------------------------------------------------------------------------

Component* Global::sound_table() const {
  // Searched for on each call and not cached; when there is no table, both sound methods do
  // nothing.
  return node().root().get_component_in_children("AudioManager", true);
}

void Global::Play_Sound(const std::string& snd_name) {
  // With effects switched off only "Bg_snd" still starts. Stop_Sound has no such test, so a sound
  // begun before the switch can still be stopped.
  if (snd_name != "Bg_snd" && !S().vfx_sound) return;
  if (Component* manager = sound_table()) manager->call_handler("Play_Sound", snd_name);
}

void Global::Stop_Sound(const std::string& snd_name) {
  if (Component* manager = sound_table()) manager->call_handler("Stop_Sound", snd_name);
}

}  // namespace corv
