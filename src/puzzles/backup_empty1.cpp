/*
 * Slides a tapped piece into the hole, which is itself a numbered piece held in `mclip2` between
 * moves. click_fun puts the tapped piece in `mclip1` and, if its slot borders the hole's, starts a
 * glide. check_fun then lets the base's empty_check swap the two slots in `val` and judge the
 * board. A refused tap leaves the board as it was and opens `move` again after a pause.
 */
#include "puzzles/backup_empty1.h"

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kSlide = 0.4;
constexpr double kCheck = 0.5;
constexpr double kRefusedPause = 0.5;

const SlotTable& table() {
  static const SlotTable t = {{}, {2, 3}, {1, 3}, {1, 2}};
  return t;
}

}  // namespace

backup_empty1::backup_empty1() : BoardPuzzle(Lifecycle{}, table(), 3, {1, 7, 3, 4, 5, 6, 2, 0}) {}

// Compares with the list given to the constructor, so the two lists must stay identical.
bool backup_empty1::scene_configured() const { return ans_arr != std::vector<int>{1, 7, 3, 4, 5, 6, 2, 0}; }

std::vector<ConfigProblem> backup_empty1::config_problems() const {
  std::vector<ConfigProblem> out = BoardPuzzle::config_problems();
  // setup() looks up this piece by name and model() uses the number less one as an index, so it
  // must lie in 1 to `total_objects`.
  if (empty_val < 1 || empty_val > total_objects) out.push_back({"empty_val", "names no piece"});
  return out;
}

bool backup_empty1::accepts(Node& target) const { return target.get_component<Property>() != nullptr; }

void backup_empty1::setup() {
  attach_pieces();
  mclip2 = &node().require(piece_name(empty_val));
}

void backup_empty1::click_fun() {
  if (!current_target || !current_target->get_component<Property>()) return;
  Node* piece = tapped_piece(*current_target);
  if (!piece || !mclip2) return;
  lower(*piece);
  // A piece is still on its way to the hole; a second one must not replace it before the check.
  if (mclip1) return;
  move = false;
  play("clk_snd");
  mclip1 = piece;
  scale_Sequence = press_pulse(scene().tweens(), *piece, piece->local_scale, 1.4f, 0.2);
  current_target = nullptr;
  raise(*piece, *piece);
  if (may_move(record(*piece).val, record(*mclip2).val)) {
    glide(*piece, *mclip2, kSlide, "check_fun", kCheck);
    return;
  }
  wrong_feedback();
  mclip1 = nullptr;
  invoke("move_enab_fun", kRefusedPause);
}

void backup_empty1::check_fun() { empty_check({}); }

void backup_empty1::reset() {
  // Clears `mclip2` as well, and click_fun ignores taps while that is null, so the hole must be
  // looked up afterwards.
  reset_board("check_fun");
  mclip2 = &node().require(piece_name(empty_val));  // the hole stays known
}

BoardModel backup_empty1::model() const {
  BoardModel m;
  m.start = start_vals();
  const std::size_t hole = static_cast<std::size_t>(empty_val - 1);
  // One tap makes a move, since the hole is the fixed partner. With the hole at index 0 and slots
  // {1, 2, 3}, tapping "b2" gives {2, 1, 3}.
  m.moves = [t = main_arr, hole](const BoardState& s) {
    std::vector<BoardMove> out;
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (p == hole || s[p] < 1 || static_cast<std::size_t>(s[p]) >= t.size()) continue;
      const std::vector<int>& e = t[static_cast<std::size_t>(s[p])];
      if (std::find(e.begin(), e.end(), s[hole]) == e.end()) continue;
      BoardMove mv;
      mv.taps = {piece_name(static_cast<int>(p) + 1)};
      mv.next = s;
      std::swap(mv.next[p], mv.next[hole]);
      out.push_back(std::move(mv));
    }
    return out;
  };
  m.solved = answer_goal();
  return m;
}

}  // namespace corv
