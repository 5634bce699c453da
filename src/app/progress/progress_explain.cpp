/*
 * Puts into words why an action, a place or a fact never comes about in any play. why_never tests
 * the needs of an action one after another and returns the first that fails, asking
 * why_unreachable about its place and why_never_true about its facts. why_unreachable asks
 * why_never in turn about a view whose opening never happens, so one reason can enclose another.
 * Nothing is changed: the answers come from the model and from the result's arrays, indexed by
 * action or by fact.
 */
#include "app/progress/progress_explain.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace corv {

namespace {

// A fact divided by kFactNumbers gives its kind, and the remainder its number. Clues also get
// their seen_arr index, the place where content refers to them.
std::string clue_words(int f) {
  if (f / kFactNumbers == static_cast<int>(FactKind::seen)) return "clue " + std::to_string(f % kFactNumbers) + " (seen_arr[" + std::to_string(f % kFactNumbers) + "])";
  return fact_name(f);
}

}  // namespace

std::vector<int> ProgressExplainer::setters(int f) const {
  std::vector<int> out;
  for (std::size_t a = 0; a < m().actions.size(); ++a)
    if (std::find(m().actions[a].sets.begin(), m().actions[a].sets.end(), f) != m().actions[a].sets.end())
      out.push_back(static_cast<int>(a));
  return out;
}

// An enabled action placed inside the view proves it open just as well as its own opening does.
bool ProgressExplainer::view_ever_open(int view) const {
  for (std::size_t i = 0; i < m().actions.size(); ++i) {
    const ProgressAction& a = m().actions[i];
    if (!r_.ever_enabled[i]) continue;
    if (a.kind == ProgressAction::Kind::open_view ? a.number == view
                                                  : a.place && enclosing_view(*a.place, m().zoom_container) == view)
      return true;
  }
  return false;
}

// Expects a fact that no play makes true; otherwise the closing "which never happens" would be
// wrong. With three setters it names the first and adds "and 2 more".
std::string ProgressExplainer::why_never_true(int f) const {
  if (f == kNeverFact) return "a condition entry has no keyword obj, seen, code or door, so it never holds";
  if (f / kFactNumbers == static_cast<int>(FactKind::obj))
    return "item " + std::to_string(f % kFactNumbers) + " is never picked up";
  const std::vector<int> by = setters(f);
  if (by.empty()) return "nothing sets " + clue_words(f);
  return clue_words(f) + " is set only by " + describe(m().actions[static_cast<std::size_t>(by.front())]) +
         (by.size() > 1 ? " and " + std::to_string(by.size() - 1) + " more" : "") + ", which never happens";
}

// Climbs from the place towards the root and stops at the first obstacle. Reaching a room or zoom
// view settles the answer, so whether that node itself starts hidden is not looked at.
std::string ProgressExplainer::why_unreachable(const Node* place) const {
  for (const Node* n = place; n && n->parent(); n = n->parent()) {
    if (n->parent() == m().root)
      if (const int room = numbered_name(n->name, "Bg"); room >= 0) {
        if (r_.ever_true[fact(FactKind::room, room)]) return "";
        return "it lies in room " + n->name + ", which is never reached";
      }
    if (n->parent() == m().zoom_container)
      if (const int v = numbered_name(n->name, "zoom"); v >= 0) {
        const ProgressView* pv = m().view(v);
        if (!pv || !pv->trigger) return "it lies in zoom view " + std::to_string(v) + ", which no trigger opens";
        if (view_ever_open(v)) return "";
        for (std::size_t a = 0; a < m().actions.size(); ++a)
          if (m().actions[a].kind == ProgressAction::Kind::open_view && m().actions[a].number == v)
            return "it lies in zoom view " + std::to_string(v) + ", which never opens (" + why_never(static_cast<int>(a)) + ")";
        return "it lies in zoom view " + std::to_string(v) + ", which never opens";
      }
    const auto shown_by = [&] {
      std::vector<int> out;
      for (std::size_t a = 0; a < m().actions.size(); ++a)
        if (std::find(m().actions[a].shows.begin(), m().actions[a].shows.end(), n) != m().actions[a].shows.end())
          out.push_back(static_cast<int>(a));
      return out;
    }();
    // A node that starts hidden is no obstacle if an action that shows it was taken in some play.
    // Later hiding is not considered here.
    if (m().starts_active(*n)) continue;
    const bool ever = std::any_of(shown_by.begin(), shown_by.end(), [&](int a) { return r_.ever_taken[static_cast<std::size_t>(a)]; });
    if (ever) continue;
    if (shown_by.empty()) return n->path() + " starts hidden and nothing shows it";
    return n->path() + " is shown only by " + describe(m().actions[static_cast<std::size_t>(shown_by.front())]) +
           ", which never happens";
  }
  return "";
}

// Expects an action that was never enabled. The order matters: lasting obstacles come first, and
// the guesses about timing at the end hold only once each need has been found to be met in some
// play.
std::string ProgressExplainer::why_never(int action) const {
  const ProgressAction& a = m().actions[static_cast<std::size_t>(action)];
  if (!a.unsolvable.empty()) return a.unsolvable;
  if (a.place)
    if (std::string why = why_unreachable(a.place); !why.empty()) return why;
  for (int k : a.items)
    if (!r_.ever_true[fact(FactKind::obj, k)]) return "item " + std::to_string(k) + " is never picked up";
  for (int f : a.facts)
    if (!r_.ever_true[static_cast<std::size_t>(f)]) {
      // A solve that waits for the clue of its own view is the gate of a puzzle, so the reason is
      // introduced as its clue.
      if (a.kind == ProgressAction::Kind::solve && f == fact(FactKind::seen, a.number))
        return "its clue: " + why_never_true(f);
      return why_never_true(f);
    }
  if (a.kind == ProgressAction::Kind::open_view)
    if (const ProgressView* v = m().view(a.number); v && !v->end_conditions.empty())
      return "its zoom_end_conditions hold before it can be opened";
  // Returns in the first pass, naming the first item; actions without items fall through to the
  // general answer.
  for (int k : a.items) return "item " + std::to_string(k) + " is always gone from the bar before it could be used here";
  return "what it needs never comes together";
}

}  // namespace corv
