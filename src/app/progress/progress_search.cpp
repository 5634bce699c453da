/*
 * Explores which actions can follow one another until the completion page, over states that are
 * plain values holding facts and taken actions. The constructor indexes the model by node and
 * marks the actions that may be taken at once; run_from then walks the states breadth first, marks
 * backwards which of them can still finish, and reads dead ends and one path from that. Each step
 * goes through enabled, useful and apply, and close adds the unspoilable actions after it. The
 * tables hold action indexes and node pointers, so the model must outlive the search and keep its
 * actions unchanged.
 */
#include "app/progress/progress_search.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>

#include "platform/scene/node.h"

namespace corv {

namespace {

// Hashes the facts alone because operator== compares the facts alone. Mixing in `taken` would give
// equal states different hashes, and the index would store the same state twice.
struct StateHash {
  std::size_t operator()(const ProgressState& s) const {
    return std::hash<Facts>()(s.facts);
  }
};

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

ProgressSearch::ProgressSearch(const ProgressModel& model) : m_(model) {
  for (std::size_t v = 0; v < m_.views.size(); ++v) view_at_[m_.views[v].number] = v;
  for (std::size_t i = 0; i < m_.actions.size(); ++i) {
    for (const Node* n : m_.actions[i].shows) shown_by_[n].push_back(static_cast<int>(i));
    for (const Node* n : m_.actions[i].hides) hidden_by_[n].push_back(static_cast<int>(i));
  }
  // What each action needs, and what may spoil it.
  const std::size_t n = m_.actions.size();
  std::vector<std::vector<const Node*>> nodes(n);
  std::vector<std::vector<int>> spoiling(n);  // facts that retire a view it needs
  // For each action, collects the nodes and views its place depends on. Opening a view also
  // depends on that view not being retired, though its place may not lie inside it.
  for (std::size_t i = 0; i < n; ++i) {
    const ProgressAction& a = m_.actions[i];
    std::vector<int> views;
    needs_of(a.place, nodes[i], views);
    if (a.kind == ProgressAction::Kind::open_view) views.push_back(a.number);
    for (int v : views) {
      // A retirement by end conditions needs all of them, but any single one counts as spoiling
      // here. That errs towards branching, which costs states but loses no order of play.
      spoiling[i].push_back(fact(FactKind::code, v));
      if (const ProgressView* pv = m_.view(v)) spoiling[i].insert(spoiling[i].end(), pv->end_conditions.begin(), pv->end_conditions.end());
    }
  }
  std::vector<int> conditions;  // facts that decide a removal
  for (const ProgressAction& a : m_.actions)
    for (const Removal& r : a.removals) conditions.insert(conditions.end(), r.conditions.begin(), r.conditions.end());
  // c may spoil a: it takes an item a needs, hides a place a needs or retires a view a needs, unless
  // c itself gives all that a would (a solve gives what opening its view gives).
  auto spoils = [&](std::size_t c, std::size_t a) {
    // Example: if c sets code5 and seen5 and a sets only seen5, then a has nothing left to add
    // after c, so c cannot spoil it. An action that sets nothing is likewise never spoiled.
    const ProgressAction& ca = m_.actions[c];
    if (std::all_of(m_.actions[a].sets.begin(), m_.actions[a].sets.end(), [&](int f) { return contains(ca.sets, f); }))
      return false;
    for (const Removal& r : ca.removals)
      for (int k : r.items)
        if (contains(m_.actions[a].items, k)) return true;
    for (const Node* h : ca.hides)
      if (std::find(nodes[a].begin(), nodes[a].end(), h) != nodes[a].end()) return true;
    for (int f : ca.sets)
      if (contains(spoiling[a], f)) return true;
    return false;
  };
  // An action stays pure only if it decides no removal and, against every other action, neither
  // spoils nor is spoiled. Both directions are tested because spoils is not symmetric.
  pure_.assign(n, true);
  for (std::size_t i = 0; i < n; ++i) {
    for (int f : m_.actions[i].sets)
      if (contains(conditions, f)) pure_[i] = false;  // it decides whether a removal happens
    for (std::size_t j = 0; j < n && pure_[i]; ++j)
      if (j != i && (spoils(i, j) || spoils(j, i))) pure_[i] = false;
  }
}

// Climbs from the place to just below the root, noting each node passed. At a zoom view it goes on
// from the view's trigger, since the view can be reached only through it. A view already listed
// ends the climb, which keeps triggers that lie in each other's views from recursing forever.
void ProgressSearch::needs_of(const Node* place, std::vector<const Node*>& nodes, std::vector<int>& views) const {
  for (const Node* n = place; n && n->parent(); n = n->parent()) {
    nodes.push_back(n);
    if (n->parent() == m_.zoom_container) {
      const int v = numbered_name(n->name, "zoom");
      if (v < 0 || contains(views, v)) return;
      views.push_back(v);
      if (const ProgressView* pv = m_.view(v)) needs_of(pv->trigger, nodes, views);
      return;
    }
  }
}

ProgressState ProgressSearch::start() const {
  ProgressState s;
  s.facts = m_.start;
  return s;
}

// Depends on `taken`, not on facts: once an action that hides the node has been taken, no later
// action undoes it.
bool ProgressSearch::hidden_for_good(const Node& node, const ProgressState& s) const {
  const auto it = hidden_by_.find(&node);
  if (it == hidden_by_.end()) return false;
  for (int a : it->second)
    if (s.taken[static_cast<std::size_t>(a)]) return true;
  return false;
}

// The order of the tests is the rule: a hiding action wins over any showing one, whichever was
// taken first, and the starting look counts only when neither was taken.
bool ProgressSearch::shown(const Node& node, const ProgressState& s) const {
  if (hidden_for_good(node, s)) return false;
  if (const auto it = shown_by_.find(&node); it != shown_by_.end())
    for (int a : it->second)
      if (s.taken[static_cast<std::size_t>(a)]) return true;
  return m_.starts_active(node);
}

// The obj fact stays true after an item leaves the bar, so holding it also takes the absence of
// the gone fact.
bool ProgressSearch::held(int item, const ProgressState& s) const {
  return s.facts[fact(FactKind::obj, item)] && !s.facts[fact(FactKind::gone, item)];
}

// True when the view is solved, has no trigger, or has all its end conditions met. For view 42 the
// solved fact is 2 * 105 + 42 = 252.
bool ProgressSearch::view_retired(int view, const ProgressState& s) const {
  if (s.facts[fact(FactKind::code, view)]) return true;
  const ProgressView* v = m_.view(view);
  if (!v || !v->trigger) return true;
  // all_of over an empty list is true, so without this line a view with no end conditions would
  // count as retired from the start.
  if (v->end_conditions.empty()) return false;
  return std::all_of(v->end_conditions.begin(), v->end_conditions.end(),
                     [&](int f) { return s.facts[static_cast<std::size_t>(f)]; });
}

bool ProgressSearch::view_open(int view, const ProgressState& s) const {
  // Must come first: a view that is not retired is known to the model and has a trigger, which the
  // next line dereferences unchecked.
  if (view_retired(view, s)) return false;
  return reachable(m_.view(view)->trigger, s);
}

// Climbs until something settles the answer: a room by its room fact, a zoom view by whether it is
// open, an inner view at once. Each other node on the way must be shown. A null place is
// reachable.
bool ProgressSearch::reachable(const Node* place, const ProgressState& s) const {
  for (const Node* n = place; n; n = n->parent()) {
    const Node* parent = n->parent();
    if (!parent) return true;
    if (parent == m_.root)
      if (const int room = numbered_name(n->name, "Bg"); room >= 0) return s.facts[fact(FactKind::room, room)];
    if (parent == m_.zoom_container) {
      if (const int v = numbered_name(n->name, "zoom"); v >= 0) return view_open(v, s);
      if (numbered_name(n->name, "inner") >= 0) return true;
    }
    if (!shown(*n, s)) return false;
  }
  return true;
}

// The lasting counterpart of reachable: it looks only for what can never be undone, so a room not
// yet reached or a node not yet shown does not block.
bool ProgressSearch::place_blocked(const Node* place, const ProgressState& s) const {
  for (const Node* n = place; n && n->parent(); n = n->parent()) {
    if (hidden_for_good(*n, s)) return true;
    if (n->parent() == m_.zoom_container)
      if (const int v = numbered_name(n->name, "zoom"); v >= 0) {
        if (view_retired(v, s)) return true;
        const ProgressView* pv = m_.view(v);
        // Goes on with the trigger's own place, as the view is lost when its trigger is. A trigger
        // equal to the place asked about is not followed, which would start the same climb again.
        return pv && pv->trigger != place && place_blocked(pv->trigger, s);
      }
  }
  return false;
}

bool ProgressSearch::blocked(int action, const ProgressState& s) const {
  const ProgressAction& a = m_.actions[static_cast<std::size_t>(action)];
  for (int k : a.items)
    if (s.facts[fact(FactKind::gone, k)]) return true;
  if (a.kind == ProgressAction::Kind::open_view && view_retired(a.number, s)) return true;
  return place_blocked(a.place, s);
}

// Tests the cheap needs first and the climb through the tree last. An action with an `unsolvable`
// reason is never enabled, whatever else holds.
bool ProgressSearch::enabled(int action, const ProgressState& s) const {
  const ProgressAction& a = m_.actions[static_cast<std::size_t>(action)];
  if (s.taken[static_cast<std::size_t>(action)] || !a.unsolvable.empty()) return false;
  for (int f : a.facts)
    if (!s.facts[static_cast<std::size_t>(f)]) return false;
  for (int f : a.absent)
    if (s.facts[static_cast<std::size_t>(f)]) return false;
  for (int k : a.items)
    if (!held(k, s)) return false;
  if (a.kind == ProgressAction::Kind::open_view && !view_open(a.number, s)) return false;
  return !a.place || reachable(a.place, s);
}

ProgressState ProgressSearch::apply(int action, const ProgressState& s) const {
  const ProgressAction& a = m_.actions[static_cast<std::size_t>(action)];
  ProgressState out = s;
  out.taken.set(static_cast<std::size_t>(action));
  // Set before the removals are judged, so a removal may depend on a fact this very action makes
  // true.
  for (int f : a.sets) out.facts.set(static_cast<std::size_t>(f));
  for (const Removal& r : a.removals) {
    const bool hold = std::all_of(r.conditions.begin(), r.conditions.end(),
                                  [&](int f) { return out.facts[static_cast<std::size_t>(f)]; });
    if (!hold) continue;
    // Only an item in the bar can go. One not yet collected gets no gone fact and can still be
    // taken and held later.
    for (int k : r.items)
      if (held(k, out)) out.facts.set(fact(FactKind::gone, k));
  }
  return out;
}

// Looks at `sets` alone. Since close, greedy and run_from skip what is not useful, each step they
// take adds a fact, and that is what makes their loops end.
bool ProgressSearch::useful(int action, const ProgressState& s) const {
  for (int f : m_.actions[static_cast<std::size_t>(action)].sets)
    if (!s.facts[static_cast<std::size_t>(f)]) return true;
  return false;
}

ProgressState ProgressSearch::close(ProgressState s, std::vector<int>* taken, std::vector<bool>* enabled_ever) const {
  // Passes repeat until one changes nothing, because an action late in the list can enable an
  // earlier one.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t a = 0; a < m_.actions.size(); ++a) {
      const int ai = static_cast<int>(a);
      if (!enabled(ai, s)) continue;
      // Noted before the purity test, so that actions left for the search to branch on are
      // recorded as possible too.
      if (enabled_ever) (*enabled_ever)[a] = true;
      if (!useful(ai, s) || !pure_[a]) continue;
      s = apply(ai, s);
      if (taken) taken->push_back(ai);
      changed = true;
    }
  }
  return s;
}

ProgressState ProgressSearch::greedy(ProgressState s, int except, std::vector<int>* taken) const {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t a = 0; a < m_.actions.size(); ++a) {
      const int ai = static_cast<int>(a);
      if (ai == except || !enabled(ai, s) || !useful(ai, s)) continue;
      s = apply(ai, s);
      if (taken) taken->push_back(ai);
      changed = true;
    }
  }
  return s;
}

ProgressResult ProgressSearch::run_from(const ProgressState& from, std::size_t bound) const {
  ProgressResult out;
  const std::size_t n = m_.actions.size();
  out.ever_taken.assign(n, false);
  out.ever_enabled.assign(n, false);
  // `taken` has room for kMaxProgressActions bits, so a larger model is given up before any state
  // is built. The result then reports only that a bound was reached.
  if (n > kMaxProgressActions) {
    out.bound_reached = true;
    return out;
  }
  struct Edge {
    int action;
    std::size_t to;
    std::vector<int> steps;  // the action, then what was taken at once after it
  };
  struct Visit {
    ProgressState state;
    std::vector<Edge> edges;
    bool finished = false;
    bool finishable = false;
  };
  std::vector<Visit> visits;
  std::unordered_map<ProgressState, std::size_t, StateHash> index;
  std::vector<int> first_steps;
  // The start is closed as well; its steps are kept apart because no edge carries them, and the
  // path has to begin with them.
  visits.push_back({close(from, &first_steps, &out.ever_enabled), {}});
  index.emplace(visits[0].state, 0);
  std::deque<std::size_t> todo{0};
  while (!todo.empty()) {
    const std::size_t at = todo.front();
    todo.pop_front();
    // A copy, not a reference: the push_back below may reallocate `visits` while this state is
    // still in use.
    const ProgressState s = visits[at].state;
    out.ever_true |= s.facts;
    if (s.facts[kFinishedFact]) {
      visits[at].finished = visits[at].finishable = true;
      continue;
    }
    // close has left no useful pure action behind, so what passes both tests here is an action
    // whose order may matter.
    for (std::size_t a = 0; a < n; ++a) {
      const int ai = static_cast<int>(a);
      if (!enabled(ai, s)) continue;
      out.ever_enabled[a] = true;
      if (!useful(ai, s)) continue;
      std::vector<int> steps{ai};
      ProgressState next = close(apply(ai, s), &steps, &out.ever_enabled);
      // The new state gets the index it will have once pushed. A state reached before keeps its
      // first visit and only gains an edge.
      auto [it, fresh] = index.emplace(next, visits.size());
      if (fresh) {
        if (visits.size() >= bound) {
          out.bound_reached = true;
          // The entry names a visit that will not exist, so it must go. The edge is dropped too,
          // and a state may then seem unable to finish only because its continuation was not
          // explored.
          index.erase(it);
          continue;
        }
        visits.push_back({std::move(next), {}});
        todo.push_back(it->second);
      }
      visits[at].edges.push_back({ai, it->second, std::move(steps)});
    }
  }
  out.states = visits.size();
  for (const Visit& v : visits)
    for (std::size_t a = 0; a < n; ++a)
      if (v.state.taken[a]) out.ever_taken[a] = true;

  // Every edge adds a fact: the states taken from the fullest down are in an order the edges respect.
  std::vector<std::size_t> order(visits.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A state with 10 facts leads only to states with 11 or more, which sort before it. Their
  // `finishable` is settled by then, so one pass is enough.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return visits[a].state.facts.count() > visits[b].state.facts.count(); });
  for (std::size_t i : order)
    for (const Edge& e : visits[i].edges)
      if (visits[e.to].finishable) visits[i].finishable = true;
  out.finishable = visits[0].finishable;

  std::vector<bool> reported(n, false);
  for (const Visit& v : visits) {
    if (!v.finishable) continue;
    for (const Edge& e : v.edges) {
      if (visits[e.to].finishable || reported[static_cast<std::size_t>(e.action)]) continue;
      reported[static_cast<std::size_t>(e.action)] = true;
      DeadEnd d{e.action, {}, v.state};
      const ProgressState& after = visits[e.to].state;
      for (std::size_t b = 0; b < n; ++b) {
        const int bi = static_cast<int>(b);
        // An action already taken, unsolvable or with nothing left to add is no loss, so it is not
        // listed.
        if (after.taken[b] || !m_.actions[b].unsolvable.empty() || !useful(bi, after)) continue;
        if (!blocked(bi, v.state) && blocked(bi, after)) d.lost.push_back(bi);
      }
      out.dead_ends.push_back(std::move(d));
    }
  }

  if (out.finishable) {
    out.path = first_steps;
    // A finishable state that is not finished has at least one edge to a finishable one, and each
    // edge adds facts, so following the first such edge ends at a finished state.
    for (std::size_t at = 0; !visits[at].finished;) {
      for (const Edge& e : visits[at].edges)
        if (visits[e.to].finishable) {
          out.path.insert(out.path.end(), e.steps.begin(), e.steps.end());
          at = e.to;
          break;
        }
    }
  }
  return out;
}

}  // namespace corv
