#pragma once
// The search over the progress model from a new game. A state is the set of actions taken and the
// facts they made true. Actions that nothing can spoil and that can spoil nothing (no item taken that
// another needs, no place hidden or view retired that another needs, no fact that decides a removal)
// are taken at once, in any order (they commute); the search branches only on the others (an item
// used in two places, a removal, a view retired while something in it is still to do), so that every
// order in which they can happen is tried. A state from which the completion page can no longer be reached is
// a dead end; the step that led into it from a state that could still finish is reported.
#include <bitset>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "app/progress/progress_model.h"

namespace corv {

inline constexpr std::size_t kMaxProgressActions = 1024;
inline constexpr std::size_t kProgressStateBound = 100000;

struct ProgressState {
  std::bitset<kMaxProgressActions> taken;
  Facts facts;
  // The facts decide what is shown (every action that shows or hides sets a fact of its own).
  bool operator==(const ProgressState& o) const { return facts == o.facts; }
};

// A step from a state that could still finish into one that cannot.
struct DeadEnd {
  int action;               // the step
  std::vector<int> lost;    // actions possible before it and never after
  ProgressState before;     // the state it was taken in
};

struct ProgressResult {
  bool finishable = false;
  bool bound_reached = false;
  std::size_t states = 0;
  std::vector<bool> ever_taken;    // by action: taken in some play
  std::vector<bool> ever_enabled;  // by action: possible in some play
  Facts ever_true;               // facts true in some play
  std::vector<DeadEnd> dead_ends;  // one per step, the first found
  std::vector<int> path;           // the actions of one play from the title page to the end
};

class ProgressSearch {
 public:
  explicit ProgressSearch(const ProgressModel& model);

  ProgressResult run(std::size_t bound = kProgressStateBound) const { return run_from(start(), bound); }
  // The same from a state of a game under way (its path then starts there).
  ProgressResult run_from(const ProgressState& from, std::size_t bound = kProgressStateBound) const;

  bool enabled(int action, const ProgressState& s) const;
  // Can never be taken any more: an item it needs is gone, a place is hidden for good, its view retired.
  bool blocked(int action, const ProgressState& s) const;
  ProgressState apply(int action, const ProgressState& s) const;
  bool reachable(const Node* place, const ProgressState& s) const;
  bool view_open(int view, const ProgressState& s) const;
  bool view_retired(int view, const ProgressState& s) const;
  bool held(int item, const ProgressState& s) const;
  // Shown now: hidden by an action taken (for good), else shown by one, else as the game starts.
  bool shown(const Node& node, const ProgressState& s) const;
  bool hidden_for_good(const Node& node, const ProgressState& s) const;

  // Takes every enabled action (but `except`) until none is left, in action order; the actions taken
  // are appended to `taken` when given. Ignores what may spoil what: a quick upper bound of a play.
  ProgressState greedy(ProgressState s, int except = -1, std::vector<int>* taken = nullptr) const;

  ProgressState start() const;
  const ProgressModel& model() const { return m_; }

 private:
  // Adds a fact the state lacks.
  bool useful(int action, const ProgressState& s) const;
  bool place_blocked(const Node* place, const ProgressState& s) const;
  ProgressState close(ProgressState s, std::vector<int>* taken, std::vector<bool>* enabled) const;
  void needs_of(const Node* place, std::vector<const Node*>& nodes, std::vector<int>& views) const;

  const ProgressModel& m_;
  std::vector<bool> pure_;  // by action: nothing spoils it and it spoils nothing
  std::unordered_map<const Node*, std::vector<int>> shown_by_, hidden_by_;
  std::unordered_map<int, std::size_t> view_at_;  // view number -> index in the model's views
};

}  // namespace corv
