#pragma once
// The lifecycle every puzzle kind shares. A puzzle is one component on the root object of its
// puzzle inside a zoom view "zoom" + n; it works on `current_zoom` of Global, never on a number of
// its own. The steps, by name:
//
//   root lookup     each activation takes the scene root's Global (`global()`).
//   set-up          once, at the first activation: `setup()` attaches what the pieces lack.
//   activation      the view opens (on_enable): `activate()`, by default the test display and the
//                   skip offer (`skip_visible` after 10 s when `Skip` is set and the gate passes).
//   tap check       once per frame, for kinds that take taps that way: a press this frame while
//                   `move` and `zoom` are set goes to a point query; the hit becomes `current_target`;
//                   a hit named "skip" (kinds with a skip button) starts the skip, any other hit that
//                   `accepts` lets through goes to `tap`.
//   the skip        `skip_fun`: `skip_val` set, `skip_adfun` of Global, the kind's check after 0.1 s.
//   solve path      `solve_path()`, the end of every check whose rule is met or whose `skip_val` is
//                   set: hint gate, `code_arr`[n] and a save, the extra clue, the removal list,
//                   `open_fun` after 0.3 s. `move` stays false afterwards.
//   opening step    `open_fun`: "Dooropen_snd", `hide_show_fun` of Global's Zoom_Touch, input back.
//   deactivation    the view closes (on_disable): the skip button hides and, unless an inner view
//                   only covers the puzzle, `reset()` puts the puzzle back to its start position.
//
// Guards every kind relies on: once `code_arr`[n] is set, taps and checks do nothing (`solved()`);
// a delayed check that finds the view closed only gives taps back (`check_may_run()`), and one that
// comes due under an inner view waits until the view shows again.
//
// A kind derives from Puzzle, gives its fixed lifecycle settings to the constructor, registers its
// fields and handlers with `add_lifecycle` (which adds the shared ones), and implements `tap`,
// `reset` and its check. Scene values that do not fit the kind are reported by `config_problems`:
// at the first activation (logged; the puzzle then takes no input, see `usable`) and by `--check`.
// Piece handling shared by the kinds (piece records, colliders, restoring, turns and pulses) is in
// puzzles/pieces.h.
#include <string>
#include <vector>

#include "core/Global.h"
#include "platform/base/json.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"

namespace corv {

class Node;

// A scene value that does not fit the puzzle kind: the field (or "" for the node's children) and why.
struct ConfigProblem {
  std::string field;
  std::string message;
};

class Puzzle : public Component {
 public:
  // Fixed per kind.
  struct Lifecycle {
    bool tap_check = true;            // taps arrive through the per-frame point query
    bool skip_button = true;          // the kind has a skip button (hidden on deactivation)
    const char* check = "check_fun";  // the check the skip schedules
    double skip_check_delay = 0.1;
    bool interstitial = false;           // the opening step asks for the mid-game interstitial on Android
    const char* refusal = "hint_false";  // debug line of a refused answer
  };

  // Fields of the shared lifecycle (each kind registers the ones the scene sets).
  bool Skip = true;
  bool skip_val = false;
  bool move = true;
  int seen_val = 0;  // hint gate: 0 off, else on
  int saw_another_hint = 0;
  std::string iobj_remove;
  std::string iobj_conditions;
  Node* current_target = nullptr;
  Node* mclip1 = nullptr;
  Node* mclip2 = nullptr;

  void on_enable() override;
  void on_disable() override;
  void on_update() override;
  bool at_rest() const override { return true; }  // reacts to presses

  virtual void skip_fun();
  void skip_visible();
  void open_fun();

  // Scene values that do not fit the kind (empty when all fit).
  virtual std::vector<ConfigProblem> config_problems() const { return {}; }
  // An answer counts only once the view's clue has been seen (the hint gate as the scene sets it).
  virtual bool hint_gated() const { return seen_val != 0; }
  // What the driver shows of the open puzzle: "values", "entry", "selected", "lamps" as the kind has
  // them (see docs/scripts.md); `move` and `skip_val` are added for every kind.
  Json state() const;
  // False when set-up found the scene values unfit: the puzzle takes no input.
  bool usable() const { return usable_; }
  // After a reload: takes the run-time state of the same puzzle (same kind, same path) of the game that
  // ran before, its pieces drawn as they were. The base takes `move` and `skip_val`; a kind whose
  // progress is in members of its own takes those as well.
  virtual void take_state(const Puzzle& running);

 protected:
  explicit Puzzle(Lifecycle lifecycle) : lifecycle_(lifecycle) {}
  Puzzle(const Puzzle&) = default;

  Global& global() const { return global_of(node()); }
  Global::Shared& G() const { return Global::shared(scene()); }
  int zoom_number() const { return G().current_zoom; }
  bool seen() const;    // seen_arr[current_zoom]
  bool solved() const;  // code_arr[current_zoom]
  bool gate_on() const { return seen_val != 0; }
  Node& skip_node() const;

  // Set-up of the kind, once, at the first activation after the checks of the configuration passed.
  virtual void setup() {}
  // Activation after the root lookup; the default is the test display, then the skip offer.
  virtual void activate();
  void test_display();
  void offer_skip();
  // The start position (deactivation without an inner view).
  virtual void reset() {}
  // The tap check's filter and handler.
  virtual bool accepts(Node&) const { return true; }
  virtual void tap(Node&) {}
  virtual void add_state(Json&) const {}

  // At the start of a delayed check: false when it must not go on (solved; or the view closed, in
  // which case taps come back; or an inner view covers it, in which case `handler` runs again later).
  bool check_may_run(const char* handler);
  // The solve path; false when the hint gate refused (the refusal is reported and taps come back).
  bool solve_path();
  virtual void report_refusal();
  virtual void report_success();
  // Input back after a refusal; NumberLock gives back mouse_enabled instead of move.
  virtual void give_taps_back();

  void play(const std::string& sound) const { global().Play_Sound(sound); }
  void wrong_feedback() const;  // "wrong_clk_snd" and the shake

 private:
  Lifecycle lifecycle_;
  bool usable_ = true;
  bool set_up_ = false;
};

// Registers the shared handlers (and the `Skip` field when the kind takes it from the scene).
template <class T>
ClassBuilder<T>& add_lifecycle(ClassBuilder<T>& b, bool skip_field = true) {
  using M = void (T::*)();
  b.handler("skip_fun", static_cast<M>(&Puzzle::skip_fun))
      .handler("skip_visible", static_cast<M>(&Puzzle::skip_visible))
      .handler("open_fun", static_cast<M>(&Puzzle::open_fun));
  if (skip_field) b.field("Skip", static_cast<bool T::*>(&Puzzle::Skip));
  return b;
}

// The removal and extra-clue fields, for kinds that take them from the scene.
template <class T>
ClassBuilder<T>& add_removal_fields(ClassBuilder<T>& b) {
  return b.field("saw_another_hint", static_cast<int T::*>(&Puzzle::saw_another_hint))
      .field("iobj_remove", static_cast<std::string T::*>(&Puzzle::iobj_remove))
      .field("iobj_conditions", static_cast<std::string T::*>(&Puzzle::iobj_conditions));
}

// The puzzle that is open now (active in the hierarchy), or nullptr.
Puzzle* open_puzzle(Scene& scene);

}  // namespace corv
