/*
 * Holds the shared rules of boards whose numbered pieces stand on numbered slots. The slot of a
 * piece is the `val` of its Property, and `main_arr` lists the slots it may go to from there. A
 * tap handler such as swap_click or token_tap fills `mclip1` and `mclip2`, closes `move` and
 * starts a glide, which schedules a check by name. That check swaps the two `val`s, compares them
 * with `ans_arr` and either solves the puzzle or opens `move` again. The BoardState functions near
 * the end apply the same rules to vectors in which entry p is the slot of piece p + 1.
 */
#include "puzzles/board_puzzle.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr int kRaise = 5;

}  // namespace

std::string piece_name(int k) { return "b" + std::to_string(k); }

BoardPuzzle::BoardPuzzle(Lifecycle lifecycle, SlotTable table, int pieces, std::vector<int> answer)
    : Puzzle(lifecycle), total_objects(pieces), ans_arr(std::move(answer)), main_arr(std::move(table)) {
  seen_val = 0;
}

std::vector<ConfigProblem> BoardPuzzle::config_problems() const {
  std::vector<ConfigProblem> out;
  if (total_objects < 0) out.push_back({"total_objects", "must not be negative"});
  for (const std::string& name : missing_pieces(node(), std::max(total_objects, 0)))
    out.push_back({"", "no piece \"" + name + "\""});
  return out;
}

std::vector<Node*> BoardPuzzle::pieces() const { return numbered_pieces(node(), total_objects); }

// Casts const away so that const methods can reach a record too; what they get back is writable.
Property& BoardPuzzle::record(const Node& piece) { return piece_property(const_cast<Node&>(piece)); }

// Accepts only direct children named "b" and a plain number within `total_objects`: "b12" gives 12
// on a twelve-piece board, while "b07", "bg" and "btn1" give 0. The test against 1000 comes before
// the multiplication, so `k` cannot overflow on a long name.
int BoardPuzzle::piece_number(const Node& n) const {
  if (n.parent() != &node() || n.name.size() < 2 || n.name[0] != 'b') return 0;
  int k = 0;
  for (std::size_t i = 1; i < n.name.size(); ++i) {
    const char c = n.name[i];
    if (c < '0' || c > '9' || (i == 1 && c == '0') || k > 1000) return 0;
    k = k * 10 + (c - '0');
  }
  return k >= 1 && k <= total_objects ? k : 0;
}

Node* BoardPuzzle::piece_in_slot(int slot) const {
  for (Node* p : pieces())
    if (record(*p).val == slot) return p;
  return nullptr;
}

// Null means a slot outside the table, while a slot without neighbours gives an empty list. The
// pointer leads into `main_arr` and holds only as long as that table is unchanged.
const std::vector<int>* BoardPuzzle::entry(int slot) const {
  if (slot < 1 || static_cast<std::size_t>(slot) >= main_arr.size()) {
    scene().log().warning(class_name() + ": slot " + std::to_string(slot) + " lies outside the neighbour table");
    return nullptr;
  }
  return &main_arr[static_cast<std::size_t>(slot)];
}

// With `move_condition` off any move is allowed. Otherwise the table is read in one direction, so
// a pair that may swap both ways has to be listed under both slots.
bool BoardPuzzle::may_move(int from, int to) const {
  if (!move_condition) return true;
  const std::vector<int>* e = entry(from);
  return e && std::find(e->begin(), e->end(), to) != e->end();
}

Node* BoardPuzzle::tapped_piece(Node& target) const {
  if (piece_number(target) == 0) {
    scene().log().warning(class_name() + ": \"" + target.path() + "\" is no piece of the board; tap ignored");
    return nullptr;
  }
  // A piece returned from here has a valid table entry, which is why swap_click can dereference
  // entry() without a test.
  if (!entry(record(target).val)) return nullptr;
  return &target;
}

bool BoardPuzzle::accepts(Node& target) const {
  return target.get_component<Property>() != nullptr || target.name == "view";
}

void BoardPuzzle::attach_pieces() {
  int i = 1;
  for (Node* p : pieces()) {
    piece_collider(*p);
    piece_property(*p).val = i++;
  }
}

void BoardPuzzle::select(Node& piece, float factor, double half) {
  play("clk_snd");
  mclip1 = &piece;
  scale_Sequence = selection_pulse(scene().tweens(), piece, piece.local_scale, factor, half);
  mark_selected(piece, true);
  current_target = nullptr;
  raise(piece, piece);
}

void BoardPuzzle::end_pulse() {
  scale_Sequence.kill();
  if (!mclip1) return;
  // The pulse may stop at any size, so the recorded scale is put back.
  mclip1->local_scale = record(*mclip1).scale;
  mark_selected(*mclip1, false);
}

// Starts the movement only: until the named check runs, `val` still holds the old slots. The start
// points are saved before the tweens begin, because each piece heads for the place the other is
// leaving.
void BoardPuzzle::glide(Node& a, Node& b, double seconds, const char* check, double check_delay, Ease ease) {
  play("move_btn_snd");
  TweenManager& tweens = scene().tweens();
  temp_pos1 = {a.local_position.x, a.local_position.y};
  temp_pos2 = {b.local_position.x, b.local_position.y};
  tweens.local_move(a, {temp_pos2.x, temp_pos2.y, 0}, seconds).ease(ease);
  tweens.local_move(b, {temp_pos1.x, temp_pos1.y, 0}, seconds).ease(ease);
  raise(b, a);
  invoke(check, check_delay);
}

void BoardPuzzle::swap_slots(Node& a, Node& b) {
  std::swap(record(a).val, record(b).val);
  lower(a);
  lower(b);
}

void BoardPuzzle::view_flip(int from, double first, double second) {
  const std::vector<int>* e = entry(from);
  if (!e) return;
  temp_arr = *e;
  TweenManager& tweens = scene().tweens();
  // Drops finished flips so that the list does not grow with each use of the view.
  flips_.erase(std::remove_if(flips_.begin(), flips_.end(), [](const Sequence& s) { return !s.active(); }),
               flips_.end());
  for (int s : temp_arr)
    for (Node* p : pieces()) {
      if (record(*p).val != s) continue;
      // Half a turn out, then back to the start: a piece at 0 degrees turns to 180 and then to 0.
      const float r = static_cast<float>(round_degrees(p->local_rotation.z + 180.0f));
      flips_.push_back(tweens.sequence()
                           .append(tweens.rotate(*p, {0, 0, r}, first))
                           .append(tweens.rotate(*p, {0, 0, r - 180.0f}, second))
                           .target(*p));
    }
}

// Callers ask this before view_flip, which takes its angles from the current rotation and would
// take a tilted one in mid-flip.
bool BoardPuzzle::flipping() const {
  return std::any_of(flips_.begin(), flips_.end(), [](const Sequence& s) { return s.active(); });
}

// The first tap on a piece selects it and the second names its partner. An allowed pair stays in
// `mclip1` and `mclip2` until the check, while a refused pair is lowered and forgotten at once.
// Tapping the selected piece again changes nothing.
void BoardPuzzle::swap_click(Node& target, const SwapTiming& t) {
  if (target.name == "view") {
    if (t.view && mclip1 && !flipping()) view_flip(record(*mclip1).val, t.flip_first, t.flip_second);
    return;
  }
  if (!target.get_component<Property>()) return;
  Node* piece = tapped_piece(target);
  if (!piece) return;
  if (!mclip1) {
    if (t.select_needs_entry && entry(record(*piece).val)->empty()) return;
    select(*piece);
    return;
  }
  if (piece == mclip1) return;
  mclip2 = piece;
  // Works on `mclip1`, so it must run while that is still set; the piece then glides at its normal
  // size.
  end_pulse();
  temp_arr = *entry(record(*mclip1).val);
  if (may_move(record(*mclip1).val, record(*mclip2).val)) {
    move = false;
    glide(*mclip1, *mclip2, t.glide, "check_fun", t.check);
    return;
  }
  wrong_feedback();
  lower(*mclip1);
  lower(*mclip2);
  mclip1 = mclip2 = nullptr;
}

// False means that there was no complete pair to swap. `move` is then open again, so the caller
// can simply return.
bool BoardPuzzle::finish_exchange() {
  if (!mclip1 || !mclip2) {
    move = true;
    return false;
  }
  swap_slots(*mclip1, *mclip2);
  mclip1 = mclip2 = nullptr;
  return true;
}

void BoardPuzzle::token_tap(Node& target, double refused_pause,
                            const std::function<void(Node& token, Node& spot)>& start) {
  if (!target.get_component<Property>() || !move) return;
  Node* piece = tapped_piece(target);
  if (!piece) return;
  const Property& r = record(*piece);
  // A token can be tapped at any time while `move` is open, and it replaces the earlier selection.
  // Ending the old pulse first restores the size of the token selected before.
  if (r.pro == 1) {
    end_pulse();
    piece->local_scale = r.scale;
    lower(*piece);
    select(*piece);
    return;
  }
  if (r.pro != 0 || !mclip1) return;
  mclip2 = piece;
  move = false;
  const Property& token = record(*mclip1);
  mclip1->local_scale = token.scale;  // its pulse goes on
  if (may_move(token.val, r.val)) {
    swap_Sequence = press_pulse(scene().tweens(), *mclip1, token.scale, 1.4f, 0.2);
    // The callback has to schedule the check, since nothing else here opens `move` again after an
    // allowed step.
    start(*mclip1, *piece);
    return;
  }
  wrong_feedback();
  lower(*piece);
  // The token stays selected after a refusal; only the spot is dropped, and `move` opens after the
  // pause.
  mclip2 = nullptr;
  invoke("move_enab_fun", refused_pause);
}

void BoardPuzzle::empty_check(const EmptyCheck& how) {
  if (!check_may_run("check_fun")) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    if (!mclip1 || !mclip2) {  // the view was closed since the move
      move = true;
      return;
    }
    std::swap(record(*mclip1).val, record(*mclip2).val);
    lower(*mclip2);  // a slid piece stays raised until it is next tapped
    (how.token_stays ? mclip2 : mclip1) = nullptr;
    text = vals_text();
    count = count_at_answer();
  }
  if (!skip_val || how.log_skipped) log_count(how.prefix + text, count);
  // solve_path() is asked only when the goal is met or skipped, and if it answers false, play goes
  // on.
  if ((count >= total_objects || skip_val) && solve_path()) return;
  move = true;
}

// Moves at most one piece from ring[count1] to the next slot and raises `count1` even if that slot
// is empty. The caller must keep count1 + 1 inside the ring. The mark `pro` 2 stops a piece from
// being carried round: after the step from 1 to 2 two pieces have `val` 2, and only the one still
// marked 1 goes on to 3.
void BoardPuzzle::turn_step(const std::vector<int>& ring, int& count1, double seconds) {
  const auto at = static_cast<std::size_t>(count1++);
  Node* mover = nullptr;
  for (Node* p : pieces()) {
    const Property& r = record(*p);
    if (r.val == ring[at] && r.pro == 1) {
      mover = p;
      break;
    }
  }
  if (!mover) return;
  const int to = ring[at + 1];
  Property& r = record(*mover);
  r.val = to;
  r.pro = 2;
  // The node numbered like the slot supplies its position through its record, wherever that node
  // now stands. If there is none, the mover stays in place.
  const Node* home = node().find_child(piece_name(to));
  const Vec3 h = home ? record(*home).position : mover->local_position;
  scene().tweens().local_move(*mover, {h.x, h.y, 0}, seconds);
}

// Does a whole turn at once, with `moved` in the role of `pro`. The ring {0, 1, 2, 3, 4, 1} turns
// {1, 2, 3, 4} into {2, 3, 4, 1}.
BoardState BoardPuzzle::turned(const std::vector<int>& ring, const BoardState& vals) {
  BoardState next = vals;
  std::vector<bool> moved(vals.size(), false);
  for (std::size_t c = 1; c + 1 < ring.size(); ++c) {
    std::size_t p = 0;
    while (p < next.size() && (next[p] != ring[c] || moved[p])) ++p;
    if (p == next.size()) continue;
    next[p] = ring[c + 1];
    moved[p] = true;
  }
  return next;
}

// Counts from the recorded order of `over`, not its present one, so repeated raising does not add
// up.
void BoardPuzzle::raise(Node& piece, const Node& over) { piece.sort_order = record(over).sort_order + kRaise; }

void BoardPuzzle::lower(Node& piece) { restore_sort_order(piece, record(piece)); }

void BoardPuzzle::reset_board(const char* check) {
  // Flips end at their last angle, so no piece stays tilted; every other tween just stops.
  for (Sequence& f : flips_) f.kill(true);
  flips_.clear();
  scale_Sequence.kill();
  int i = 1;
  for (Node* p : pieces()) {
    Property& r = record(*p);
    restore_piece(*p, r);
    mark_selected(*p, false);
    lower(*p);
    r.val = i++;
  }
  mclip1 = mclip2 = nullptr;
  // A check left pending could otherwise fire during a later move and commit it early.
  cancel_invoke(check);
  move = true;
}

void BoardPuzzle::answer_check(const char* check) {
  if (!check_may_run(check)) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    // On false, `move` is already open and no slot has changed, so there is nothing to judge.
    if (!finish_exchange()) return;
    text = vals_text();
    count = count_at_answer();
  }
  log_count(text, count);
  if (count >= total_objects || skip_val) {
    solve_path();
    return;
  }
  move = true;
}

// Compares the whole vector, so the answer is cut to the number of pieces: on a three-piece board
// only the first three entries of a longer answer matter. The function keeps its own copy.
std::function<bool(const BoardState&)> BoardPuzzle::answer_goal() const {
  const std::size_t n = std::min(ans_arr.size(), static_cast<std::size_t>(std::max(total_objects, 0)));
  const std::vector<int> answer(ans_arr.begin(), ans_arr.begin() + static_cast<std::ptrdiff_t>(n));
  return [answer](const BoardState& s) { return s == answer; };
}

std::string BoardPuzzle::vals_text() const {
  std::string text;
  for (const Node* p : pieces()) text += std::to_string(record(*p).val) + ",";
  return text;
}

int BoardPuzzle::count_at_answer() const {
  int count = 0, i = 0;
  for (const Node* p : pieces()) {
    const std::size_t k = static_cast<std::size_t>(i++);
    // A piece without an answer entry counts as not in place.
    if (k < ans_arr.size() && record(*p).val == ans_arr[k]) ++count;
  }
  return count;
}

void BoardPuzzle::log_count(const std::string& text, int count) const {
  scene().log().debug(text);
  scene().log().debug("cnt..." + std::to_string(count));
}

void BoardPuzzle::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* board = dynamic_cast<const BoardPuzzle*>(&running);
  if (!board) return;
  const std::vector<Node*> mine = pieces(), theirs = board->pieces();
  // Pieces are paired by position in the two lists, up to the end of the shorter one.
  for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) take_piece(scene().tweens(), *mine[i], *theirs[i]);
  // The running board's pointers lead into its own node tree, so they are translated to the
  // matching nodes of this one.
  mclip1 = same_place(node().root(), board->mclip1);
  mclip2 = same_place(node().root(), board->mclip2);
  current_target = same_place(node().root(), board->current_target);
  temp_arr = board->temp_arr;
  temp_pos1 = board->temp_pos1;
  temp_pos2 = board->temp_pos2;
  // The set-up's placing of the pieces, when the running game has already made it, is not made again.
  if (!running.is_invoking("pos_fun")) cancel_invoke("pos_fun");
}

// Turns the records round, from slot by piece to piece by slot: with pieces 1, 2, 3 on slots 2, 3,
// 1 the list is 3, 1, 2. A piece whose `val` lies outside the slots is left out.
void BoardPuzzle::add_state(Json& j) const {
  // Per slot 1 ... S: the number of the piece on it, 0 for none.
  Json slots = Json::array();
  std::vector<int> in(static_cast<std::size_t>(std::max(slot_count(), 0)) + 1, 0);
  int k = 1;
  for (const Node* p : pieces()) {
    const int v = record(*p).val;
    if (v >= 1 && static_cast<std::size_t>(v) < in.size()) in[static_cast<std::size_t>(v)] = k;
    ++k;
  }
  for (std::size_t s = 1; s < in.size(); ++s) slots.push_back(in[s]);
  j["slots"] = slots;
}

BoardState BoardPuzzle::start_vals() const {
  BoardState s;
  for (int i = 1; i <= total_objects; ++i) s.push_back(i);
  return s;
}

// A pair listed under both slots appears twice, with the taps in either order and the same result.
// A neighbouring slot with no piece on it yields no move.
std::vector<BoardMove> BoardPuzzle::exchange_moves(const SlotTable& table, const BoardState& vals) {
  std::vector<BoardMove> out;
  for (std::size_t p = 0; p < vals.size(); ++p) {
    const int a = vals[p];
    if (a < 1 || static_cast<std::size_t>(a) >= table.size()) continue;
    for (int b : table[static_cast<std::size_t>(a)]) {
      const auto q = std::find(vals.begin(), vals.end(), b);
      if (q == vals.end() || static_cast<std::size_t>(q - vals.begin()) == p) continue;
      BoardMove m;
      m.taps = {piece_name(static_cast<int>(p) + 1), piece_name(static_cast<int>(q - vals.begin()) + 1)};
      m.next = vals;
      std::swap(m.next[p], m.next[static_cast<std::size_t>(q - vals.begin())]);
      out.push_back(std::move(m));
    }
  }
  return out;
}

std::function<int(const BoardState&)> BoardPuzzle::exchange_estimate(const SlotTable& table, std::vector<int> target) {
  // Steps between slots over the table, both ways (an exchange moves each of its pieces one step).
  const std::size_t n = table.size();
  std::vector<std::vector<int>> links(n);
  for (std::size_t a = 1; a < n; ++a)
    for (int b : table[a])
      if (b >= 1 && static_cast<std::size_t>(b) < n) {
        links[a].push_back(b);
        links[static_cast<std::size_t>(b)].push_back(static_cast<int>(a));
      }
  // 1 << 20 marks slots with no path between them and outweighs any real distance. The table is
  // shared, so copying the returned function does not copy it.
  auto dist = std::make_shared<std::vector<std::vector<int>>>(n, std::vector<int>(n, 1 << 20));
  // A breadth-first search from each slot; a slot joins the queue again only if a shorter way to
  // it was found.
  for (std::size_t s = 1; s < n; ++s) {
    std::deque<int> q{static_cast<int>(s)};
    (*dist)[s][s] = 0;
    while (!q.empty()) {
      const auto a = static_cast<std::size_t>(q.front());
      q.pop_front();
      for (int b : links[a])
        if ((*dist)[s][static_cast<std::size_t>(b)] > (*dist)[s][a] + 1) {
          (*dist)[s][static_cast<std::size_t>(b)] = (*dist)[s][a] + 1;
          q.push_back(b);
        }
    }
  }
  return [dist, target = std::move(target), n](const BoardState& vals) {
    // Adds up the steps each piece is from its target. On a board four slots wide, a piece on slot
    // 11 that belongs on 1 adds 4. One exchange moves two pieces, so the sum can exceed the number
    // of exchanges needed.
    int sum = 0;
    for (std::size_t p = 0; p < vals.size() && p < target.size(); ++p) {
      const auto a = static_cast<std::size_t>(vals[p]), b = static_cast<std::size_t>(target[p]);
      if (a < n && b < n) sum += (*dist)[a][b];
    }
    return sum;
  };
}

}  // namespace corv
