/*
 * Translates the components of a scene into a ProgressModel: a flat list of actions, each with the
 * facts it needs, the facts that must still be absent, the facts it sets, and the nodes it shows
 * or hides. build_progress_model drives a Builder in a fixed order: rooms() and walk() create the
 * actions, and the later passes add effects that depend on the whole list of actions or triggers.
 * A fact is one integer packing a kind and a number below kFactNumbers, so numbers outside that
 * range are skipped or, in conditions, become kNeverFact. The model keeps raw pointers to nodes,
 * so the scene must outlive it.
 */
#include "app/progress/progress_model.h"

#include <functional>

#include "core/Global.h"
#include "core/condition_list.h"
#include "exploration/Bg_Enter.h"
#include "exploration/Bgmove.h"
#include "exploration/Container_Zoom.h"
#include "exploration/Door_script.h"
#include "exploration/HitScript.h"
#include "exploration/Object_Collect.h"
#include "exploration/Zoom_Touch.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "puzzles/puzzle.h"
#include "puzzles/puzzle_solvability.h"

namespace corv {

// The whole rest of the name must be digits: with prefix "Bg", "Bg12" gives 12, while "Bg",
// "Bg12a" and "Room12" give -1.
int numbered_name(const std::string& name, const char* prefix) {
  const std::size_t len = std::char_traits<char>::length(prefix);
  if (name.size() <= len || name.compare(0, len, prefix) != 0) return -1;
  int n = 0;
  for (std::size_t i = len; i < name.size(); ++i) {
    // Testing n before the multiplication keeps it from overflowing on long digit strings: n is at
    // most 1000 here, so it can grow to 10009 at most.
    if (name[i] < '0' || name[i] > '9' || n > 1000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n < kFactNumbers ? n : -1;
}

namespace {

using Kind = ProgressAction::Kind;

// Here `prefix` is a count of characters to skip, not a text. A name without a usable number gives
// no value instead of an error, so callers simply pass the node over.
std::optional<int> number_in(const std::string& name, std::size_t prefix) {
  try {
    const int n = number_after(name, prefix);
    if (n >= 0 && n < kFactNumbers) return n;
  } catch (const content_error&) {
  }
  return std::nullopt;
}

// An entry that can never hold becomes kNeverFact rather than being dropped; dropping it would
// make the condition easier to meet than it is. An empty list gives no facts, so nothing is
// required.
std::vector<int> condition_facts(const std::string& text) {
  std::vector<int> out;
  if (is_empty_list(text)) return out;
  try {
    for (const ConditionEntry& e : parse_condition_list(text)) {
      const bool known = e.kind != ConditionKind::none && e.number >= 0 && e.number < kFactNumbers;
      if (!known) {
        out.push_back(kNeverFact);
        continue;
      }
      const FactKind k = e.kind == ConditionKind::obj    ? FactKind::obj
                         : e.kind == ConditionKind::seen ? FactKind::seen
                         : e.kind == ConditionKind::code ? FactKind::code
                                                         : FactKind::door;
      out.push_back(fact(k, e.number));
    }
  } catch (const content_error&) {
    out.push_back(kNeverFact);  // the list check reports it
  }
  return out;
}

// Keeps at most the first two positive numbers of the list; a list that cannot be parsed removes
// nothing.
std::vector<int> removal_items(const std::string& text) {
  std::vector<int> out;
  if (is_empty_list(text)) return out;
  try {
    for (int k : parse_removal_list(text))
      if (k > 0 && k < kFactNumbers && out.size() < 2) out.push_back(k);
  } catch (const content_error&) {
  }
  return out;
}

// The "x" stands in for a name prefix so that number_in can read a bare number: "3,5" is read as
// "x3" and "x5" and sets seen 3 and seen 5.
void add_clues(const std::string& list, std::vector<int>& sets) {
  if (list.empty()) return;
  for (const std::string& piece : split(list, ','))
    if (const auto k = number_in("x" + piece, 1)) sets.push_back(fact(FactKind::seen, *k));
}

// Zero or less means there is no further clue to show.
void add_clue(int k, std::vector<int>& sets) {
  if (k > 0 && k < kFactNumbers) sets.push_back(fact(FactKind::seen, k));
}


// Collects actions into `m` while the scene is walked. `triggers` holds only nodes whose name gave
// a number, which later passes rely on when they read that number again.
struct Builder {
  ProgressModel& m;
  const Node* container;
  std::vector<std::pair<const Node*, const Zoom_Touch*>> triggers;
  int targets = 0;

  // The opened look of a trigger, door or target: "object" shown, "panel" hidden (unless kept), the
  // lists. Until then the set-up shows "panel" and hides "object", whatever the scene says.
  void add_reveal(const Node& host, bool keep_panel, const std::vector<Node*>& hide_arr,
                  const std::vector<Node*>& show_arr, ProgressAction& a) {
    if (const Node* object = host.find_child("object")) {
      a.shows.push_back(object);
      m.starts_hidden.insert(object);
    }
    if (const Node* panel = host.find_child("panel")) {
      m.starts_shown.insert(panel);
      if (!keep_panel) a.hides.push_back(panel);
    }
    for (const Node* n : hide_arr)
      if (n) a.hides.push_back(n);
    for (const Node* n : show_arr)
      if (n) a.shows.push_back(n);
  }

  // Bg3 with 2 on its left and 4 on its right gives two actions, both needing room 3, one setting
  // room 2 and the other room 4. A neighbour number of zero or less means no room on that side.
  void rooms(Node& root) {
    for (const auto& child : root.children()) {
      const auto* bg = child->get_component<Bg_Enter>();
      const auto n = number_in(child->name, 2);
      if (!bg || !n || child->name.rfind("Bg", 0) != 0) continue;
      std::vector<int> clues;
      add_clues(bg->seen_true, clues);
      // Play starts in Bg1 without any action entering it, so its clues belong to the starting
      // facts.
      if (*n == 1)
        for (int f : clues) m.start.set(static_cast<std::size_t>(f));
      for (int to : {bg->left_bg_num, bg->right_bg_num})
        if (to > 0 && to < kFactNumbers) {
          ProgressAction a{Kind::enter_room, child.get(), to == bg->left_bg_num ? "Bg_Enter.left_bg_num" : "Bg_Enter.right_bg_num"};
          a.number = to;
          a.facts = {fact(FactKind::room, *n)};
          a.absent = {fact(FactKind::room, to)};
          a.sets = {fact(FactKind::room, to)};
          m.actions.push_back(std::move(a));
        }
    }
  }

  // The seen_true of the room entered, added to every way in.
  void room_clues(Node& root) {
    // Runs after walk(), because that adds further ways into rooms.
    for (ProgressAction& a : m.actions)
      if (a.kind == Kind::enter_room)
        if (const Node* bg = root.find_child("Bg" + std::to_string(a.number)))
          if (const auto* enter = bg->get_component<Bg_Enter>()) add_clues(enter->seen_true, a.sets);
  }

  void component(Node& n, Component& c) {
    if (auto* jump = dynamic_cast<Bgmove*>(&c)) {
      // The side arrows are covered by rooms(), from the numbers in Bg_Enter. Other jump nodes
      // carry their target in the name, after three characters.
      if (n.name == "left_arw" || n.name == "right_arw") return;
      if (const auto to = number_in(n.name, 3)) {
        ProgressAction a{Kind::enter_room, &n, "name"};
        a.number = *to;
        a.place = &n;
        a.absent = {fact(FactKind::room, *to)};
        a.sets = {fact(FactKind::room, *to)};
        m.actions.push_back(std::move(a));
      }
      (void)jump;
    } else if (auto* zt = dynamic_cast<Zoom_Touch*>(&c)) {
      const auto k = number_in(n.name, 4);
      if (!k) return;
      triggers.emplace_back(&n, zt);
      // The set-up look is recorded here for each trigger, as reveals() only visits triggers of
      // views that have a puzzle.
      if (const Node* panel = n.find_child("panel")) m.starts_shown.insert(panel);
      if (const Node* object = n.find_child("object")) m.starts_hidden.insert(object);
      ProgressAction a{Kind::open_view, &n, "Zoom_Touch"};
      a.number = *k;
      a.place = &n;
      // Once the view's code fact is set, its opening no longer counts as an available action.
      a.absent = {fact(FactKind::code, *k)};
      add_clues(zt->seen_true, a.sets);
      m.actions.push_back(std::move(a));
    } else if (auto* door = dynamic_cast<Door_script*>(&c)) {
      int d = door->door_val;
      // A door_val of 0 means the number is taken from the node's name, after four characters;
      // without one there, -1 makes the door be skipped.
      if (d == 0) d = number_in(n.name, 4).value_or(-1);
      if (d < 0 || d >= kFactNumbers) return;
      ProgressAction a{Kind::open_door, &n, "Door_script"};
      a.number = d;
      a.place = &n;
      a.absent = {fact(FactKind::door, d)};
      a.sets = {fact(FactKind::door, d)};
      add_clue(door->saw_another_hint, a.sets);
      if (door->iobj_remove > 0 && door->iobj_remove < kFactNumbers) a.removals.push_back({{door->iobj_remove}, {}});
      add_reveal(n, false, door->hide_arr, door->show_arr, a);
      if (door->move_clip) a.shows.push_back(door->move_clip);
      m.actions.push_back(std::move(a));
    } else if (auto* hs = dynamic_cast<HitScript*>(&c)) {
      target(n, *hs);
    } else if (auto* oc = dynamic_cast<Object_Collect*>(&c)) {
      const auto k = number_in(n.name, 3);
      if (!k || n.name.find("obj") == std::string::npos) return;
      ProgressAction a{Kind::collect, &n, "name"};
      a.number = *k;
      a.place = &n;
      a.absent = {fact(FactKind::obj, *k)};
      a.sets = {fact(FactKind::obj, *k)};
      if (const auto items = removal_items(oc->iobj_remove); !items.empty())
        a.removals.push_back({items, condition_facts(oc->iobj_conditions)});
      // Picking the item up hides its node.
      a.hides = {&n};
      m.actions.push_back(std::move(a));
    } else if (auto* cz = dynamic_cast<Container_Zoom*>(&c)) {
      // An inner view is written as the item followed by clues: "12,4,5" needs item 12 and sets
      // seen 4 and seen 5. These actions have no place, so only the item decides about them.
      for (int i = 1; i <= Container_Zoom::kInnerViews; ++i) {
        const std::vector<std::string> pieces = split(cz->inner(i), ',');
        if (cz->inner(i).empty() || pieces.empty()) continue;
        const auto item = number_in("x" + pieces.front(), 1);
        if (!item) continue;
        ProgressAction a{Kind::read_inner, &n, "Container_Zoom.inner" + std::to_string(i)};
        a.number = i;
        a.item = *item;
        a.items = {*item};
        for (std::size_t p = 1; p < pieces.size(); ++p) add_clues(pieces[p], a.sets);
        m.actions.push_back(std::move(a));
      }
    } else if (auto* p = dynamic_cast<Puzzle*>(&c)) {
      const int k = enclosing_view(n, container);
      // enclosing_view gives 0 outside any zoom view; such a puzzle has no code fact to set and is
      // left out.
      if (k == 0) return;
      ProgressAction a{Kind::solve, &n, p->class_name()};
      a.number = k;
      a.place = &n;
      // Only a gated puzzle needs its clue; an ungated one can be solved as soon as its place is
      // reached.
      if (p->hint_gated()) a.facts = {fact(FactKind::seen, k)};
      a.absent = {fact(FactKind::code, k)};
      a.sets = {fact(FactKind::code, k)};
      add_clue(p->saw_another_hint, a.sets);
      if (const auto items = removal_items(p->iobj_remove); !items.empty())
        a.removals.push_back({items, condition_facts(p->iobj_conditions)});
      a.unsolvable = unsolvable_by_play(*p).value_or("");
      m.actions.push_back(std::move(a));
    }
  }

  // Item `item` dropped on target `n` fills `slot`.
  static ProgressAction use(const Node& n, std::string field, int item, int slot) {
    ProgressAction a{Kind::use_item, &n, std::move(field)};
    a.number = slot;
    a.item = item;
    a.place = &n;
    a.items = {item};
    a.absent = {fact(FactKind::hit, slot)};
    a.sets = {fact(FactKind::hit, slot)};
    return a;
  }

  // A key hole or single-slot target becomes one action that fills the slot and completes the
  // target at once. A range of slots becomes one action per slot plus a separate completing
  // action.
  void target(Node& n, HitScript& hs) {
    if (hs.hit_arr.empty()) return;
    const bool key_hole = n.name == "key_hit1" || n.name == "key_hit2";
    const bool final = hs.char_scale != 0;
    auto complete = [&](ProgressAction& a) {
      add_clue(hs.Saw_Another_Hint, a.sets);
      add_reveal(n, hs.Panel_Active, hs.hide_arr, hs.show_arr, a);
      if (final) {
        a.finishes = true;
        a.sets.push_back(kFinishedFact);
      }
    };
    if (key_hole || hs.single_slot()) {
      // Both key holes take item 6 but need separate hit facts: key_hit1 fills slot 6 and key_hit2
      // fills slot 50.
      const int item = key_hole ? 6 : hs.hit_arr.front();
      const int slot = n.name == "key_hit2" ? 50 : item;
      if (item <= 0 || item >= kFactNumbers || slot >= kFactNumbers) return;
      ProgressAction a = use(n, "HitScript.hit_arr", item, slot);
      // The key serves two holes, so its removal is tied to both being filled. Other single items
      // go when used, except on the final target.
      if (key_hole)
        a.removals.push_back({{6}, {fact(FactKind::hit, 6), fact(FactKind::hit, 50)}});
      else if (!final)
        a.removals.push_back({{item}, {}});
      complete(a);
      m.actions.push_back(std::move(a));
      return;
    }
    const int first = hs.first_slot(), last = hs.last_slot();
    if (first <= 0 || last >= kFactNumbers || first > last) return;
    const int id = targets++;
    std::vector<int> slots;
    // Slots 11 to 13 give three uses, where item 11 fills slot 11 and so on, each removing its own
    // item. The completing action then needs hit 11, hit 12 and hit 13.
    for (int k = first; k <= last; ++k) {
      ProgressAction a = use(n, "HitScript.hit_arr[" + std::to_string(k - first) + "]", k, k);
      a.removals.push_back({{k}, {}});
      slots.push_back(fact(FactKind::hit, k));
      m.actions.push_back(std::move(a));
    }
    ProgressAction done{Kind::complete_target, &n, "HitScript"};
    done.number = id;
    done.facts = slots;
    done.absent = {fact(FactKind::target, id)};
    done.sets = {fact(FactKind::target, id)};
    complete(done);
    m.actions.push_back(std::move(done));
  }

  // Goes through hidden nodes too; whether a node can be reached is decided later from its place
  // and the shows and hides.
  void walk(Node& n) {
    for (const auto& c : n.components()) component(n, *c);
    for (const auto& child : n.children()) walk(*child);
  }

  // A solved view's trigger shows its opened look; the final trigger's solve ends the game.
  void reveals() {
    // Needs the full lists of actions and triggers, so it runs after walk(). Two triggers for the
    // same view both get their opened look from the one solve.
    for (ProgressAction& a : m.actions) {
      if (a.kind != Kind::solve) continue;
      for (const auto& [node, zt] : triggers) {
        if (number_in(node->name, 4) != a.number) continue;
        add_reveal(*node, false, zt->hide_arr, zt->show_arr, a);
        if (zt->char_scale != 0) {
          a.finishes = true;
          a.sets.push_back(kFinishedFact);
        }
      }
    }
  }

  // Whatever is done inside a view opens it first: the trigger's seen_true comes with it.
  void view_clues() {
    // Without this, a play that acts inside a view without a separate opening step would miss the
    // clues that the opening brings.
    for (const auto& [node, zt] : triggers) {
      const int k = *number_in(node->name, 4);
      std::vector<int> clues;
      add_clues(zt->seen_true, clues);
      if (clues.empty()) continue;
      for (ProgressAction& a : m.actions)
        if (a.place && a.kind != Kind::open_view && enclosing_view(*a.place, container) == k)
          a.sets.insert(a.sets.end(), clues.begin(), clues.end());
    }
  }

  void views() {
    std::vector<int> numbers;
    // Merges by number: the view node comes from the container and the trigger from the walk. The
    // first trigger for a view supplies the end conditions; later ones change nothing.
    auto add = [&](int k, const Node* view, const Node* trigger, const Zoom_Touch* zt) {
      for (ProgressView& v : m.views)
        if (v.number == k) {
          if (!v.view) v.view = view;
          if (!v.trigger && trigger) {
            v.trigger = trigger;
            v.end_conditions = condition_facts(zt->zoom_end_conditions);
          }
          return;
        }
      ProgressView v{k, view, trigger, {}};
      if (zt) v.end_conditions = condition_facts(zt->zoom_end_conditions);
      m.views.push_back(std::move(v));
    };
    if (container)
      for (const auto& child : container->children())
        if (child->name.rfind("zoom", 0) == 0 && child->name != "zoom_close")
          if (const auto k = number_in(child->name, 4)) add(*k, child.get(), nullptr, nullptr);
    // A trigger whose view node is absent still gets an entry, with a null view.
    for (const auto& [node, zt] : triggers)
      add(*number_in(node->name, 4), container ? container->find_child(node->name) : nullptr, node, zt);
  }
};

}  // namespace

// Finds the ancestor directly below the container, so a node deep inside zoom30 gives 30. The
// result is 0 outside any view, for an unnumbered view, or when the container is null.
int enclosing_view(const Node& node, const Node* container) {
  for (const Node* n = &node; n && n->parent(); n = n->parent())
    if (n->parent() == container && n->name.rfind("zoom", 0) == 0) return number_in(n->name, 4).value_or(0);
  return 0;
}

std::string fact_name(int f) {
  // The two special facts are named before the table is used. The table must stay in the order of
  // FactKind, as the quotient of the fact is its index.
  if (f == kNeverFact) return "a condition without a keyword";
  if (f == kFinishedFact) return "the completion page";
  static const char* const kNames[] = {"obj", "seen", "code", "door", "hit", "gone", "room", "target"};
  return kNames[f / kFactNumbers] + std::to_string(f % kFactNumbers);
}

const ProgressView* ProgressModel::view(int number) const {
  for (const ProgressView& v : views)
    if (v.number == number) return &v;
  return nullptr;
}

// starts_hidden wins over starts_shown, and the scene's own flag counts only for nodes in neither
// set.
bool ProgressModel::starts_active(const Node& node) const {
  if (starts_hidden.count(&node)) return false;
  return starts_shown.count(&node) || node.active_self();
}

ProgressModel build_progress_model(Scene& scene) {
  ProgressModel m;
  Node& root = scene.root();
  m.root = &root;
  const Global* global = root.get_component<Global>();
  // Without a Global the model comes back with is_game unset and no actions, and check_progress
  // then stops.
  if (!global) return m;
  m.is_game = true;
  m.zoom_container = global->zoom_container;
  m.start.set(fact(FactKind::room, 1));
  Builder b{m, global->zoom_container, {}, 0};
  b.rooms(root);
  b.walk(root);
  b.room_clues(root);
  b.reveals();
  b.views();
  b.view_clues();
  return m;
}

// Yields a phrase that fits inside a sentence, such as "after ..." or "is set only by ...", so it
// has no capital or full stop.
std::string describe(const ProgressAction& a) {
  const std::string n = std::to_string(a.number);
  switch (a.kind) {
    case Kind::enter_room: return "going to room Bg" + n;
    case Kind::open_view: return "opening zoom view " + n;
    case Kind::solve: return "solving the puzzle of zoom view " + n;
    case Kind::open_door: return "opening door " + n;
    case Kind::use_item: return "using item " + std::to_string(a.item) + " on " + a.node->path();
    case Kind::complete_target: return "completing " + a.node->path();
    case Kind::read_inner: return "reading inner view " + n + " (item " + std::to_string(a.item) + ")";
    case Kind::collect: return "picking up item " + n;
  }
  return "?";
}

}  // namespace corv
