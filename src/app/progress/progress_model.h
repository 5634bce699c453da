#pragma once
// The game's progress as the content describes it: facts that, once true, stay true (an item taken,
// a slot filled, a clue seen, a view solved, a door opened, an item gone from the bar, a room
// reached), and the player's actions with what each needs and what each does. Built from a loaded
// scene (nothing runs); searched by progress_search.h.
#include <bitset>
#include <string>
#include <unordered_set>
#include <vector>

namespace corv {

class Node;
class Scene;

// `target`: a target of several slots is complete (numbered by the model). Two more facts: one that no
// action sets (a condition entry without a keyword) and the completion page.
enum class FactKind { obj, seen, code, door, hit, gone, room, target };
inline constexpr int kFactNumbers = 105;
inline constexpr int kNeverFact = 8 * kFactNumbers;

// The number after `prefix` when `name` is exactly prefix + digits and the number is below
// kFactNumbers (`zoom42` -> 42); else -1.
int numbered_name(const std::string& name, const char* prefix);
inline constexpr int kFinishedFact = kNeverFact + 1;
inline constexpr int kFactCount = kFinishedFact + 1;
using Facts = std::bitset<kFactCount>;

constexpr int fact(FactKind kind, int number) { return static_cast<int>(kind) * kFactNumbers + number; }
// "obj8", "code42", "room3": a fact as the condition lists write it.
std::string fact_name(int fact);

// Items taken out of the bar when every condition holds at the moment of the action.
struct Removal {
  std::vector<int> items;
  std::vector<int> conditions;  // facts
};

struct ProgressAction {
  enum class Kind { enter_room, open_view, solve, open_door, use_item, complete_target, read_inner, collect };
  Kind kind;
  const Node* node = nullptr;  // where it is in the content
  std::string field;           // the field its report names ("" for the node)
  int number = 0;              // the room, view, door, item or inner view
  int item = 0;                // use_item, read_inner: the item dragged or pressed
  // Needs.
  const Node* place = nullptr;  // must be reachable (its room reached or its view open, shown); may be null
  std::vector<int> facts;       // must hold
  std::vector<int> absent;      // must not hold yet
  std::vector<int> items;       // held in the bar
  std::string unsolvable;       // a puzzle its board or values keep from being solved by play
  // Effects.
  std::vector<int> sets;
  std::vector<Removal> removals;
  std::vector<const Node*> shows, hides;
  bool finishes = false;  // the completion page follows
};

// A zoom view the model knows of: its trigger (nullptr: none) and what retires the trigger.
struct ProgressView {
  int number = 0;
  const Node* view = nullptr;     // "zoom" + n in the zoom container (nullptr: no such view)
  const Node* trigger = nullptr;  // the Zoom_Touch "zoom" + n
  std::vector<int> end_conditions;
};

struct ProgressModel {
  std::vector<ProgressAction> actions;
  std::vector<ProgressView> views;  // by number order of appearance
  const Node* root = nullptr;
  const Node* zoom_container = nullptr;
  Facts start;
  // The set-up's looks: "panel" of a trigger, door or target shown, "object" hidden at a new game.
  std::unordered_set<const Node*> starts_shown, starts_hidden;
  bool is_game = false;  // the scene has a Global: the model applies

  const ProgressView* view(int number) const;
  bool starts_active(const Node& node) const;
};

ProgressModel build_progress_model(Scene& scene);

// The number n of the zoom view "zoom" + n (a child of `container`) that holds `node`, or 0.
int enclosing_view(const Node& node, const Node* container);

// "collect item 8", "open zoom view 30", ...: an action as the reports and the solver name it.
std::string describe(const ProgressAction& action);

}  // namespace corv
