/*
 * Plays a swap board whose pieces are masked views of one shared picture. setup() gives the pieces
 * their scrambled slots in `val` and schedules pos_fun, which moves the nodes to match. Taps then
 * go through the base's swap_click, and a started exchange ends in check_fun, where the base's
 * answer_check commits and judges it. The base calls raise() and lower() along the way, and here
 * they shift the mask and the picture together from the resting layer kept in `pos`.
 */
#include "puzzles/Swap_Puzzle_No_crop.h"

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_mask.h"
#include "platform/widgets/sprite_renderer.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr int kRaised = 100;
constexpr double kScramble = 0.01;

// Slots run row by row, four to a row, and an entry lists the slots left, right, above and below:
// slot 6 touches 2, 5, 7 and 10.
const SlotTable& table() {
  static const SlotTable t = {{},         {2, 5},     {1, 3, 6},     {2, 4, 7},  {3, 8},     {1, 6, 9},  {2, 5, 7, 10},
                              {3, 6, 8, 11}, {4, 7, 12}, {5, 10}, {6, 9, 11}, {7, 10, 12}, {8, 11}};
  return t;
}

}  // namespace

Swap_Puzzle_No_crop::Swap_Puzzle_No_crop()
    : BoardPuzzle(Lifecycle{}, table(), 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {}

std::vector<ConfigProblem> Swap_Puzzle_No_crop::config_problems() const {
  std::vector<ConfigProblem> out = BoardPuzzle::config_problems();
  if (!out.empty()) return out;
  for (const Node* p : pieces()) {
    if (!p->find_child("bg")) out.push_back({"", "piece \"" + p->name + "\" has no picture layer \"bg\""});
    if (!p->get_component<SpriteMask>()) out.push_back({"", "piece \"" + p->name + "\" has no sprite mask"});
  }
  if (!swap_image) out.push_back({"swap_image", "no picture"});
  return out;
}

void Swap_Puzzle_No_crop::setup() {
  int i = 1;
  for (Node* p : pieces()) {
    piece_collider(*p);
    Property& r = piece_property(*p);
    r.val = change_arr[static_cast<std::size_t>(i - 1)];
    Node& bg = p->require("bg");
    if (auto* sprite = bg.get_component<SpriteRenderer>()) sprite->sprite = swap_image;
    // The resting layer, from which raise() and lower() work; it has to be read before any piece
    // is raised.
    r.pos = p->get_component<SpriteMask>()->front_sort;
    ++i;
  }
  invoke("pos_fun", kScramble);  // once the pieces' records have their homes
}

// The place of slot s is the recorded home of piece s. Piece 1 has slot 11 and so goes to the home
// of "b11". Homes come from the records, not from the nodes, since earlier rounds of the loop have
// already moved some nodes.
void Swap_Puzzle_No_crop::pos_fun() {
  const std::vector<Node*> ps = pieces();
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Vec3 home = record(*ps[static_cast<std::size_t>(change_arr[i] - 1)]).position;
    scene().log().debug(std::to_string(i + 1) + "..." + std::to_string(record(*ps[i]).position.x) + "," +
                        std::to_string(record(*ps[i]).position.y));
    ps[i]->local_position = home;
  }
}

void Swap_Puzzle_No_crop::skip_visible() {
  if (node().active_in_hierarchy()) skip_node().set_active(true);
}

// The picture's order equals the mask's front and lies one above its back. The three must change
// together: a front of 110 gives a picture at 110 and a back of 109.
void Swap_Puzzle_No_crop::layer(Node& piece, int front) const {
  auto* mask = piece.get_component<SpriteMask>();
  mask->front_sort = front;
  piece.require("bg").sort_order = front;
  mask->back_sort = front - 1;
}

// Starts from the piece's own resting layer and ignores the other piece, so raising twice has the
// same effect as raising once.
void Swap_Puzzle_No_crop::raise(Node& piece, const Node&) { layer(piece, record(piece).pos + kRaised); }

void Swap_Puzzle_No_crop::lower(Node& piece) { layer(piece, record(piece).pos); }

void Swap_Puzzle_No_crop::click_fun() {
  if (!current_target) return;
  SwapTiming t;
  // Makes swap_click ignore taps on a "view" button.
  t.view = false;
  swap_click(*current_target, t);
}

void Swap_Puzzle_No_crop::check_fun() { answer_check("check_fun"); }

void Swap_Puzzle_No_crop::reset() {
  // The arrangement stays; an exchange still gliding lands now, so board and `val` agree.
  end_pulse();
  // A full pair with `move` closed means that an exchange is under way and its check has not run.
  // glide() stored the start of mclip1 in `temp_pos1` and that of mclip2 in `temp_pos2`, so each
  // piece lands on the other's start.
  if (mclip1 && mclip2 && !move) {
    TweenManager& tweens = scene().tweens();
    tweens.kill(*mclip1);
    tweens.kill(*mclip2);
    mclip1->local_position = {temp_pos2.x, temp_pos2.y, 0};
    mclip2->local_position = {temp_pos1.x, temp_pos1.y, 0};
    swap_slots(*mclip1, *mclip2);
    // The exchange is already written to `val`, so the pending check has nothing left to commit.
    cancel_invoke("check_fun");
    move = true;
  }
  if (mclip1) lower(*mclip1);
  if (mclip2) lower(*mclip2);
  mclip1 = mclip2 = nullptr;
}

void Swap_Puzzle_No_crop::take_state(const Puzzle& running) {
  BoardPuzzle::take_state(running);
  const auto* board = dynamic_cast<const Swap_Puzzle_No_crop*>(&running);
  if (!board) return;
  const std::vector<Node*> mine = pieces(), theirs = board->pieces();
  for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
    if (const auto* mask = theirs[i]->get_component<SpriteMask>()) layer(*mine[i], mask->front_sort);
}

BoardModel Swap_Puzzle_No_crop::model() const {
  BoardModel m;
  // The search starts from the scramble, not from start_vals(), which would put each piece at
  // home.
  m.start.assign(change_arr.begin(), change_arr.end());
  m.moves = [t = main_arr](const BoardState& s) { return exchange_moves(t, s); };
  m.solved = answer_goal();
  m.estimate = exchange_estimate(main_arr, ans_arr);
  return m;
}

}  // namespace corv
