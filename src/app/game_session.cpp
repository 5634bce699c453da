#include "app/game_session.h"

#include <unordered_map>

#include "app/game_subsystems.h"
#include "app/scene_contract.h"
#include "audio/AudioManager.h"
#include "core/Global.h"
#include "exploration/Inventory_Script.h"
#include "exploration/Menu_Script.h"
#include "exploration/Title.h"
#include "exploration/Zoom_Touch.h"
#include "exploration/box_add.h"
#include "platform/content/game_registration.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/backend.h"
#include "puzzles/puzzle.h"

namespace corv {

namespace {

void note_shown(const Node& node, std::unordered_map<std::string, bool>& out) {
  for (const auto& child : node.children()) {
    out.emplace(child->path(), child->active_self());
    note_shown(*child, out);
  }
}

void apply_shown(Node& node, const std::unordered_map<std::string, bool>& shown) {
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    Node& child = *node.child(i);
    if (auto it = shown.find(child.path()); it != shown.end() && it->second != child.active_self())
      child.set_active(it->second);
    apply_shown(child, shown);
  }
}

// The inventory bar is made while the game runs: once the running game has built it, the new column
// takes its scroll and gets one box per entry of the carried inv_arr but those still flying to it.
void carry_over_bar(Scene& from, Scene& to) {
  const Global* was = from.root().get_component<Global>();
  Global* now = to.root().get_component<Global>();
  auto* adder = now ? dynamic_cast<box_add*>(now->box_add) : nullptr;
  if (!was || !was->Boxes || !adder || !now->Boxes || !now->iBox || !to.store<box_add::Shared>().built) return;
  now->Boxes->local_position = was->Boxes->local_position;
  adder->build_boxes();
}

// An item's flight to the bar goes on, from where the carrier is, while its calls (add_fun, then
// clk_enab_fun) are to come: true. Without them it ends: taps on items are taken again, and the boxes
// announced are not awaited.
bool flight_goes_on(Scene& from, Scene& to) {
  const Global* was = from.root().get_component<Global>();
  Global* global = to.root().get_component<Global>();
  if (!was || !global) return false;
  const auto* adder = dynamic_cast<const box_add*>(was->box_add);
  if (adder && (adder->is_invoking("add_fun") || adder->is_invoking("clk_enab_fun"))) {
    if (was->tween_mc && global->tween_mc) global->tween_mc->local_position = was->tween_mc->local_position;
    return true;
  }
  global->S().tween_val = 0;
  to.store<box_add::Shared>().pending = 0;
  return false;
}

// The carrier and the arrival box of a flight that ended are hidden.
void hide_flight(Scene& to) {
  Global* global = to.root().get_component<Global>();
  if (global && global->tween_mc)
    for (std::size_t i = 0; i < global->tween_mc->child_count(); ++i) global->tween_mc->child(i)->set_active(false);
  if (Node* arrival = to.root().find("Box")) arrival->set_active(false);
}

// The component of `to` that stands for `c` of the other scene: the same class, the same place among
// that class's components on the node at the same path (nullptr for none).
Component* same_component(Scene& to, const Component& c) {
  Node* node = to.root().find(c.node().path());
  if (!node) return nullptr;
  std::size_t place = 0;
  for (const auto& other : c.node().components()) {
    if (other.get() == &c) break;
    if (other->class_info() == c.class_info()) ++place;
  }
  for (const auto& mine : node->components())
    if (mine->class_info() == c.class_info() && place-- == 0) return mine.get();
  return nullptr;
}

// The open puzzle goes on from where it was. The view was shown just now: its pieces start first, so
// that they record their homes before they take the running game's places.
void carry_over_puzzle(Scene& from, Scene& to) {
  to.start_live_components();
  const Puzzle* running = open_puzzle(from);
  if (auto* mine = running ? dynamic_cast<Puzzle*>(same_component(to, *running)) : nullptr) mine->take_state(*running);
}

// The handler calls to come in the running game are made in the new one, with the time they had left,
// unless the new one has its own call of that handler (from its start).
void carry_over_calls(Scene& from, Scene& to) {
  for (const Scheduler::HandlerCall& call : from.scheduler().handler_calls()) {
    Component* mine = same_component(to, *call.owner);
    if (!mine || mine->destroyed() || mine->is_invoking(call.handler)) continue;
    mine->invoke_repeating(call.handler, call.delay, call.interval);
  }
}

// The in-game menu is drawn as the game has it: while it is open its panel stands slid in (the slide
// under way is not carried). A close under way is finished, as its call (menu_closed) is not carried.
void carry_over_menu(Scene& to) {
  Global* global = to.root().get_component<Global>();
  Node* menu = to.root().find("Menu");
  if (!global || !menu || !global->S().menu_open) return;
  Node* settings = menu->find("setting_btn");
  Menu_Script* button = settings ? settings->get_component<Menu_Script>() : nullptr;
  const Node* close = settings ? settings->find("close") : nullptr;
  if (button && close && !close->active_self()) {
    button->cancel_invoke("menu_closed");
    button->menu_closed();
  } else {
    menu->local_position.x = Menu_Script::kOpenX;
  }
}

}  // namespace

std::unique_ptr<GameSession> open_session(const SessionSetup& setup, int& errors, std::string* first_error) {
  errors = 0;
  auto session = std::make_unique<GameSession>(setup.content, setup.services, *setup.registry, setup.language);
  Scene& scene = session->game.scene();
  scene.seed(setup.seed);
  const LoadResult loaded = session->game.load();
  errors = log_content_problems(scene, loaded, first_error);
  if (errors > 0) return nullptr;
  GameRegistration registration{.state_fields = &session->fields, .scene = &scene};
  register_game(registration);
  if (setup.extra_fields) setup.extra_fields(session->fields);
  return session;
}

namespace {

// The node of `to` at the path of `node` in the other scene (nullptr for none).
Node* same_node(Scene& to, const Node* node) { return node ? to.root().find(node->path()) : nullptr; }

// Copies the class-wide store T of one scene into the other; `remap` points its references at `to`'s nodes.
template <class T, class F>
void carry_store(Scene& from, Scene& to, F remap) {
  T& now = to.store<T>();
  now = from.store<T>();
  remap(now);
}

}  // namespace

void carry_over_game_state(Scene& from, Scene& to) {
  if (from.root().get_component<Global>() && to.root().get_component<Global>()) {
    const std::string version = Global::shared(to).current_version;  // read from the new settings
    carry_store<Global::Shared>(from, to, [&](auto& s) {
      s.current_version = version;
      s.current_inner_box = nullptr;  // pointed at below, once the bar has its boxes
      // Gates are open: what would open them may be a tween or a callable under way, which are not
      // carried.
      s.mouse_enabled = true;
      s.i_box_move = true;
    });
    carry_store<Zoom_Touch::Shared>(from, to, [&](auto& s) { s.current_zoom_mc = same_node(to, s.current_zoom_mc); });
    carry_store<Inventory_Script::Shared>(from, to, [&](auto& s) { s.HitScript = same_node(to, s.HitScript); });
    carry_store<Title::Shared>(from, to, [](auto&) {});
    carry_store<AudioManager::Shared>(from, to, [](auto&) {});
    const bool built_here = to.store<box_add::Shared>().built;
    carry_store<box_add::Shared>(from, to, [&](auto& s) { s.built = s.built || built_here; });
  }
  std::unordered_map<std::string, bool> shown;
  note_shown(from.root(), shown);
  const bool flying = flight_goes_on(from, to);
  carry_over_bar(from, to);
  carry_over_calls(from, to);  // after the bar is built: a picture in it may have a call to come
  if (const Global* was = from.root().get_component<Global>()) {
    if (Global* global = to.root().get_component<Global>()) {
      Global::shared(to).current_inner_box = same_node(to, Global::shared(from).current_inner_box);
      // Removals from the bar still due (their time left is not kept: each waits its full delay again).
      for (int item : was->removals_due()) global->schedule_removal(item, 0.5);
    }
  }
  apply_shown(to.root(), shown);
  if (!flying) hide_flight(to);
  carry_over_puzzle(from, to);
  carry_over_menu(to);
}

bool LiveGame::open(int& errors) {
  session_ = open_session(setup_, errors);
  if (!session_) return false;
  backend_.apply_settings(session_->game.settings());
  return true;
}

bool LiveGame::reload() {
  Scene& old_scene = scene();
  int errors = 0;
  std::string first_error;
  std::unique_ptr<GameSession> next = open_session(setup_, errors, &first_error);
  if (!next) {
    old_scene.notice().show_lasting(reload_refusal_notice(errors, first_error));
    return false;
  }
  backend_.content_reloaded();
  // Its start-up step, neither reading input nor drawing: the window shows the running game until the
  // new one has taken over its state.
  next->game.scene().step(1.0 / 60.0, InputState{});
  next->game.scene().start_live_components();
  // The running game's starts due in its next frame run first, and its tweens end where they were going,
  // so that what it carries over is started and in place.
  old_scene.start_live_components();
  old_scene.tweens().kill_all(true);
  carry_over_game_state(old_scene, next->game.scene());
  backend_.apply_settings(next->game.settings());
  old_scene.log().debug("reloaded " + setup_.content);
  std::swap(session_, next);
  if (on_reloaded) on_reloaded(*session_);
  return true;
}

std::string reload_refusal_notice(int errors, const std::string& first_error) {
  // About three lines of the notice in all; the place comes first, so it is never cut.
  constexpr std::size_t kLongest = 120;
  std::string first = first_error;
  if (first.size() > kLongest) {
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(first[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    first = first.substr(0, cut) + "...";
  }
  return "The changed content has " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
         "; the game goes on as it was. " + first;
}

}  // namespace corv
