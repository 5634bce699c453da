#pragma once
// The piece board that the swap, empty-slot and ring puzzles share.
//
// Pieces are the children "b1" ... "b" + N of the puzzle's object, each with a `Property` as its
// record: `val` is the slot the piece stands on now, and the record's position, scale and sort
// order (taken when the piece first became live) are its home. Slot s is the home of "b" + s, so an
// exchange swaps the `val` of two pieces, and the piece in a slot is found by its `val`.
//
// The neighbour table `main_arr`: entry k lists the slots that a piece selected on slot k may move
// to (one-sided); entry 0 is unused. A tap whose slot lies outside the table, or on an object with a
// `Property` that is not one of the pieces, is logged and ignored.
//
// Shared steps: the selection pulse, the exchange glide (both pieces to each other's places, the
// check scheduled after it), the neighbour flip of the "view" button (ignored while its flips run),
// finishing an exchange (`val` swap, orders back, selection cleared), and the reset on
// deactivation, which kills the pieces' tweens before putting them home. A check scheduled by an
// exchange that finds its selection gone (the view was closed in between) only gives taps back.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "puzzles/board_search.h"
#include "puzzles/puzzle.h"

namespace corv {

class Property;

// Entry k: the slots slot k may exchange with.
using SlotTable = std::vector<std::vector<int>>;

class BoardPuzzle : public Puzzle {
 public:
  int total_objects;
  std::vector<int> ans_arr;  // entry i - 1: the slot where piece i must end
  SlotTable main_arr;
  std::vector<int> temp_arr;  // the neighbour entry in use
  Sequence scale_Sequence;
  Sequence swap_Sequence;  // the pop of a moving token (token boards)
  Vec2 temp_pos1, temp_pos2;
  bool move_condition = true;  // the neighbour rule is enforced

  // The board for the search: its start, the player's moves and the goal (see board_search.h).
  virtual BoardModel model() const = 0;
  // Slots on the board (the state's "slots" list); the piece count unless the kind has more.
  virtual int slot_count() const { return total_objects; }
  // The scene changed the counts or answer the class gives itself (its own may be unsolvable by
  // design, the scene's must not be).
  virtual bool scene_configured() const { return false; }

  std::vector<ConfigProblem> config_problems() const override;
  // The pieces where they are (their slots, places, looks and drawing order) and the selection.
  void take_state(const Puzzle& running) override;

  // A ring turn (see `turn_step`) on the slots of a state (the search's model).
  static BoardState turned(const std::vector<int>& ring, const BoardState& vals);

 protected:
  BoardPuzzle(Lifecycle lifecycle, SlotTable table, int pieces, std::vector<int> answer);

  std::vector<Node*> pieces() const;  // b1 ... bN
  static Property& record(const Node& piece);
  // k when `node` is the board's piece "b" + k (1 <= k <= N), else 0.
  int piece_number(const Node& node) const;
  Node* piece_in_slot(int slot) const;
  // The table entry of a slot; nullptr (and a warning) when the slot lies outside the table.
  const std::vector<int>* entry(int slot) const;
  bool may_move(int from, int to) const;
  // The piece a tap reached, or nullptr (logged) when the target is no piece on the table.
  Node* tapped_piece(Node& target) const;

  // The tap check lets through objects with a Property and the "view" button.
  bool accepts(Node& target) const override;

  // Set-up: Property and collider on each piece, `val` = its number.
  void attach_pieces();
  // Selection: "clk_snd", `mclip1`, the pulse of `factor` from the scale it has now, raised.
  void select(Node& piece, float factor = 1.15f, double half = 0.5);
  // Stops the pulse and puts the selected piece back to its recorded scale.
  void end_pulse();
  // Both pieces glide to each other's places over `seconds` (z 0); `b` drawn over the rest;
  // `check` is scheduled after `check_delay`.
  void glide(Node& a, Node& b, double seconds, const char* check, double check_delay, Ease ease = Ease::OutQuad);
  // The end of an exchange: `val` swapped, both drawing orders back.
  void swap_slots(Node& a, Node& b);
  // The "view" button: the pieces in the neighbour slots of `from` turn half round and back.
  void view_flip(int from, double first, double second);
  bool flipping() const;

  // Drawing order of a selected or moving piece (over `over`'s recorded order), and back (the
  // masked board overrides both).
  virtual void raise(Node& piece, const Node& over);
  virtual void lower(Node& piece);

  // The two-tap exchange of the swap boards, as `click_fun`: a "view" tap flips the neighbours of
  // the selected piece; a first piece is selected; a second one on a slot of the selected slot's
  // entry exchanges with it (the check after `check`), any other refuses with the shake.
  struct SwapTiming {
    double glide = 0.2;
    double check = 0.3;
    double flip_first = 0.2;
    double flip_second = 0.5;
    bool view = true;               // the "view" button is on this board
    bool select_needs_entry = false;  // a piece whose slot has an empty entry cannot be selected
  };
  void swap_click(Node& target, const SwapTiming& timing);
  // The start of a check after an exchange: the `val` swap, orders back, selection cleared. False
  // when the selection is gone (the view was closed since): then only taps come back.
  bool finish_exchange();

  // The token boards' tap (`pro` 1: a token, 0: an empty spot), taken while `move` is true: a token
  // is selected (one selected before is let go); an empty spot next to the selected token takes it:
  // the token pops and `start` moves it there; a spot elsewhere is refused with the shake and taps
  // come back after `refused_pause` ("move_enab_fun"). The token stays selected either way.
  void token_tap(Node& target, double refused_pause, const std::function<void(Node& token, Node& spot)>& start);

  // The check after a piece moved onto an empty place (as `check_fun`): the pair's `val` swapped,
  // the empty piece's order back, and the one that moved let go unless `token_stays` (then the
  // empty place is). Logs `prefix` + the `val` text and "cnt..." (when skipped too, if
  // `log_skipped`); the solve path at N matches or after the skip, else taps come back.
  struct EmptyCheck {
    bool token_stays = false;
    const char* prefix = "";
    bool log_skipped = false;
  };
  void empty_check(const EmptyCheck& how);

  // Rings: element 0 unused, then s1 ... sk and s1 again; a turn moves the piece on each slot to
  // the next, one step per `count1` from 1 up to the list's length - 1. One step of a turn: the
  // first piece on ring[count1] that has not moved in this turn (`pro` 1) goes to the home of the
  // next slot over `seconds`; a slot without such a piece passes nothing on. `count1` advances.
  void turn_step(const std::vector<int>& ring, int& count1, double seconds);

  // Every piece home at its recorded place and scale, `val` = its number, orders back; the pulse
  // and flips stopped, `mclip1` / `mclip2` cleared, a pending check dropped, taps given back.
  void reset_board(const char* check);
  // The check of an exchange board solved with every piece on its answer slot: the exchange
  // finished, the `val` text and "cnt..." logged, the solve path at N matches or after the skip.
  void answer_check(const char* check);
  // The search's goal for such boards: piece i on ans_arr[i - 1], for every piece.
  std::function<bool(const BoardState&)> answer_goal() const;
  // "v1,v2,...," and the pieces i with `val` == ans_arr[i - 1].
  std::string vals_text() const;
  int count_at_answer() const;
  void log_count(const std::string& text, int count) const;

  void add_state(Json& j) const override;

  // Moves of an exchange board: a piece on slot a with a piece on any slot of entry a.
  static std::vector<BoardMove> exchange_moves(const SlotTable& table, const BoardState& vals);
  // Estimate of the exchanges that bring each piece to its slot in `target`: the pieces' steps over
  // the table. Twice a lower bound (an exchange moves two pieces a step each), so the search heads
  // for a short solution quickly rather than proving the shortest.
  static std::function<int(const BoardState&)> exchange_estimate(const SlotTable& table, std::vector<int> target);
  BoardState start_vals() const;

 private:
  std::vector<Sequence> flips_;
};

std::string piece_name(int k);

}  // namespace corv
