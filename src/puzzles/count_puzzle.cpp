/*
 * Swaps any two of the nine tiles and adds up the two middle lines after each exchange. Set-up
 * gives the tiles their records and, with `shuffle`, deals new places; then a first tap selects,
 * and a second on another tile starts the glide and schedules check_fun, which takes the solve
 * path or hands taps back. `mclip1`, `mclip2` and `move` carry the exchange between these calls.
 * The sums are read from the tiles' local positions, not from `val`, so they hold only once the
 * tiles have stopped gliding.
 */
#include "puzzles/count_puzzle.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kSwap = 0.2;
// Longer than kSwap, so the tiles have landed when check_fun adds up their positions.
constexpr double kCheck = 0.3;
constexpr int kRaise = 5;
// The selected tile is lit as well as pulsing, so that it shows among nine alike.
constexpr Color kSelectedTint{1.0f, 0.78f, 0.4f, 1.0f};

// A tolerance instead of == 0, as a glide may end a hair off the axis.
bool on_axis(float v) { return std::abs(v) < 1e-3f; }

int face(const Node& tile) {
  const auto* p = tile.get_component<Property>();
  return p ? p->pro : 0;
}

Puzzle::Lifecycle count_lifecycle() {
  Puzzle::Lifecycle l;
  l.skip_button = false;
  return l;
}

}  // namespace

count_puzzle::count_puzzle() : Puzzle(count_lifecycle()) {
  Skip = false;
  seen_val = 0;
}

std::vector<ConfigProblem> count_puzzle::config_problems() const {
  std::vector<ConfigProblem> out;
  for (const std::string& name : missing_pieces(node(), total_objects)) out.push_back({"", "no tile \"" + name + "\""});
  // The search below indexes v[0] to v[8], so it needs all nine tiles.
  if (!out.empty()) return out;
  const std::vector<Node*> tiles = numbered_pieces(node(), total_objects);
  int row = 0, col = 0;
  for (const Node* t : tiles) {
    row += on_axis(t->local_position.y) ? 1 : 0;
    col += on_axis(t->local_position.x) ? 1 : 0;
  }
  if (row != 3 || col != 3)
    out.push_back({"", "the tiles must lie in a 3 x 3 grid whose middle row has y 0 and middle column x 0"});
  // Some placement must give both sums: a centre c, two more in the row, two more in the column.
  std::vector<int> v;
  for (const Node* t : tiles) v.push_back(face(*t));
  bool reachable = false;
  for (std::size_t c = 0; c < 9 && !reachable; ++c)
    for (std::size_t a = 0; a < 9 && !reachable; ++a)
      for (std::size_t b = a + 1; b < 9 && !reachable; ++b)
        for (std::size_t d = 0; d < 9 && !reachable; ++d)
          for (std::size_t e = d + 1; e < 9 && !reachable; ++e) {
            // With faces 1 to 9 in order, the search stops at centre 1, row pair 2 and 8, column
            // pair 3 and 7: 1 + 2 + 8 and 1 + 3 + 7 are both 11. The five indices must differ,
            // since one tile cannot fill two places.
            const std::size_t all[] = {c, a, b, d, e};
            bool distinct = true;
            for (int i = 0; i < 5; ++i)
              for (int k = i + 1; k < 5; ++k) distinct = distinct && all[i] != all[k];
            reachable = distinct && v[c] + v[a] + v[b] == kSum && v[c] + v[d] + v[e] == kSum;
          }
  if (!reachable) out.push_back({"", "no placement of the tiles' face values (Property pro) gives 11 in both lines"});
  return out;
}

void count_puzzle::setup() {
  int i = 1;
  for (Node* t : numbered_pieces(node(), total_objects)) {
    piece_collider(*t);
    piece_property(*t).val = i++;
  }
  if (shuffle) deal();
}

// The centre tile lies on both axes and counts twice: centre 3 with 2 and 6 beside it and 1 and 7
// above and below gives {11, 11}.
std::pair<int, int> count_puzzle::sums() const {
  int row = 0, col = 0;
  for (const Node* t : numbered_pieces(node(), total_objects)) {
    if (on_axis(t->local_position.y)) row += face(*t);
    if (on_axis(t->local_position.x)) col += face(*t);
  }
  return {row, col};
}

// Shuffles the places while `val` and the faces stay with their tiles. Without app services the
// scene's layout is kept. A deal that already gives 11 in both lines is dealt again, within 20
// attempts.
void count_puzzle::deal() {
  AppServices* app = scene().services().app;
  if (!app) return;
  const std::vector<Node*> tiles = numbered_pieces(node(), total_objects);
  std::vector<Vec3> places;
  for (const Node* t : tiles) places.push_back(t->local_position);
  for (int attempt = 0; attempt < 20; ++attempt) {
    for (int k = total_objects - 1; k > 0; --k)
      std::swap(places[static_cast<std::size_t>(k)], places[static_cast<std::size_t>(app->random_range(0, k + 1))]);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      tiles[k]->local_position = places[k];
      piece_property(*tiles[k]).position = places[k];  // the dealt place is the start position
    }
    if (sums() != std::pair{kSum, kSum}) return;
  }
}

void count_puzzle::click_fun() {
  scene().log().debug("hitttt");
  Node* t = current_target;
  if (!t || t->parent() != &node() || !t->get_component<Property>()) return;
  TweenManager& tweens = scene().tweens();
  if (!mclip1) {
    play("clk_snd");
    mclip1 = t;
    const Property& p = *t->get_component<Property>();
    scale_Sequence = selection_pulse(tweens, *t, p.scale);
    t->sort_order = p.sort_order + kRaise;
    tint_before_ = t->color;
    t->color = kSelectedTint;
    mark_selected(*t, true);
    return;
  }
  // Tapping the selected tile again does not let it go; it stays selected.
  if (t == mclip1) return;
  mclip2 = t;
  const Property& first = *mclip1->get_component<Property>();
  // The pulse stops before the recorded scale goes back, or its next step would overwrite that
  // scale.
  scale_Sequence.kill();
  mclip1->color = tint_before_;
  mark_selected(*mclip1, false);
  mclip1->local_scale = first.scale;
  play("move_btn_snd");
  move = false;
  const Vec3 a = mclip1->local_position, b = mclip2->local_position;
  tweens.local_move(*mclip1, {b.x, b.y, 0}, kSwap);
  tweens.local_move(*mclip2, {a.x, a.y, 0}, kSwap);
  mclip2->sort_order = first.sort_order + kRaise;
  invoke("check_fun", kCheck);
}

void count_puzzle::check_fun() {
  if (!check_may_run("check_fun")) return;
  if (!mclip1 || !mclip2) {  // the view was closed and opened again since the swap
    move = true;
    return;
  }
  Property& p1 = *mclip1->get_component<Property>();
  Property& p2 = *mclip2->get_component<Property>();
  std::swap(p1.val, p2.val);
  restore_sort_order(*mclip1, p1);
  restore_sort_order(*mclip2, p2);
  mclip1 = mclip2 = nullptr;
  const auto [row, col] = sums();
  scene().log().debug("cnt..." + std::to_string(row) + "..." + std::to_string(col));
  if (row == kSum && col == kSum) {
    solve_path();
    return;
  }
  move = true;
}

void count_puzzle::reset() {
  scale_Sequence.kill();
  // With `mclip2` set, click_fun has already given back the tint and the mark; only a lone
  // selection still wears them.
  if (mclip1 && !mclip2) {
    mclip1->color = tint_before_;
    mark_selected(*mclip1, false);
  }
  int i = 1;
  for (Node* t : numbered_pieces(node(), total_objects)) {
    Property& p = piece_property(*t);
    restore_piece(*t, p);
    restore_sort_order(*t, p);
    p.val = i++;
  }
  mclip1 = mclip2 = nullptr;
}

void count_puzzle::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* board = dynamic_cast<const count_puzzle*>(&running);
  if (!board) return;
  const std::vector<Node*> mine = numbered_pieces(node(), total_objects);
  const std::vector<Node*> theirs = numbered_pieces(board->node(), total_objects);
  for (std::size_t i = 0; i < mine.size(); ++i) take_piece(scene().tweens(), *mine[i], *theirs[i]);
  // The selection is looked up in this board's own tree, since the running board's pointers refer
  // to its nodes.
  mclip1 = same_place(node().root(), board->mclip1);
  mclip2 = same_place(node().root(), board->mclip2);
  tint_before_ = board->tint_before_;
}

void count_puzzle::add_state(Json& j) const {
  // Face values in reading order of the board: top row first, left to right.
  std::vector<Node*> tiles = numbered_pieces(node(), total_objects);
  // Tiles whose y differs by no more than 0.001 count as one row and are ordered by x.
  std::sort(tiles.begin(), tiles.end(), [](const Node* a, const Node* b) {
    const Vec3 p = a->local_position, q = b->local_position;
    return std::abs(p.y - q.y) > 1e-3f ? p.y > q.y : p.x < q.x;
  });
  Json values = Json::array();
  for (const Node* t : tiles) values.push_back(face(*t));
  j["values"] = values;
  const auto [row, col] = sums();
  j["entry"] = std::to_string(row) + "," + std::to_string(col) + ",";
}

}  // namespace corv
