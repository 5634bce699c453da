/*
 * Runs the progress search over a model built from the scene and turns the result into load
 * problems placed at nodes. check_progress returns early for a scene that is no whole game or has
 * too many actions; otherwise it hands model, search and result to a Reporter, whose methods
 * append to the caller's problem list. Action indices tie the parts together: position i in the
 * model's actions is also position i in ever_enabled and ever_taken. What never happens is
 * reported only when the list held no error beforehand, while dead ends and late clues are
 * reported either way.
 */
#include "app/progress/progress_checks.h"

#include <algorithm>
#include <set>

#include "app/progress/progress_explain.h"
#include "app/progress/progress_search.h"
#include "core/game_checks.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

using Kind = ProgressAction::Kind;

// Holds references only, so the model, search, result and problem list must outlive it. It is
// built as an aggregate, so the order of the fields must match the initializer in check_progress.
struct Reporter {
  const ProgressModel& m;
  const ProgressSearch& search;
  const ProgressResult& r;
  const ProgressExplainer why{search, r};
  std::vector<LoadProblem>& problems;

  void add(const Node& node, const std::string& field, const std::string& message, bool error) {
    LoadProblem p = problem_at(node, field, message);
    p.error = error;
    problems.push_back(std::move(p));
  }

  // Tells whether some collect action exists for the item, not whether it can ever be reached.
  // never() uses it to stay quiet about slots and inner views whose item has no pick-up at all.
  bool item_given(int item) const {
    return std::any_of(m.actions.begin(), m.actions.end(),
                       [&](const ProgressAction& a) { return a.kind == Kind::collect && a.number == item; });
  }

  // Something inside the view happens in some play (its opening then added nothing new).
  bool opened_from_inside(int view) const { return why.view_ever_open(view); }

  // What never happens in any play; errors when the end is out of reach, warnings otherwise.
  void never() {
    // With the end reachable, something that never happens costs the player no win, so it is only
    // a warning.
    const bool error = !r.finishable;
    std::set<int> rooms_told;
    for (std::size_t i = 0; i < m.actions.size(); ++i) {
      if (r.ever_enabled[i]) continue;
      const ProgressAction& a = m.actions[i];
      const int ai = static_cast<int>(i);
      switch (a.kind) {
        case Kind::enter_room:
          // A way into a room needs that room's fact to be absent, so ways back to Bg1, whose fact
          // is set at the start, are never enabled although the room is reached. Hence the test on
          // the fact itself. The set keeps it to one report when a room has several ways in, say
          // from Bg3 and from Bg5.
          if (!r.ever_true[fact(FactKind::room, a.number)] && rooms_told.insert(a.number).second)
            if (const Node* bg = m.root->find_child("Bg" + std::to_string(a.number)))
              add(*bg, "", "room Bg" + std::to_string(a.number) + " is never reached from a new game", error);
          break;
        case Kind::open_view:
          if (opened_from_inside(a.number)) break;
          add(*a.node, a.field, "zoom view " + std::to_string(a.number) + " can never be opened: " + why.why_never(ai), error);
          break;
        case Kind::collect:
          add(*a.node, a.field, "item " + std::to_string(a.number) + " can never be picked up: " + why.why_never(ai), error);
          break;
        case Kind::use_item:
          if (item_given(a.item))
            add(*a.node, a.field, "no item ever reaches slot " + std::to_string(a.number) + ": " + why.why_never(ai), error);
          break;
        case Kind::solve:
          add(*a.node, a.field, "the puzzle of zoom view " + std::to_string(a.number) + " can never be solved by play: " + why.why_never(ai), error);
          break;
        case Kind::open_door:
          add(*a.node, a.field, "door " + std::to_string(a.number) + " can never be opened: " + why.why_never(ai), error);
          break;
        case Kind::read_inner:
          if (item_given(a.item))
            add(*a.node, a.field, "inner view " + std::to_string(a.number) + " is never opened: " + why.why_never(ai), error);
          break;
        case Kind::complete_target: break;  // its slots are told
      }
    }
  }

  // Items picked up in some play whose every use never happens.
  void unused_items() {
    for (const ProgressAction& c : m.actions) {
      if (c.kind != Kind::collect || !r.ever_true[fact(FactKind::obj, c.number)]) continue;
      std::vector<int> uses;
      // A use is an action that lists the item among its needs: a slot it is dropped on or an
      // inner view it opens.
      for (std::size_t i = 0; i < m.actions.size(); ++i)
        if (std::find(m.actions[i].items.begin(), m.actions[i].items.end(), c.number) != m.actions[i].items.end())
          uses.push_back(static_cast<int>(i));
      if (uses.empty()) continue;  // no target takes it: the item check tells
      // One use that was enabled in some play is enough; the others may then stay out of reach
      // without a report here.
      if (std::any_of(uses.begin(), uses.end(), [&](int u) { return r.ever_enabled[static_cast<std::size_t>(u)]; }))
        continue;
      add(*c.node, c.field, "item " + std::to_string(c.number) + " is picked up but can never be used: " +
                                describe(m.actions[static_cast<std::size_t>(uses.front())]) + " never happens (" +
                                why.why_never(uses.front()) + ")",
          !r.finishable);
    }
  }

  // Needs a non-empty d.lost, since it describes the first lost action; dead_ends() checks that
  // before calling. With three lost actions the text names one and adds "(and 2 more)".
  std::string lost_words(const DeadEnd& d) const {
    const ProgressAction& lost = m.actions[static_cast<std::size_t>(d.lost.front())];
    std::string reason;
    // The dead end stores the state before the fatal step, so the step is applied again to see
    // what the bar holds after it. If several items are missing, the last one gives the reason.
    for (int k : lost.items)
      if (!search.held(k, search.apply(d.action, d.before))) reason = "item " + std::to_string(k) + " is gone from the bar";
    if (reason.empty()) reason = "its place can no longer be reached";
    std::string more = d.lost.size() > 1 ? " (and " + std::to_string(d.lost.size() - 1) + " more)" : "";
    return describe(lost) + more + " can no longer happen: " + reason;
  }

  void dead_ends() {
    // A dead end is an error even when the game can be finished, because a player who takes this
    // step can no longer win.
    for (const DeadEnd& d : r.dead_ends) {
      const ProgressAction& a = m.actions[static_cast<std::size_t>(d.action)];
      const std::string after = d.lost.empty() ? "the completion page can no longer be reached"
                                               : lost_words(d) + ", and the completion page can no longer be reached";
      add(*a.node, a.field, "dead end: after " + describe(a) + ", " + after, true);
    }
  }

  // A puzzle whose clue only shows once it is solved: gated, it can never be solved; ungated, its
  // clue comes too late to help.
  void clues_after_puzzles() {
    for (std::size_t i = 0; i < m.actions.size(); ++i) {
      const ProgressAction& a = m.actions[i];
      if (a.kind != Kind::solve || !a.unsolvable.empty()) continue;
      // The clue of a puzzle has the same number as its view: the puzzle of zoom view 7 is helped
      // by fact seen 7.
      const int clue = fact(FactKind::seen, a.number);
      // With no action setting the clue there is no moment to compare with the puzzle.
      if (why.setters(clue).empty()) continue;
      const bool gated = !a.facts.empty();
      // A gated puzzle that was enabled at least once had its clue in time. An ungated one is of
      // interest only if some play takes it and the clue does show up in some play.
      if (gated && r.ever_enabled[i]) continue;
      if (!gated && (!r.ever_taken[i] || !r.ever_true[static_cast<std::size_t>(clue)])) continue;
      // The copy keeps the action order, so index i and the indices in `order` mean the same
      // actions in both models.
      ProgressModel open = m;  // the puzzle taken without its gate: does its clue come after it?
      open.actions[i].facts.clear();
      const ProgressSearch free_search(open);
      std::vector<int> order;
      // Two greedy plays are compared, one with the puzzle and one with action i held back. If the
      // clue appears in the first but not in the second, it depends on solving the puzzle.
      const ProgressState with = free_search.greedy(free_search.start(), -1, &order);
      if (!with.facts[static_cast<std::size_t>(clue)] || !with.taken[i]) continue;
      const ProgressState without = free_search.greedy(free_search.start(), static_cast<int>(i));
      if (without.facts[static_cast<std::size_t>(clue)]) continue;
      std::string by;
      // The first action in the order played that sets the clue is the place where the player
      // would see it.
      for (int s : order)
        if (std::find(open.actions[static_cast<std::size_t>(s)].sets.begin(), open.actions[static_cast<std::size_t>(s)].sets.end(), clue) !=
            open.actions[static_cast<std::size_t>(s)].sets.end()) {
          by = describe(open.actions[static_cast<std::size_t>(s)]);
          break;
        }
      // Gated means the puzzle waits for a clue that itself waits for the puzzle, which is an
      // error; ungated it can still be solved, so it is a warning.
      add(*a.node, a.field,
          "its clue (seen_arr[" + std::to_string(a.number) + "]) shows only after the puzzle is solved, at " + by +
              (gated ? ": the puzzle can never be solved" : ": the player meets it without its clue"),
          gated);
    }
  }
};

}  // namespace

void check_progress(Scene& scene, std::vector<LoadProblem>& problems, std::string* summary) {
  const ProgressModel model = build_progress_model(scene);
  // A scene without a completion page is no whole game (a fixture, a part): its progress is not checked.
  const auto final = std::find_if(model.actions.begin(), model.actions.end(), [](const ProgressAction& a) { return a.finishes; });
  // `final` is the first action that finishes the game; others may exist, but reports about the
  // end are placed at this one.
  if (!model.is_game || final == model.actions.end()) return;
  // Content with errors already told: what never happens then mostly follows from them.
  const bool clean = std::none_of(problems.begin(), problems.end(), [](const LoadProblem& p) { return p.error; });
  // A view node that no trigger names is only a warning, and it is told before the action limit is
  // tested, so it also appears for games too large to search.
  for (const ProgressView& v : model.views)
    if (clean && v.view && !v.trigger) {
      LoadProblem p = problem_at(*v.view, "", "no trigger opens zoom view " + std::to_string(v.number) +
                                                  ": no Zoom_Touch \"zoom" + std::to_string(v.number) + "\" in a room or view");
      p.error = false;
      problems.push_back(std::move(p));
    }
  // Returning here leaves `summary` untouched, so a caller sees no claim about a game that was not
  // searched.
  if (model.actions.size() > kMaxProgressActions) {
    LoadProblem p = problem_at(*model.root, "", "the game has more than " + std::to_string(kMaxProgressActions) +
                                                    " actions: its progress is not checked");
    p.error = false;
    problems.push_back(std::move(p));
    return;
  }
  const ProgressSearch search(model);
  const ProgressResult result = search.run();
  // The explainer is given explicitly because the aggregate has to reach `problems`, the field
  // after it.
  Reporter report{model, search, result, {search, result}, problems};
  if (summary)
    *summary = std::string(result.finishable ? "the completion page can be reached from a new game"
                                             : "the completion page cannot be reached from a new game") +
               "; " + (result.dead_ends.empty()       ? "no dead end"
                : result.dead_ends.size() == 1 ? "1 dead end"
                                               : std::to_string(result.dead_ends.size()) + " dead ends") +
               " (" + std::to_string(model.actions.size()) + " actions, " + std::to_string(result.states) +
               " states searched" + (result.bound_reached ? ", bound reached" : "") + ")";
  // A search cut short can miss dead ends, so the absence of reports below must not be read as
  // proof.
  if (result.bound_reached)
    report.add(*model.root, "", "the search of the game's progress stopped after " + std::to_string(result.states) +
                                    " states: dead ends beyond them are not proved", false);
  if (clean) {
    // why_never takes an index into the model's actions, hence the distance from begin().
    if (!result.finishable)
      report.add(*final->node, final->field,
                 "the completion page can never be reached from a new game: " + describe(*final) + " never happens (" +
                     report.why.why_never(static_cast<int>(final - model.actions.begin())) + ")",
                 true);
    report.never();
    report.unused_items();
  }
  report.dead_ends();
  report.clues_after_puzzles();
}

}  // namespace corv
