/*
 * Turns one play found by the progress search into a script of taps, drags, waits and
 * expectations. write_walkthrough builds the model of the scene, runs the search, lets
 * steps_to_the_end drop the steps the end does not need, and hands the rest to Writer. Writer
 * replays them in order, keeping the room it stands in and the progress state level with the lines
 * written so far, because routes and clue comments are worked out from both. The first step that
 * cannot be written stops the replay, and the script up to there is still returned with the error.
 */
#include "app/progress/walkthrough_writer.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "app/progress/puzzle_taps.h"
#include "exploration/Bg_Enter.h"
#include "exploration/Door_script.h"
#include "exploration/HitScript.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "puzzles/puzzle.h"

namespace corv {

namespace {

using Kind = ProgressAction::Kind;

// Default stream formatting keeps the numbers short: 0.3 gives "0.3" and 6 gives "6", where
// std::to_string would give "0.300000" and "6.000000".
std::string seconds(double s) {
  std::ostringstream o;
  o << s;
  return o.str();
}

// Writes one script: call write once, then read script, error and ended. It holds references to
// the search and its model, so both must outlive it.
class Writer {
 public:
  explicit Writer(const ProgressSearch& search) : s_(search), m_(search.model()), state_(search.start()) {}

  bool write(const std::vector<int>& steps) {
    line("# The way from the title page to the completion page, written by corvanth --solve from the content.");
    line("frames 2");
    line("# Scripted runs fill no ads; on Android a solved lock's interstitial notice is waited out.");
    line("ads fill off");
    line("tap Title/Play_Page/Play");
    line("tap Title/inst/Start");
    line("frames 1");
    // The walk starts in room 1, which is also where room_ starts; the two must agree or the first
    // route is planned from the wrong room.
    line("expect state current_bg 1");
    for (int step : steps) {
      if (!take(step)) return false;
      // Applied only after the step is written, so that take sees the state before its own step:
      // ways_out asks what can be reached by then, and clue_comment looks at what was taken
      // earlier.
      state_ = s_.apply(step, state_);
    }
    return true;
  }

  std::string script() const { return out_.str(); }
  std::string error;

 private:
  void line(const std::string& text) { out_ << text << '\n'; }
  void wait(double s) { line("wait " + seconds(s)); }
  std::string container() const { return m_.zoom_container->path(); }

  // The room an object lies in (through the trigger of its view), and its view (0: none).
  std::pair<int, int> where(const Node* place) const {
    // Climbs the parents until one is a numbered child of the root or of the zoom container. An
    // object under Bg3 gives {3, 0}; one under zoom2, whose trigger lies in Bg3, gives {3, 2}.
    for (const Node* n = place; n && n->parent(); n = n->parent()) {
      if (n->parent() == m_.root)
        if (const int r = numbered_name(n->name, "Bg"); r >= 0) return {r, 0};
      if (n->parent() == m_.zoom_container)
        if (const int v = numbered_name(n->name, "zoom"); v >= 0) {
          const ProgressView* pv = m_.view(v);
          // Only the room is taken from the trigger; the view stays the one the object itself lies
          // in. Without a trigger the room is 0, which go_to takes as staying where it is.
          return {pv && pv->trigger ? where(pv->trigger).first : 0, v};
        }
    }
    return {0, 0};
  }

  // The rooms one tap away: the arrows of Bg_Enter, and the jump controls shown in the room.
  std::vector<std::pair<int, std::string>> ways_out(int room) const {
    std::vector<std::pair<int, std::string>> out;
    const Node* bg = m_.root->find_child("Bg" + std::to_string(room));
    if (!bg) return out;
    if (const auto* e = bg->get_component<Bg_Enter>()) {
      if (e->left_bg_num > 0) out.emplace_back(e->left_bg_num, "inventory/left_arw");
      if (e->right_bg_num > 0) out.emplace_back(e->right_bg_num, "inventory/right_arw");
    }
    // A jump control counts only when it lies in the room itself, not in a view, since go_to
    // writes a bare tap for it without opening anything.
    for (const ProgressAction& a : m_.actions)
      if (a.kind == Kind::enter_room && a.place && where(a.place).first == room && where(a.place).second == 0 &&
          s_.reachable(a.place, with_room(room)))
        out.emplace_back(a.number, a.place->path());
    return out;
  }

  // A copy of the present state with the fact of `room` set, so that go_to can ask what could be
  // tapped in rooms it has not walked to yet. state_ itself does not change.
  ProgressState with_room(int room) const {
    ProgressState s = state_;
    s.facts.set(fact(FactKind::room, room));
    return s;
  }

  // Breadth-first search over ways_out, so the route found has the fewest taps. Being there
  // already, or a room of 0 or less (no known room), writes nothing and succeeds.
  bool go_to(int room) {
    if (room == room_ || room <= 0) return true;
    // It doubles as the set of rooms already found: a room is entered once, by its shortest way,
    // which also keeps the search from running in circles.
    std::map<int, std::pair<int, std::string>> from;  // room -> (previous room, tap)
    std::deque<int> todo{room_};
    from[room_] = {0, ""};
    while (!todo.empty() && !from.count(room)) {
      const int r = todo.front();
      todo.pop_front();
      for (const auto& [to, tap] : ways_out(r))
        if (!from.count(to)) {
          from[to] = {r, tap};
          todo.push_back(to);
        }
    }
    if (!from.count(room)) {
      error = "no way leads from room Bg" + std::to_string(room_) + " to room Bg" + std::to_string(room);
      return false;
    }
    std::vector<std::string> taps;
    // Followed backwards from the goal, so the taps come out last first. For a way 1, 2, 3 it
    // gathers the tap into 3, then the tap into 2, and the loop below writes them in reverse.
    for (int r = room; r != room_; r = from[r].first) taps.push_back(from[r].second);
    for (auto it = taps.rbegin(); it != taps.rend(); ++it) {
      line("tap " + *it);
      wait(0.3);
    }
    line("expect state current_bg " + std::to_string(room));
    room_ = room;
    return true;
  }

  // Walks to the object and opens its view when it lies in one; returns the view (0: in the room).
  int reach(const Node* place) {
    // The result has three cases: -1 when no way leads to the room (error is set by go_to), 0 when
    // the object lies in the room, and otherwise the view that was opened and that the caller has
    // to see closed.
    const auto [room, view] = where(place);
    if (!go_to(room)) return -1;
    if (view != 0) open(view);
    return view;
  }

  void open(int view) {
    line("tap " + m_.view(view)->trigger->path());
    line("expect active " + container() + "/zoom" + std::to_string(view));
  }

  void close() {
    line("tap " + container() + "/zoom_close");
    wait(0.3);
  }

  // Looks for the source of the clue among the actions already taken, then in the facts of the
  // start, and then tells a puzzle without needs from one whose source was not found. If several
  // taken actions set the clue, the first in the model's order is named, which need not be the
  // first one played.
  std::string clue_comment(const ProgressAction& a) const {
    const int clue = fact(FactKind::seen, a.number);
    for (std::size_t i = 0; i < m_.actions.size(); ++i) {
      const ProgressAction& c = m_.actions[i];
      if (static_cast<int>(i) == index_of(a) || !state_.taken[i]) continue;
      if (std::find(c.sets.begin(), c.sets.end(), clue) != c.sets.end())
        return "# Its clue (seen_arr[" + std::to_string(a.number) + "]) came from " + describe(c) + " (" + c.node->path() + ").";
    }
    if (m_.start[static_cast<std::size_t>(clue)])
      return "# Its clue (seen_arr[" + std::to_string(a.number) + "]) came with the first room (Bg1's seen_true).";
    if (a.facts.empty()) return "# It asks for no clue: the view shows what it needs.";
    return "# Its clue (seen_arr[" + std::to_string(a.number) + "]) was seen on the way here.";
  }

  // Works by the address, so `a` must be an element of m_.actions itself; a copy would give a
  // meaningless index.
  int index_of(const ProgressAction& a) const { return static_cast<int>(&a - m_.actions.data()); }

  // Writes the lines of one step. A step that opens a view also closes it, except where the game
  // ends or a puzzle was solved, so that the next step can start from the room.
  bool take(int step) {
    const ProgressAction& a = m_.actions[static_cast<std::size_t>(step)];
    switch (a.kind) {
      case Kind::enter_room:
      case Kind::complete_target: return true;  // rooms are walked to when needed; a target completes itself
      // The view is opened and closed again at once: the step stands for having seen what it
      // shows, and nothing is done in it.
      case Kind::open_view: {
        if (!go_to(where(a.node).first)) return false;
        line("# " + describe(a) + ": its clues");
        open(a.number);
        close();
        return true;
      }
      case Kind::collect: {
        const int view = reach(a.place);
        if (view < 0) return false;
        line("tap " + a.node->path());
        wait(1.1);
        line("expect state obj_arr[" + std::to_string(a.number) + "] true");
        if (view) close();
        return true;
      }
      case Kind::open_door: {
        const int view = reach(a.place);
        if (view < 0) return false;
        const auto* door = a.node->get_component<Door_script>();
        line("tap " + a.node->path());
        // Waits for the door's own animation and half a second more: an Animation_Time of 1 gives
        // 1.5, and a door without the component gives 0.5.
        wait((door ? door->Animation_Time : 0) + 0.5);
        line("expect state door_arr[" + std::to_string(a.number) + "] true");
        if (view) close();
        return true;
      }
      // The item is tapped in the inventory bar, so no walk comes first.
      case Kind::read_inner: {
        line("tap " + boxes_ + "/box" + std::to_string(a.item) + "/" + std::to_string(a.item));
        line("expect active " + container() + "/inner" + std::to_string(a.number));
        close();
        return true;
      }
      case Kind::use_item: {
        const int view = reach(a.place);
        if (view < 0) return false;
        const auto* hs = a.node->get_component<HitScript>();
        // A target with several slots takes the item on the panel child numbered like the slot, so
        // slot 4 is dropped on "/panel/4" below the target. Single-slot targets, and those with
        // key_hit in their name, take it on the node itself.
        const bool multi = hs && !hs->single_slot() && a.node->name.find("key_hit") == std::string::npos;
        const std::string drop = multi ? a.node->path() + "/panel/" + std::to_string(a.number) : a.node->path();
        line("drag " + boxes_ + "/box" + std::to_string(a.item) + "/" + std::to_string(a.item) + " " + drop);
        line("expect state hit_arr[" + std::to_string(a.number) + "] true");
        // Found out before the closing tap: once the game has ended, end() writes the last lines
        // instead and no close is written.
        const bool finishing = a.finishes || finishes_with(a);
        // An Animation_Time of 2 waits 2.3, while 0.5 waits 1, as the wait after a HitScript is
        // never below one second. Targets named key_hit wait a fixed 2.7 whatever their animation
        // time.
        wait(a.node->name.find("key_hit") != std::string::npos ? 2.7 : hs ? std::max(1.0, hs->Animation_Time + 0.3) : 1.0);
        if (finishing) return end();
        if (view) close();
        return true;
      }
      case Kind::solve: {
        const int view = reach(a.place);
        if (view < 0) return false;
        line("# " + describe(a) + ": " + a.field + ".");
        line(clue_comment(a));
        // The comments naming the puzzle and its clue are already written here, so a script that
        // breaks off at this point ends by naming the puzzle that gave no taps.
        const PuzzleTaps taps = puzzle_taps(*a.node);
        if (!taps.error.empty()) {
          error = a.node->path() + ": " + taps.error;
          return false;
        }
        for (const std::string& l : taps.lines) line(l);
        line("expect state code_arr[" + std::to_string(a.number) + "] true");
        // The longer wait covers the interstitial notice that the script's opening comment speaks
        // of. No close is written after a solved puzzle.
        wait(taps.interstitial ? 6.7 : 1.0);
        if (a.finishes) return end();
        return true;
      }
    }
    return true;
  }

  // A multi-slot target whose completion ends the game, completed by this drop.
  bool finishes_with(const ProgressAction& a) const {
    for (const ProgressAction& d : m_.actions)
      if (d.kind == Kind::complete_target && d.node == a.node && d.finishes) {
        // Tries the drop on a copy of the state. If the target needs the facts of slots 1 and 2,
        // the drop into the first slot leaves one unset and gives false; the drop into the second
        // gives true.
        ProgressState after = s_.apply(index_of(a), state_);
        return std::all_of(d.facts.begin(), d.facts.end(), [&](int f) { return after.facts[static_cast<std::size_t>(f)]; });
      }
    return false;
  }

  // Sets ended_, by which write_walkthrough tells a script that reached the completion page from
  // one that merely ran out of steps.
  bool end() {
    line("# The end: the completion page.");
    wait(6);
    line("expect inactive inventory");
    line("expect state mouse_enabled true");
    ended_ = true;
    return true;
  }

 public:
  bool ended() const { return ended_; }

 private:
  const ProgressSearch& s_;
  const ProgressModel& m_;
  ProgressState state_;
  std::ostringstream out_;
  const std::string boxes_ = "inventory/Boxes";  // the bar's boxes, "box" + item, each with its picture
  int room_ = 1;
  bool ended_ = false;
};

// Gathers what has to be showing for `place` to be tapped: the nodes from it up to its room, left
// out itself. Inside a view it goes on from the view's trigger, so the trigger and its parents are
// gathered too. At most one room is added, and none when the climb meets no numbered room.
void chain_nodes(const ProgressModel& m, const Node* place, std::vector<const Node*>& nodes, std::vector<int>& rooms) {
  for (const Node* n = place; n && n->parent(); n = n->parent()) {
    if (n->parent() == m.root)
      if (const int r = numbered_name(n->name, "Bg"); r >= 0) {
        rooms.push_back(r);
        return;
      }
    if (n->parent() == m.zoom_container)
      if (const int v = numbered_name(n->name, "zoom"); v >= 0) {
        if (const ProgressView* pv = m.view(v)) chain_nodes(m, pv->trigger, nodes, rooms);
        return;
      }
    nodes.push_back(n);
  }
}

}  // namespace

// Goes through the path backwards with a growing set of wanted facts and nodes, at first only the
// finished fact. If the last step ends the game with item 1, obj 1 becomes wanted, so the earlier
// pick-up is kept; if the picked-up object was hidden at first, the step that shows it is kept as
// well.
std::vector<int> steps_to_the_end(const ProgressSearch& search, const std::vector<int>& path) {
  const ProgressModel& m = search.model();
  std::set<int> facts{kFinishedFact};
  std::set<const Node*> nodes;
  std::vector<int> kept;
  // The order matters: whether a step is of use depends on what the later kept steps need, so
  // those must have been looked at first.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const ProgressAction& a = m.actions[static_cast<std::size_t>(*it)];
    // A door is kept: what it uncovers by being out of the way (a cabinet behind it) is not modelled.
    const bool gives = a.kind == Kind::open_door || std::any_of(a.sets.begin(), a.sets.end(), [&](int f) { return facts.count(f) > 0; }) ||
                       std::any_of(a.shows.begin(), a.shows.end(), [&](const Node* n) { return nodes.count(n) > 0; });
    if (!gives) continue;
    kept.push_back(*it);
    // Wanted facts are never taken out again, so when two earlier steps set the same fact, both
    // are kept.
    facts.insert(a.facts.begin(), a.facts.end());
    for (int k : a.items) facts.insert(fact(FactKind::obj, k));
    std::vector<const Node*> chain;
    std::vector<int> rooms;
    chain_nodes(m, a.place, chain, rooms);
    // Room 1 needs no step to reach it, since the play starts there.
    for (int r : rooms)
      if (r != 1) facts.insert(fact(FactKind::room, r));
    // Nodes that are active from the start need no step to show them.
    for (const Node* n : chain)
      if (!m.starts_active(*n)) nodes.insert(n);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

WrittenWalkthrough write_walkthrough(Scene& scene) {
  WrittenWalkthrough out;
  const ProgressModel model = build_progress_model(scene);
  if (!model.is_game) {
    out.error = "the scene has no Global: it is no game";
    return out;
  }
  const ProgressSearch search(model);
  const ProgressResult result = search.run();
  if (!result.finishable) {
    out.error = "the completion page cannot be reached from a new game (corvanth --check tells why)";
    return out;
  }
  // Writer reads the model through the search, so both locals have to stay alive until the script
  // is copied out.
  Writer w(search);
  const bool ok = w.write(steps_to_the_end(search, result.path));
  // Copied before the result is looked at, so a failed run still hands over the lines written up
  // to the failure.
  out.script = w.script();
  if (!ok) out.error = w.error;
  else if (!w.ended()) out.error = "the play found ends on no step that shows the completion page";
  return out;
}

}  // namespace corv
