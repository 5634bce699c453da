/*
 * Turns script commands into pointer moves, key presses and engine frames, and checks what came of
 * them. The run method hands commands one at a time to execute, which sets the input first and
 * then calls run_frames to play it. A step that fails returns false with its reason in problem;
 * run adds the file and line and stops there. In keys-only mode taps and drags go through
 * keyed_tap and keyed_drag, which look up what the pointer would have hit and bring the focus to
 * it. The steps share scene_, which a reload may swap, and quit_, which makes later frames fail.
 */
#include "driver/script_driver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <ostream>

#include "platform/services/scripted_ads.h"
#include "platform/services/scripted_dialogs.h"
#include "platform/services/scripted_input.h"
#include "driver/scene_state.h"
#include "driver/state_reader.h"
#include "platform/base/log.h"
#include "platform/content/state_fields.h"
#include "platform/scene/collision.h"
#include "platform/scene/engine.h"
#include "platform/scene/key_focus.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted_dialogs.h"
#include "platform/services/scripted_input.h"

namespace corv {

namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// %g keeps six significant digits and drops trailing zeros, so 100 prints as 100 and 0.5 as 0.5;
// 32 bytes hold the longest such text.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string point_text(Vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

// Falls back to the bare name when the path is empty, so a message never shows a blank label for a
// node that has a name.
std::string node_label(const Node& n) {
  const std::string p = n.path();
  return p.empty() ? n.name : p;
}

// An empty path stands for the root itself. The result may be null, and callers turn that into a
// describe_missing message.
Node* find_path(Scene& scene, const std::string& path) {
  return path.empty() ? &scene.root() : scene.root().find(path);
}

// Any collider on the node or under it, live or not.
BoxCollider* any_collider_in(const Node& node) {
  // The node's own components come before its children, and the children are searched depth first,
  // so the nearest match on the node itself wins. Destroyed colliders are skipped.
  for (const auto& c : node.components())
    if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && !box->destroyed()) return box;
  for (const auto& ch : node.children())
    if (BoxCollider* box = any_collider_in(*ch)) return box;
  return nullptr;
}

// The offset is in the node's own space, so the world matrix has to be applied for the node's
// position, scale and parents to count.
Vec2 collider_centre(const BoxCollider& box) { return box.node().world_matrix().apply(box.offset); }

// The highest node on the way from the root to `node` whose own flag is off.
const Node* first_inactive(const Node& node) {
  // The walk goes upwards and overwrites its find each time, so the last one kept is nearest the
  // root. With A off, B off and C on in A/B/C, asking about C gives A. Null means every flag on
  // the way is on.
  const Node* found = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (!n->active_self()) found = n;
  return found;
}

// Names an ancestor only when that ancestor is the cause; a node that is itself the highest one
// switched off needs no further explanation.
std::string inactive_reason(const Node& node) {
  const Node* off = first_inactive(node);
  if (!off || off == &node) return "it inactive";
  return "it inactive (" + node_label(*off) + " is inactive)";
}

}  // namespace

// The scene and engine are kept as pointers because rebind replaces them, while input and out stay
// the same for the driver's life. None of them is owned, so they must outlive their use here.
ScriptDriver::ScriptDriver(Scene& scene, ScriptedInput& input, Engine& engine, std::ostream& out,
                           const StateFields* fields)
    : scene_(&scene), input_(input), engine_(&engine), out_(out), fields_(fields) {
  add_engine_state_fields(engine_fields_, scene);
  add_focus_state_fields(engine_fields_, scene, engine.key_focus());
}

// Meant to be called from inside the reload callback, in the middle of a command. The engine's
// fields are added again because they were set up with the old scene and its focus. The strict and
// quit states carry over.
void ScriptDriver::rebind(Scene& scene, Engine& engine, const StateFields* fields) {
  scene_ = &scene;
  engine_ = &engine;
  fields_ = fields;
  add_engine_state_fields(engine_fields_, scene);
  add_focus_state_fields(engine_fields_, scene, engine.key_focus());
}

// checked_lines_ is a cursor into the log: lines before it have been dealt with. Each call looks
// only at what was logged since the last one.
bool ScriptDriver::check_error_lines(std::string& problem) {
  const auto& lines = scene_->log().lines();
  if (!strict_) {
    // Outside strict mode the cursor still follows the end of the log, so errors from that time
    // are not reported once strict is turned on.
    checked_lines_ = lines.size();
    return true;
  }
  for (; checked_lines_ < lines.size(); ++checked_lines_)
    if (lines[checked_lines_].level == LogLevel::error) {
      problem = "expected no error lines (strict) but found " + in_quotes(lines[checked_lines_].text);
      // Returning skips the loop's own increment, so step past the reported line here; otherwise
      // the next check would report it again.
      ++checked_lines_;
      return false;
    }
  return true;
}

// The engine's names come first, then those game names the engine does not have, so a name in both
// registries is listed once.
std::vector<std::string> ScriptDriver::field_names() const {
  std::vector<std::string> out = engine_fields_.names();
  if (fields_)
    for (const auto& n : fields_->names())
      if (!engine_fields_.find(n)) out.push_back(n);
  return out;
}

std::string ScriptDriver::describe_missing(const std::string& path) const {
  return state_reader().describe_missing(path);
}

// Tests run from the most basic to the most specific: the node exists, is active, has a live
// collider, and has its centre in the window. The message therefore names the first cause. Use out
// only when this returns true, since a centre off screen fails after it has been filled.
bool ScriptDriver::locate(const std::string& path, Target& out, std::string& problem) {
  const std::string want = "expected " + in_quotes(path) + " active with an enabled collider but found ";
  Node* node = find_path(*scene_, path);
  if (!node) {
    problem = want + describe_missing(path);
    return false;
  }
  if (!node->active_in_hierarchy()) {
    problem = want + inactive_reason(*node);
    return false;
  }
  BoxCollider* box = live_collider_in(*node);
  if (!box) {
    problem = want + "no enabled collider on it or under it";
    return false;
  }
  out.node = node;
  out.collider = box;
  out.world = collider_centre(*box);
  out.screen = scene_->world_to_screen(out.world);
  const Vec2 window = scene_->window_size();
  // The edges count as inside: in a window 800 wide, x = 800 passes and 801 does not.
  if (out.screen.x < 0 || out.screen.y < 0 || out.screen.x > window.x || out.screen.y > window.y) {
    problem = "expected " + in_quotes(path) + " on screen but found its centre " + point_text(out.world) +
              " outside the window";
    return false;
  }
  return true;
}

// The frame in which the game quits still counts as run; only a further frame fails. With frames 5
// and a quit in the third, the fourth pass reports it. If the quit falls on the last frame, the
// command passes, and later checks that need no frame still work.
bool ScriptDriver::run_frames(std::uint64_t n, std::string& problem) {
  for (std::uint64_t i = 0; i < n; ++i) {
    if (quit_) {
      problem = "expected the game to be running but found it quit at line " + std::to_string(quit_line_);
      return false;
    }
    if (!engine_->frame()) {
      quit_ = true;
      quit_line_ = line_;
    }
  }
  return true;
}

// Call this before the press, because the frame that follows may change what lies at the point.
// The line has debug level, so strict ignores it, but expect log matches by text alone and can
// find it.
void ScriptDriver::log_hit(const std::string& what, Vec2 world) {
  BoxCollider* hit = scene_->point_query(world);
  scene_->log().debug(what + " hit " + (hit ? node_label(hit->node()) : std::string("nothing")));
}

// Each case returns by itself: true when the command is done, false with problem filled. Cases
// that play input end with the frames that deliver it, so the next command sees their effect.
bool ScriptDriver::execute(const ScriptCommand& c, std::string& problem) {
  switch (c.kind) {
    case CommandKind::tap:
    case CommandKind::press: {
      Target t;
      if (!locate(c.path, t, problem)) return false;
      // The keys play whole gestures only, so a tap has a counterpart but a lone press does not.
      if (keys_only_) {
        if (c.kind == CommandKind::tap) return keyed_tap(c.path, t, problem);
        problem = "expected a tap or a drag, which the keys play, but found a press";
        return false;
      }
      log_hit((c.kind == CommandKind::tap ? "tap " : "press ") + c.path, t.world);
      input_.move_to(t.screen);
      input_.press();
      if (!run_frames(1, problem)) return false;
      if (c.kind == CommandKind::press) return true;
      // The release uses the point worked out before the press, even if the node moved during the
      // frame between.
      input_.move_to(t.screen);
      input_.release();
      return run_frames(1, problem);
    }
    case CommandKind::release: {
      if (keys_only_) {
        problem = "expected a tap or a drag, which the keys play, but found a release";
        return false;
      }
      // A release makes sense only after a press that left the pointer down.
      if (!input_.held()) {
        problem = "expected the pointer to be held but found it up";
        return false;
      }
      Node* node = find_path(*scene_, c.path);
      if (!node) {
        problem = "expected " + in_quotes(c.path) + " to release on but found " + describe_missing(c.path);
        return false;
      }
      // The press may have hidden what was pressed: release over where it is, live or not.
      const BoxCollider* box = any_collider_in(*node);
      // With no collider at all, the node's own position is the point. Unlike a press, a release
      // has no test that the point is inside the window.
      const Vec2 world = box ? collider_centre(*box) : node->world_position().xy();
      input_.move_to(scene_->world_to_screen(world));
      input_.release();
      return run_frames(1, problem);
    }
    case CommandKind::tap_at: {
      const Vec2 screen = scene_->world_to_screen(c.point);
      const Vec2 window = scene_->window_size();
      if (screen.x < 0 || screen.y < 0 || screen.x > window.x || screen.y > window.y) {
        problem = "expected a point on screen but found " + point_text(c.point) + " outside the window";
        return false;
      }
      if (keys_only_) {
        // Only the collider and world point are filled in; keyed_tap reads nothing but the world
        // point.
        Target t;
        t.collider = scene_->point_query(c.point);
        if (!t.collider) {
          problem = "expected something a tap at " + point_text(c.point) + " reaches, for the keys, but found nothing";
          return false;
        }
        t.world = c.point;
        return keyed_tap("tap-at " + number(c.point.x) + " " + number(c.point.y), t, problem);
      }
      log_hit("tap-at " + number(c.point.x) + " " + number(c.point.y), c.point);
      input_.move_to(screen);
      input_.press();
      if (!run_frames(1, problem)) return false;
      input_.release();
      return run_frames(1, problem);
    }
    case CommandKind::drag: {
      if (keys_only_) return keyed_drag(c, problem);
      Target from;
      Node* to_node = nullptr;
      if (!locate_drag(c, from, to_node, problem)) return false;
      // A live collider is preferred, then one that is not live, then the node's position, so a
      // drop target that is inactive when the drag starts can still be aimed at. The end point is
      // fixed before the press.
      const BoxCollider* to_box = live_collider_in(*to_node);
      if (!to_box) to_box = any_collider_in(*to_node);
      const Vec2 to_world = to_box ? collider_centre(*to_box) : to_node->world_position().xy();
      const Vec2 to = scene_->world_to_screen(to_world);
      log_hit("drag " + c.path + " " + c.path2, from.world);
      input_.move_to(from.screen);
      input_.press();
      if (!run_frames(1, problem)) return false;
      for (int i = 1; i <= kDragSteps; ++i) {
        // The fraction runs from 0.1 to 1, measured from the start each time so rounding does not
        // add up. From x = 100 to 300 the pointer visits 120, 140 and so on to 300. With the press
        // and the release, a drag takes 12 frames.
        const float f = static_cast<float>(i) / kDragSteps;
        input_.move_to(from.screen + (to - from.screen) * f);
        if (!run_frames(1, problem)) return false;
      }
      input_.move_to(to);
      input_.release();
      return run_frames(1, problem);
    }
    case CommandKind::wait:
    case CommandKind::frames: return run_frames(c.frames, problem);
    case CommandKind::key: {
      FocusKeys keys;
      if (focus_key_named(c.text, keys)) {
        // This is the input's press_keys, not the driver's: it runs a single frame and does not
        // wait for the gesture to end, so a script can look at the state halfway.
        input_.press_keys(keys);
        return run_frames(1, problem);
      }
      if (c.text == "f3")
        input_.press_overlay_key();
      else
        input_.press_back();
      return run_frames(1, problem);
    }
    case CommandKind::dialog: return press_dialog_button(c.text, problem);
    case CommandKind::reload:
      if (!reload_) {
        problem = "expected a content folder to reload but this run has none";
        return false;
      }
      // The callback may rebind the driver, so scene_ can point to another scene afterwards; keep
      // no reference to the old one across this call.
      return reload_(problem);
    case CommandKind::ads: {
      if (!ads_) {
        problem = "expected stand-in ads but this run has none";
        return false;
      }
      if (!ads_->command(c.words, problem)) return false;
      // The ad's events reach the game in the next frame; its handlers run in the one after.
      const std::string& what = c.words.front();
      return what == "watch" || what == "close" || what == "app" ? run_frames(2, problem) : true;
    }
    case CommandKind::expect_active:
    case CommandKind::expect_inactive: {
      const bool want_active = c.kind == CommandKind::expect_active;
      const std::string want = "expected " + in_quotes(c.path) + (want_active ? " active" : " inactive") + " but found ";
      Node* node = find_path(*scene_, c.path);
      if (!node) {
        problem = want + describe_missing(c.path);
        return false;
      }
      const bool active = node->active_in_hierarchy();
      if (active == want_active) return true;
      problem = want + (active ? std::string("it active") : inactive_reason(*node));
      return false;
    }
    case CommandKind::expect_log:
    case CommandKind::expect_no_log: {
      const auto& lines = scene_->log().lines();
      std::int64_t found = 0;
      const LogLine* first = nullptr;
      // The count goes up only on a match, and the comparison holds only for the first one, so
      // three matches leave found at 3 and first on the earliest.
      for (const LogLine& l : lines)
        if (l.text.find(c.text) != std::string::npos && found++ == 0) first = &l;
      if (c.kind == CommandKind::expect_no_log) {
        if (found == 0) return true;
        problem = "expected no log line containing " + in_quotes(c.text) + " but found " + std::to_string(found) +
                  " (first: " + in_quotes(first->text) + ")";
        return false;
      }
      // A count of 0 or more must match exactly, so 0 asks for no such line; -1 falls through to
      // the test for at least one.
      if (c.count >= 0) {
        if (found == c.count) return true;
        problem = "expected " + std::to_string(c.count) + " log lines containing " + in_quotes(c.text) +
                  " but found " + std::to_string(found);
        return false;
      }
      if (found > 0) return true;
      problem = "expected a log line containing " + in_quotes(c.text) + " but found none in " +
                std::to_string(lines.size()) + " lines";
      if (!lines.empty()) problem += " (last: " + in_quotes(lines.back().text) + ")";
      return false;
    }
    case CommandKind::screenshot: {
      // This text stays when no callback is set, or when the callback fails without writing its
      // own reason.
      std::string error = "this run draws no pictures";
      if (screenshot_ && screenshot_(c.text, error)) return true;
      problem = "expected a screenshot in " + in_quotes(c.text) + " but found " + error;
      return false;
    }
    case CommandKind::strict:
      // Start at the end of the log, so that only later errors count: with 40 lines logged,
      // checking begins at index 40. A repeated strict leaves the cursor where it is.
      if (!strict_) checked_lines_ = scene_->log().lines().size();
      strict_ = true;
      return true;
    case CommandKind::expect_state: return expect_state(c, problem);
    case CommandKind::dump_state: {
      Json state;
      // The whole state is built before anything is written, so an error here leaves no half line
      // on the output.
      try {
        state = scene_state_json(*scene_, engine_fields_, fields_);
      } catch (const std::exception& e) {
        problem = std::string("expected the state to print but found an error: ") + e.what();
        return false;
      }
      out_ << state.dump() << '\n';
      out_.flush();
      return true;
    }
  }
  problem = "unhandled command";
  return false;
}

// The caller must pass an empty problem: the text for a gesture that never ends is written only
// when run_frames has not already left one.
bool ScriptDriver::press_keys(const FocusKeys& keys, std::string& problem) {
  input_.press_keys(keys);
  if (!run_frames(1, problem)) return false;
  // A tap takes two frames, a drag KeyFocus::kDragFrames: the bound only guards against a loop.
  for (std::size_t i = 0; engine_->key_focus().busy(); ++i)
    if (i > KeyFocus::kDragFrames || !run_frames(1, problem)) {
      if (problem.empty()) problem = "expected the keys' gesture to end but found it still running";
      return false;
    }
  return true;
}

// The focus order is read afresh on each pass, since a key press can change it. The loop ends when
// the target is focused and shown, when it drops out of the order, or when the presses run out.
bool ScriptDriver::focus_on(const BoxCollider* target, const std::string& what, std::string& problem) {
  KeyFocus& focus = engine_->key_focus();
  std::size_t presses = 0;
  while (true) {
    const std::vector<BoxCollider*> order = focus.order(*scene_);  // a copy: the frames below change it
    const auto at = std::find(order.begin(), order.end(), target);
    if (at == order.end()) {
      std::string listed;
      for (std::size_t i = 0; i < order.size() && i < 12; ++i)
        listed += (i ? ", " : "") + node_label(order[i]->node());
      if (order.size() > 12) listed += ", …";
      problem = "expected " + what + " in the focus order but found " +
                (order.empty() ? std::string("nothing to focus") : "only " + listed);
      return false;
    }
    const auto n = static_cast<std::ptrdiff_t>(order.size()), want = at - order.begin();
    // When nothing in the order is focused, find gives the end, so now equals n, an index no item
    // has.
    const auto now = std::find(order.begin(), order.end(), focus.focused()) - order.begin();
    if (now == want && focus.shown()) return true;
    // The limit is a little over one full round, which stops the loop if the focus keeps missing
    // the target.
    if (presses++ > order.size() + 8) {
      problem = "expected the focus to reach " + what + " but found it elsewhere after " + std::to_string(presses) +
                " presses";
      return false;
    }
    FocusKeys keys;
    // Counts the steps forward, wrapping round; adding n keeps the value from going negative. With
    // 5 items, from 4 to 1 is (1 - 4 + 5) % 5 = 2 ahead against 3 back, so Tab; from 0 to 4 is 4
    // ahead against 1 back, so Shift+Tab. With no item focused, Tab is used.
    const std::ptrdiff_t ahead = (want - now + n) % n;
    if (now == n || ahead <= n - ahead) keys.next = true;
    else keys.previous = true;
    if (!press_keys(keys, problem)) return false;
  }
}

// The focus goes to whatever the point query finds, which may be another collider than the one
// named by path, for example one lying over it. The path serves only the messages and the log.
bool ScriptDriver::keyed_tap(const std::string& path, const Target& t, std::string& problem) {
  const BoxCollider* hit = scene_->point_query(t.world);
  if (!hit) {
    problem = "expected something a tap on " + in_quotes(path) + " reaches, for the keys, but found nothing there";
    return false;
  }
  scene_->log().debug("keys " + path + " focus " + node_label(hit->node()));
  if (!focus_on(hit, in_quotes(path) + " (" + node_label(hit->node()) + ")", problem)) return false;
  FocusKeys enter;
  enter.activate = true;
  if (!press_keys(enter, problem)) return false;
  // A tapped item stays chosen for a drag; a tap alone lets it go again.
  const std::vector<BoxCollider*> live = scene_->live_colliders();
  // The chosen pointer is only compared with the live colliders, not followed, so it does no harm
  // if the tap removed that item. When it is still live, Back lets it go before the next command.
  if (std::find(live.begin(), live.end(), engine_->key_focus().chosen()) == live.end()) return true;
  input_.press_back();
  return run_frames(1, problem);
}

// The start must be pressable and on screen, but the end need only exist, because a drop target
// may be inactive. Pointer and key drags share this, so both fail with the same messages.
bool ScriptDriver::locate_drag(const ScriptCommand& c, Target& from, Node*& to_node, std::string& problem) {
  if (!locate(c.path, from, problem)) return false;
  to_node = find_path(*scene_, c.path2);
  if (!to_node) {
    problem = "expected " + in_quotes(c.path2) + " to drag to but found " + describe_missing(c.path2);
    return false;
  }
  return true;
}

// Plays the drag in two halves: focus the item and choose it with Enter, then focus the target and
// press Enter again. Problems from focus_on are passed on as they are.
bool ScriptDriver::keyed_drag(const ScriptCommand& c, std::string& problem) {
  Target from;
  Node* to_node = nullptr;
  if (!locate_drag(c, from, to_node, problem)) return false;
  const BoxCollider* item = scene_->point_query(from.world);
  if (!item || !focus_on(item, in_quotes(c.path), problem)) {
    if (!item) problem = "expected an item a press on " + in_quotes(c.path) + " reaches but found nothing there";
    return false;
  }
  FocusKeys enter;
  enter.activate = true;
  if (!press_keys(enter, problem)) return false;
  if (engine_->key_focus().chosen() != item) {
    problem = "expected " + in_quotes(c.path) + " chosen for use by Enter but found it not chosen";
    return false;
  }
  // The target: the drop zone itself, or what a tap at its centre reaches.
  const BoxCollider* to = live_collider_in(*to_node);
  // The order is read after the item is chosen, because the frames run since then may have changed
  // it. A target missing from it is replaced by what lies at its centre.
  const std::vector<BoxCollider*> order = engine_->key_focus().order(*scene_);
  if (!to || std::find(order.begin(), order.end(), to) == order.end())
    to = scene_->point_query(to ? collider_centre(*to) : to_node->world_position().xy());
  if (!to) {
    // A drop where nothing is sends the item back: with the keys, it is let go.
    scene_->log().debug("keys drag " + c.path + " " + c.path2 + " lets it go");
    input_.press_back();
    return run_frames(1, problem);
  }
  scene_->log().debug("keys drag " + c.path + " " + c.path2 + " focus " + node_label(to->node()));
  // Enter is pressed only if the focus arrived, and press_keys then runs frames until the drag it
  // starts is over.
  return focus_on(to, in_quotes(c.path2), problem) && press_keys(enter, problem);
}

bool ScriptDriver::expect_state(const ScriptCommand& c, std::string& problem) {
  return state_reader().expect(c.text, c.value, problem);
}

// With no dialogs object the button list is empty, so that case gives the same message as no
// dialog being open.
bool ScriptDriver::press_dialog_button(const std::string& label, std::string& problem) {
  const std::vector<std::string> buttons = dialogs_ ? dialogs_->open_buttons() : std::vector<std::string>{};
  if (buttons.empty()) {
    problem = "expected an open dialog with a button " + in_quotes(label) + " but found no dialog open";
    return false;
  }
  if (std::find(buttons.begin(), buttons.end(), label) == buttons.end()) {
    std::string shown;
    for (const auto& b : buttons) shown += (shown.empty() ? "" : ", ") + in_quotes(b);
    problem = "expected a dialog button " + in_quotes(label) + " but found the buttons " + shown;
    return false;
  }
  scene_->log().debug("dialog " + label);
  // A drawn dialog is pressed on screen like a tap; one that is not drawn is answered directly. Both
  // take two frames.
  if (const auto area = dialogs_->button_area(label)) {
    // Aims at the middle of the button, converted from the canvas to the window: x = 10 with a
    // width of 40 gives 30. The pointer is used here in keys-only mode too.
    const Vec2 screen = scene_->world_to_screen({area->x + area->w / 2, area->y + area->h / 2});
    input_.move_to(screen);
    input_.press();
    if (!run_frames(1, problem)) return false;
    input_.move_to(screen);
    input_.release();
    return run_frames(1, problem);
  }
  if (!dialogs_->press_button(label)) {
    problem = "expected the dialog button " + in_quotes(label) + " to answer but it did not";
    return false;
  }
  return run_frames(2, problem);
}

// Field names are checked for the whole script before any frame runs, so a misspelt name near the
// end is a script error at once and not a failure after a long run.
ScriptOutcome ScriptDriver::run(const Script& script) {
  const StateReader reader = state_reader();
  for (const auto& c : script.commands) {
    if (c.kind != CommandKind::expect_state || reader.knows(c.text)) continue;
    std::string known;
    for (const auto& n : field_names()) known += (known.empty() ? "" : ", ") + n;
    return {ScriptStatus::script_error, ScriptError{script.file, c.line,
                                                    "unknown state field " + in_quotes(c.text) + " (known: " +
                                                        (known.empty() ? "none" : known) + ")"}
                                            .format()};
  }
  // The first command sees the game after its start-up frame.
  checked_lines_ = scene_->log().lines().size();
  // A driver that runs a second script on the same scene skips this frame. In strict mode, errors
  // logged in the start-up frame count, but those logged before run do not.
  if (scene_->frame_count() == 0) {
    std::string problem;
    // Gives a quit or an error in the start-up frame a line to be reported at: the first
    // command's, or 0 for an empty script.
    line_ = script.commands.empty() ? 0 : script.commands.front().line;
    if (!run_frames(1, problem) || !check_error_lines(problem))
      return {ScriptStatus::failed, ScriptError{script.file, line_, problem}.format()};
  }
  for (const auto& c : script.commands) {
    line_ = c.line;
    std::string problem;
    // The log is checked after each command, so an error line is reported at the command that
    // caused it to appear. If the command itself fails, its own message is kept and the log is not
    // looked at.
    if (!execute(c, problem) || !check_error_lines(problem))
      return {ScriptStatus::failed, ScriptError{script.file, c.line, problem}.format()};
  }
  return {};
}

// One bad line is enough to keep the whole script from running, and only the first error is
// reported even when the parser found several.
ScriptOutcome ScriptDriver::run_text(std::string_view text, const std::string& file) {
  ParsedScript parsed = parse_script(text, file);
  if (!parsed.ok()) return {ScriptStatus::script_error, parsed.errors.front().format()};
  return run(parsed.script);
}

}  // namespace corv
