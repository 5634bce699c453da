/*
 * A puzzle in which direction buttons move a token from the first cell to the last, lighting each
 * cell it reaches. setup numbers the pieces through their Property records, click_fun validates
 * and starts a step, and check_fun lights the cell on arrival and tests for the end. The token's
 * val holds its cell, a cell's pro tells whether it is taken, and the "glow" and "not" children
 * show lit and blocked cells. main_arr gives the neighbours both to the moves and to find_path,
 * which searches for a button sequence that solves a board.
 */
#include "puzzles/Btn_Move2.h"

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kStep = 0.5;
constexpr int kLast = Btn_Move2::total_hits;

// Builds the neighbours of each cell in the order of the direction buttons: a row on, a column on,
// a row back, a column back. Zero means the edge, which is free for this use because cells count
// from 1. On a board of 36 cells, six wide, cell 1 gets 7, 2, 0, 0 and cell 8 gets 14, 9, 2, 7.
constexpr std::array<Btn_Move2::Steps, kLast + 1> make_steps() {
  std::array<Btn_Move2::Steps, kLast + 1> t{};
  constexpr int w = Btn_Move2::columns;
  for (int c = 1; c <= kLast; ++c) {
    const int row = (c - 1) / w, col = (c - 1) % w;
    t[static_cast<std::size_t>(c)] = {row < kLast / w - 1 ? c + w : 0, col < w - 1 ? c + 1 : 0, row > 0 ? c - w : 0,
                                      col > 0 ? c - 1 : 0};
  }
  return t;
}

std::string cell_name(int c) { return "h" + std::to_string(c); }

Property& record(const Node& n) {
  auto* p = n.get_component<Property>();
  if (!p) throw content_error("\"" + n.path() + "\" has no Property");
  return *p;
}

}  // namespace

const std::array<Btn_Move2::Steps, Btn_Move2::total_hits + 1> Btn_Move2::main_arr = make_steps();

Btn_Move2::Btn_Move2() : Puzzle(Lifecycle{}) { seen_val = 2; }

Node& Btn_Move2::cell(int c) const { return node().require(cell_name(c)); }
Node& Btn_Move2::token() const { return node().require("b1"); }

std::vector<ConfigProblem> Btn_Move2::config_problems() const {
  std::vector<ConfigProblem> out;
  for (const std::string& name : missing_pieces(node(), total_hits, "h")) out.push_back({"", "no cell \"" + name + "\""});
  for (const std::string& name : missing_pieces(node(), total_objects, "b"))
    out.push_back({"", "no token \"" + name + "\""});
  for (const std::string& name : missing_pieces(node(), total_buttons, "btn"))
    out.push_back({"", "no button \"" + name + "\""});
  // The checks below fetch the cells by name, so they run only when no piece is missing.
  if (!out.empty()) return out;
  for (int c = 1; c <= total_hits; ++c) {
    const Node& h = cell(c);
    const bool glow = h.find_child("glow") != nullptr, cross = h.find_child("not") != nullptr;
    // Equal flags mean that the cell has both children or neither, and then it is neither clearly
    // open nor clearly blocked.
    if (glow == cross)
      out.push_back({"", "cell \"" + h.name + "\" needs exactly one of the children \"glow\" (open) and \"not\" (blocked)"});
    else if (cross && (c == 1 || c == kLast))
      out.push_back({"", "cell \"" + h.name + "\" is where the path " + (c == 1 ? "starts" : "ends") + ": it cannot be blocked"});
  }
  return out;
}

std::array<bool, Btn_Move2::total_hits + 1> Btn_Move2::blocked_cells() const {
  std::array<bool, total_hits + 1> blocked{};
  // The presence of the child decides, not whether it is active: a cross can be hidden and the
  // cell is blocked all the same.
  for (int c = 1; c <= total_hits; ++c) blocked[static_cast<std::size_t>(c)] = cell(c).find_child("not") != nullptr;
  return blocked;
}

void Btn_Move2::setup() {
  Log& log = scene().log();
  // One loop serves cells, tokens and buttons, which works as long as there are no more tokens or
  // buttons than cells.
  for (int c = 1; c <= total_hits; ++c) {
    Property& h = piece_property(cell(c));
    h.val = c;
    h.pro = 0;
    if (c <= total_objects) {
      Node& t = node().require("b" + std::to_string(c));
      piece_collider(t);
      Property& p = piece_property(t);
      // Token c starts on cell c, so that cell is marked taken and the token's val is the cell
      // number.
      h.pro = 1;
      p.id = "b_num";
      p.val = c;
      p.pro = c;
    }
    if (c <= total_buttons) {
      Node& b = node().require("btn" + std::to_string(c));
      log.debug(std::to_string(c) + "........" + b.name);
      piece_collider(b);
      Property& p = piece_property(b);
      p.val = p.pro = c;
      // The direction index into main_arr counts from 0, so btn1 has pos 0 and leads a row on.
      p.pos = c - 1;
      p.id = "button";
    }
  }
  // The token is ready to move without a tap; the start cell counts as visited.
  mclip1 = &token();
  cell(1).require("glow").set_active(true);
}

bool Btn_Move2::accepts(Node& target) const {
  return target.get_component<Property>() != nullptr || target.name == "view";
}

void Btn_Move2::click_fun() {
  Node* target = current_target;
  if (!target) return;
  const auto* p = target->get_component<Property>();
  if (!p) return;
  TweenManager& tweens = scene().tweens();
  Log& log = scene().log();
  // A tap on the token selects it. The old selection gets its recorded scale back and its pulse is
  // ended before the new pulse starts, so two pulses do not work on the scale together.
  if (p->id == "b_num") {
    if (mclip1) {
      mclip1->local_scale = record(*mclip1).scale;
      mark_selected(*mclip1, false);
    }
    scale_Sequence.kill();
    const Property& rec = record(*target);
    target->local_scale = rec.scale;
    play("clk_snd");
    mclip1 = target;
    scale_Sequence = selection_pulse(tweens, *target, rec.scale);
    mark_selected(*target, true);
    current_target = nullptr;
    // Counted from the recorded order, not the current one, so repeated taps do not raise the
    // token further.
    target->sort_order = rec.sort_order + 5;
    return;
  }
  if (p->id != "button" || !mclip1) return;
  log.debug("comee1111");
  if (p->pos < 0 || p->pos >= 4) throw content_error("\"" + target->path() + "\": direction (Property pos) must be 0 to 3");
  Property& tok = record(*mclip1);
  if (tok.val < 1 || tok.val > total_hits)
    throw content_error("\"" + mclip1->path() + "\" stands on no cell (Property val " + std::to_string(tok.val) + ")");
  const int t = main_arr[static_cast<std::size_t>(tok.val)][static_cast<std::size_t>(p->pos)];
  if (t == 0) return;  // off the board
  Node& to = cell(t);
  // Bumping into a blocked cell reveals its cross and costs no step: the token and the taken marks
  // stay as they are.
  if (Node* cross = to.find_child("not")) {
    cross->set_active(true);
    return;
  }
  Property& next = record(to);
  // A lit cell cannot be entered again, which keeps the path from crossing itself; a taken cell is
  // refused as well.
  if (to.require("glow").active_self() || next.pro != 0) {
    log.debug("comee1111...return");
    return;
  }
  log.debug("comee2222");
  move = false;
  // The records change before the slide begins: the old cell is freed, the token's val becomes the
  // new cell and that cell is taken. check_fun relies on this, as it reads the cell from val.
  record(cell(tok.val)).pro = 0;
  tok.val = t;
  next.pro = 1;
  log.debug("comeeee" + std::to_string(t));
  tweens.local_move(*mclip1, to.local_position, kStep);
  // The check is delayed by the length of the slide, so the cell lights up when the token arrives.
  invoke("check_fun", kStep);
}

void Btn_Move2::check_fun() {
  if (!check_may_run("check_fun")) return;
  const int at = record(token()).val;
  cell(at).require("glow").set_active(true);
  int count = 0;
  // Counting starts only on the last cell. Lit and blocked cells both count, even if a cross was
  // never revealed: with 36 cells and 5 blocked, 31 lit ones are needed. skip_val replaces this
  // test.
  if (!skip_val && at == kLast)
    for (int c = 1; c <= total_hits; ++c) {
      const Node& h = cell(c);
      const Node* glow = h.find_child("glow");
      count += (glow && glow->active_self()) || h.find_child("not") != nullptr;
    }
  Log& log = scene().log();
  log.debug("");
  log.debug("cnt..." + std::to_string(count));
  if ((count >= total_hits || skip_val) && solve_path()) return;
  move_enab_fun();
}

void Btn_Move2::reset() {
  scale_Sequence.kill();
  if (mclip1) mark_selected(*mclip1, false);
  swap_Sequence.kill();
  // A step may still be waiting for its check; left pending, it would light a cell on the fresh
  // board.
  cancel_invoke("check_fun");
  for (int c = 1; c <= total_hits; ++c) {
    Node& h = cell(c);
    Property& p = piece_property(h);
    p.val = c;
    p.pro = 0;
    if (Node* cross = h.find_child("not"))
      cross->set_active(false);
    else
      h.require("glow").set_active(false);
  }
  Node& t = token();
  Property& tok = record(t);
  restore_piece(t, tok);
  tok.val = 1;
  tok.pro = 1;
  // Cell 1 is marked and lit after the loop above, which clears the marks and lights of the whole
  // board.
  record(cell(1)).pro = 1;
  for (int k = 1; k <= total_buttons; ++k) {
    Property& b = record(node().require("btn" + std::to_string(k)));
    b.val = b.pro = k;
  }
  cell(1).require("glow").set_active(true);
  move = true;
}

void Btn_Move2::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* board = dynamic_cast<const Btn_Move2*>(&running);
  const Node* was = board ? board->node().find_child("b1") : nullptr;
  Node* mine = node().find_child("b1");
  // Leaves the token alone when the running puzzle is of another class or either side lacks the
  // token or its Property.
  if (!was || !mine || !was->get_component<Property>() || !mine->get_component<Property>()) return;
  // The slide is ended first, otherwise it would go on writing over the position copied below.
  scene().tweens().kill(*mine);
  record(*mine).val = record(*was).val;
  mine->local_position = was->local_position;
  mine->local_scale = was->local_scale;
  // The cell under the token is the one marked taken.
  for (int c = 1; c <= total_hits; ++c) record(cell(c)).pro = record(board->cell(c)).pro;
}

// Writes the token's cell and the lit cells in ascending order: after the steps 1, 2, 8 the values
// are [8] and the lamps [1, 2, 8].
void Btn_Move2::add_state(Json& j) const {
  j["values"] = Json::array({record(token()).val});
  Json lit = Json::array();
  for (int c = 1; c <= total_hits; ++c) {
    const Node* glow = cell(c).find_child("glow");
    if (glow && glow->active_self()) lit.push_back(c);
  }
  j["lamps"] = lit;
}

// ---- the path search ---------------------------------------------------------------------------

Btn_Move2::PathSearch Btn_Move2::find_path(const std::array<bool, total_hits + 1>& blocked, long max_states) {
  PathSearch result;
  std::array<bool, total_hits + 1> lit{};
  int open = 0, even = 0;
  for (int c = 1; c <= total_hits; ++c)
    if (!blocked[static_cast<std::size_t>(c)]) {
      ++open;
      even += ((c - 1) / columns + (c - 1) % columns) % 2 == 0;
    }
  if (blocked[1] || blocked[kLast]) return result;
  // Cells 1 and 36 have the same colour on the chequered board, and a path changes colour at every step.
  if (even != open - even + 1) return result;
  std::vector<int> path;
  long states = 0;
  auto free_steps = [&](int c, int at) {
    int n = 0;
    for (int s : main_arr[static_cast<std::size_t>(c)])
      n += s != 0 && !blocked[static_cast<std::size_t>(s)] && (!lit[static_cast<std::size_t>(s)] || s == at);
    return n;
  };
  // Every cell still to visit needs a way in and a way out (the last cell only a way in).
  auto may_finish = [&](int at) {
    // Gives up a branch as soon as some unvisited cell has become a dead end, long before the walk
    // would run into it.
    for (int c = 1; c <= total_hits; ++c)
      if (!blocked[static_cast<std::size_t>(c)] && !lit[static_cast<std::size_t>(c)] &&
          free_steps(c, at) < (c == kLast ? 1 : 2))
        return false;
    return true;
  };
  auto walk = [&](auto& self, int at, int visited) -> bool {
    if (++states > max_states) {
      result.exhausted = true;
      return false;
    }
    // The last cell ends the path, so arriving there with open cells unvisited is a failure, not a
    // place to go on from.
    if (at == kLast) return visited == open;
    if (!may_finish(at)) return false;
    for (int dir = 0; dir < 4; ++dir) {
      const int t = main_arr[static_cast<std::size_t>(at)][static_cast<std::size_t>(dir)];
      if (t == 0 || blocked[static_cast<std::size_t>(t)] || lit[static_cast<std::size_t>(t)]) continue;
      lit[static_cast<std::size_t>(t)] = true;
      // Directions count from 0 and buttons from 1, so direction 0 is stored as button 1.
      path.push_back(dir + 1);
      if (self(self, t, visited + 1)) return true;
      // The step is undone before the next direction is tried, so lit and path match the current
      // branch again.
      path.pop_back();
      lit[static_cast<std::size_t>(t)] = false;
      // Once the limit is hit, the callers stop too instead of trying their remaining directions.
      if (result.exhausted) return false;
    }
    return false;
  };
  // walk lights the cells it steps to but not the one it starts on, so cell 1 is lit here and
  // counted as the first visited.
  lit[1] = true;
  if (walk(walk, 1, 1)) result.buttons = path;
  return result;
}

}  // namespace corv
