/*
 * Translates the running game's flags into the progress search's own state, then searches from
 * there for a way to the end. next_useful_step turns the first step worth telling into one line of
 * text, or says why there is none.
 */
#include "app/progress/next_step.h"

#include <algorithm>

#include "app/progress/walkthrough_writer.h"
#include "core/Global.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

// Facts are only added to the search's start state; none is cleared.
ProgressState state_of_game(const ProgressSearch& search, Scene& scene) {
  const Global::Shared& g = Global::shared(scene);
  ProgressState s = search.start();
  const std::pair<FactKind, const std::vector<bool>*> flags[] = {{FactKind::obj, &g.obj_arr},
                                                                 {FactKind::seen, &g.seen_arr},
                                                                 {FactKind::code, &g.code_arr},
                                                                 {FactKind::door, &g.door_arr},
                                                                 {FactKind::hit, &g.hit_arr}};
  // Stops at the shorter of the two ranges, so a flag array smaller than kFactNumbers is not read
  // past its end.
  for (const auto& [kind, arr] : flags)
    for (int k = 0; k < kFactNumbers && k < static_cast<int>(arr->size()); ++k)
      if ((*arr)[static_cast<std::size_t>(k)]) s.facts.set(fact(kind, k));
  // An item that was collected but is no longer in the bar has been used: obj 4 set and 4 missing
  // from inv_arr gives gone 4.
  for (int k = 1; k < kFactNumbers; ++k) {
    const bool held = g.inv_arr.index_of(k) >= 0;
    if (s.facts[fact(FactKind::obj, k)] && !held) s.facts.set(fact(FactKind::gone, k));
  }
  if (g.current_bg > 0 && g.current_bg < kFactNumbers) s.facts.set(fact(FactKind::room, g.current_bg));
  // Done is what set all it sets (what it showed and hid follows from that).
  const ProgressModel& m = search.model();
  // The finished fact is excused in the test because no flag array holds it; it is set here, from
  // an action that finishes. An action that sets nothing would pass all_of trivially, so it is not
  // marked as taken.
  for (std::size_t a = 0; a < m.actions.size(); ++a) {
    const auto& sets = m.actions[a].sets;
    const bool done = std::all_of(sets.begin(), sets.end(),
                                  [&](int f) { return f == kFinishedFact || s.facts[static_cast<std::size_t>(f)]; });
    if (sets.empty() || !done) continue;
    s.taken.set(a);
    if (m.actions[a].finishes) s.facts.set(kFinishedFact);
  }
  return s;
}

std::string next_useful_step(const ProgressSearch& search, Scene& scene) {
  const ProgressState now = state_of_game(search, scene);
  if (now.facts[kFinishedFact]) return "- (the game is finished)";
  const ProgressResult r = search.run_from(now);
  if (!r.finishable) return "- (the completion page can no longer be reached from here)";
  for (int step : steps_to_the_end(search, r.path)) {
    const ProgressAction& a = search.model().actions[static_cast<std::size_t>(step)];
    // Entering a room and completing a target are passed over, so the line names the first other
    // step on the path.
    if (a.kind == ProgressAction::Kind::enter_room || a.kind == ProgressAction::Kind::complete_target) continue;
    return describe(a) + " at " + a.node->path();
  }
  return "- (nothing is left to do)";
}

}  // namespace corv
