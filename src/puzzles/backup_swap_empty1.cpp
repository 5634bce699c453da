/*
 * Moves tokens onto empty spots, where both are numbered pieces told apart by `pro`. click_fun
 * passes taps to the base's token_tap, which selects a token or, if the step is allowed, calls
 * back to start the glide. check_fun then swaps the two slots in `val`, judges the board and keeps
 * the token selected.
 */
#include "puzzles/backup_swap_empty1.h"

#include <algorithm>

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
  static const SlotTable t = {{}, {2, 3, 4}, {1, 3, 4}, {2, 1, 4}, {1, 2, 3}};
  return t;
}

}  // namespace

backup_swap_empty1::backup_swap_empty1() : BoardPuzzle(Lifecycle{}, table(), 4, std::vector<int>(20, 0)) {}

void backup_swap_empty1::setup() {
  int i = 1;
  for (Node* p : pieces()) {
    piece_collider(*p);
    Property& r = piece_property(*p);
    r.val = i;
    // token_tap reads this mark: 1 can be selected, 0 can only be moved onto.
    if (i <= kTokens) r.pro = 1;
    ++i;
  }
}

void backup_swap_empty1::click_fun() {
  Node* t = current_target;
  if (!t) return;
  if (t->name == "view") {
    if (mclip1 && !flipping()) view_flip(record(*mclip1).val, 0.2, 0.5);
    return;
  }
  token_tap(*t, kRefusedPause, [this](Node& token, Node& spot) { glide(token, spot, kSlide, "check_fun", kCheck); });
}

void backup_swap_empty1::check_fun() {
  EmptyCheck how;
  // Clears only the spot, so the next tap can send the same token on.
  how.token_stays = true;
  how.prefix = "ans...";
  how.log_skipped = true;
  empty_check(how);
}

void backup_swap_empty1::reset() {
  // reset_board ends the flips and `scale_Sequence`, but not this pulse, which token_tap starts.
  swap_Sequence.kill();
  reset_board("check_fun");
  // Left pending after a refused tap, it would open `move` in the middle of a later glide.
  cancel_invoke("move_enab_fun");
}

BoardModel backup_swap_empty1::model() const {
  BoardModel m;
  m.start = start_vals();
  m.moves = [t = main_arr](const BoardState& s) {
    std::vector<BoardMove> out;
    for (std::size_t tok = 0; tok < static_cast<std::size_t>(kTokens) && tok < s.size(); ++tok) {
      if (s[tok] < 1 || static_cast<std::size_t>(s[tok]) >= t.size()) continue;
      for (int b : t[static_cast<std::size_t>(s[tok])]) {
        // The search begins behind the tokens, so a slot held by the other token is no target.
        // From {1, 2, 3, 4}, "b1" can reach slots 3 and 4 but not 2.
        const auto spot = std::find(s.begin() + kTokens, s.end(), b);
        if (spot == s.end()) continue;
        BoardMove mv;
        // The token is tapped even if it is still selected; token_tap then just selects it again.
        mv.taps = {piece_name(static_cast<int>(tok) + 1), piece_name(static_cast<int>(spot - s.begin()) + 1)};
        mv.next = s;
        std::swap(mv.next[tok], mv.next[static_cast<std::size_t>(spot - s.begin())]);
        out.push_back(std::move(mv));
      }
    }
    return out;
  };
  m.solved = answer_goal();
  return m;
}

}  // namespace corv
