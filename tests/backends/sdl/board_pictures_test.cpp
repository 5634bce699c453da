// What a solved board shows. Each board of the built-in game and of the starter game is brought to
// its goal by play (the board search's taps, or the lock's wheels turned to its clue), and what is
// drawn at that moment is held against the clue: a board cut from a picture draws, piece by piece, the
// part of the clue picture under it (rasterised and compared pixel by pixel); a board set after a
// sketch draws the sketch's sprites or colours in the same places; a board set after words draws
// them. On the exchange grids, every pair of pieces drawn side by side trades places and no other pair
// does, as their captions promise.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/starter_game.h"
#include "backends/sdl/sdl_raster_worker.h"
#include "binary_run.h"
#include "../../puzzles/board_solutions.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/shapes.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"
#include "sprite_paint.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

Rect bounds(const Rect& a, const Rect& b) {
  if (a.w <= 0) return b;
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// Mean difference of colour over the pixels `mine` covers whole.
double difference_where_drawn(Canvas& mine, Canvas& reference) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < mine.h; ++y)
    for (int x = 0; x < mine.w; ++x) {
      const float* a = mine.at(x, y);
      if (a[3] < 0.99f) continue;
      const float* b = reference.at(x, y);
      for (int k = 0; k < 3; ++k) sum += std::abs(a[k] - b[k]);
      ++n;
    }
  return n ? sum / (3.0 * n) : 1.0;
}

std::vector<Node*> pieces_of(Node& board) {
  std::vector<Node*> out;
  for (int k = 1; Node* p = board.find("b" + std::to_string(k)); ++k) out.push_back(p);
  return out;
}

// How a board's picture is judged.
enum class Reference {
  picture,  // `reference` is a sprite of the whole picture: each piece draws the part of it under its place
  sketch,   // `reference` holds sprites: the board draws the same sprites in the same places (scaled)
  colours,  // `reference` holds coloured marks: the board's pieces are tinted alike in the same places
  letters,  // `reference` is a text: the pieces' letters read row by row spell it
  digits,   // `reference` holds texts: their digits are the digits drawn on the board, row by row
  marks,    // `reference` holds faint marks in the pieces' art: a piece of that art stands on each
  fifteens,  // `reference` is the lid's words: every row and column of the drawn numbers adds up to fifteen
};

struct Case {
  int view;
  Reference kind;
  const char* reference;  // path under the zoom container
};

// Every piece board of the built-in game, and what its clue is.
const Case kBuiltin[] = {
    {21, Reference::picture, "zoom21/picture"},  // the torn picture
    {43, Reference::picture, "zoom43/sketch"},   // the belfry mosaic and the mason's sketch
    {42, Reference::sketch, "zoom42/lid"},       // the sliding box and its lid
    {44, Reference::sketch, "zoom45"},           // the perch board and the perch card
    {60, Reference::sketch, "zoom66/sketch"},    // the leaded window and the keeper's sketch: panes and marks
    {63, Reference::letters, "zoom63/seal/name"},  // the letter tiles and the keeper's seal
    {62, Reference::colours, "zoom62/board/sockets"},  // the jewel case: each gem on a rim of its colour
    {41, Reference::fifteens, "zoom41/caption"},       // the number box
    {64, Reference::digits, "zoom65/slate"},           // the numbering engine and the chalk note
    {61, Reference::marks, "zoom61/board"},            // the roost board's perches carved with a crow
};

// Plays the board's solution and stops on the frame its check marks the view solved, the pieces
// still where the last move put them.
void play_to_goal(PuzzleFixture& g, int view, Node& board, const BoardPuzzle& puzzle) {
  const std::vector<BoardMove> moves = solve(puzzle);
  ASSERT_FALSE(moves.empty());
  play_moves(g, board, {moves.begin(), moves.end() - 1}, 1.2);
  for (const std::string& t : moves.back().taps) g.tap(board.require(t));
  for (int f = 0; f < 180 && !g.solved(view); ++f) g.frames();
  ASSERT_TRUE(g.solved(view)) << "the last move solves the board";
}

void expect_picture(PuzzleFixture& g, Node& board, Node& reference, Rasters& rasters) {
  const DrawList& list = g.scene().build_draw_list();
  Rect area, ref_area;
  for (const DrawItem& item : list.items) {
    if (item.kind != DrawItem::Kind::sprite) continue;
    if (under(item.node, board) && item.node->name != "bg") area = bounds(area, world_rect(item));
    if (item.node == &reference) ref_area = world_rect(item);
  }
  for (const DrawItem& item : list.items)  // a masked piece draws its picture through its window only
    if (item.kind == DrawItem::Kind::sprite && under(item.node, board) && item.clip) area = bounds(area, *item.clip);
  ASSERT_GT(area.w, 0);
  ASSERT_GT(ref_area.w, 0) << "the clue picture is drawn beside the board";
  const int w = 120, h = static_cast<int>(std::lround(w * area.h / area.w));
  // The clue picture stretched over the board's area.
  const float sx = area.w / ref_area.w, sy = area.h / ref_area.h;
  DrawList stretched = list;
  for (DrawItem& item : stretched.items) {
    item.transform = Affine2{sx, 0, 0, sy, area.x - ref_area.x * sx, area.y - ref_area.y * sy} * item.transform;
    item.clip.reset();
  }
  Canvas clue = paint(stretched, reference, area, w, h, rasters);
  for (Node* piece : pieces_of(board)) {
    Canvas drawn = paint(list, *piece, area, w, h, rasters);
    const double d = difference_where_drawn(drawn, clue);
    EXPECT_LT(d, 0.06) << piece->name << " does not draw the part of the clue picture under its place";
  }
}

// Each sprite of the sketch, placed within the sketch's bounds, meets a sprite of the board placed
// alike within the board's bounds: the same art in the same tint.
void expect_sketch(Node& board, Node& reference, bool colours_only) {
  struct Mark {
    std::string image;  // empty for a coloured square
    Color color;
    Vec2 at;
  };
  auto marks = [](Node& top, auto&& drawn_by) {
    std::vector<Mark> out;
    auto walk = [&](auto& self, Node& n) -> void {
      const Vec2 at{n.world_position().x, n.world_position().y};
      if (const auto* s = n.get_component<SpriteRenderer>(); s && drawn_by(n)) out.push_back({s->sprite.path(), s->color, at});
      else if (const auto* r = n.get_component<RectShape>(); r && drawn_by(n)) out.push_back({"", r->fill, at});
      for (const auto& c : n.children()) self(self, *c);
    };
    walk(walk, top);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Mark& m : out) x0 = std::min(x0, m.at.x), y0 = std::min(y0, m.at.y), x1 = std::max(x1, m.at.x), y1 = std::max(y1, m.at.y);
    for (Mark& m : out) m.at = {(m.at.x - x0) / std::max(1.0f, x1 - x0), (m.at.y - y0) / std::max(1.0f, y1 - y0)};
    return out;
  };
  const auto pieces = pieces_of(board);
  const auto on_board = marks(board, [&](Node& n) { return std::find(pieces.begin(), pieces.end(), &n) != pieces.end(); });
  // The sketch's sprites of the pieces' art (not its paper or frame), or its coloured marks (not its backing).
  std::set<std::string> art;
  for (const Mark& m : on_board) art.insert(m.image);
  auto sketch = marks(reference, [&](Node& n) {
    if (colours_only) return &n != &reference;
    const auto* s = n.get_component<SpriteRenderer>();
    return s && art.count(s->sprite.path()) > 0;
  });
  ASSERT_EQ(sketch.size(), on_board.size()) << "the sketch shows every piece";
  for (const Mark& s : sketch) {
    const Mark* nearest = nullptr;
    float best = 1e9f;
    for (const Mark& b : on_board) {
      const float d = std::hypot(b.at.x - s.at.x, b.at.y - s.at.y);
      if (d < best) best = d, nearest = &b;
    }
    ASSERT_NE(nearest, nullptr);
    EXPECT_LT(best, 0.2f) << s.image << ": no piece stands where the sketch has it";
    if (!colours_only) {
      EXPECT_EQ(nearest->image, s.image) << "at " << s.at.x << "," << s.at.y << " of the sketch";
    }
    EXPECT_EQ(nearest->color, s.color) << s.image << " at " << s.at.x << "," << s.at.y << " of the sketch";
  }
}

// The texts drawn on the pieces, read row by row from the top, left to right, spell the reference's text.
struct Drawn {
  Vec2 at;
  std::string text;
};

// The texts drawn on the board, row by row from the top, left to right.
std::vector<Drawn> texts_read(PuzzleFixture& g, Node& board) {
  std::vector<Drawn> drawn;
  for (const DrawItem& item : g.scene().build_draw_list().items)
    if (item.kind == DrawItem::Kind::text && under(item.node, board) && !item.text.empty())
      drawn.push_back({item.transform.apply({0, 0}), item.text});
  std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    return std::abs(a.at.y - b.at.y) > 1.0f ? a.at.y > b.at.y : a.at.x < b.at.x;
  });
  return drawn;
}

void expect_letters(PuzzleFixture& g, Node& board, Node& reference) {
  std::string read;
  for (const Drawn& d : texts_read(g, board)) read += d.text;
  std::string expected = reference.get_component<TextLabel>()->text;
  std::erase(expected, ' ');
  EXPECT_EQ(read, expected) << "the board, read row by row";
}

void expect_digits(PuzzleFixture& g, Node& board, Node& reference) {
  auto digits_of = [](const std::string& text) {
    std::string out;
    for (char ch : text)
      if (std::isdigit(static_cast<unsigned char>(ch))) out += ch;
    return out;
  };
  std::string read, expected;
  for (const Drawn& d : texts_read(g, board)) read += digits_of(d.text);
  auto walk = [&](auto& self, Node& n) -> void {
    if (const auto* t = n.get_component<TextLabel>()) expected += digits_of(t->text);
    for (const auto& c : n.children()) self(self, *c);
  };
  walk(walk, reference);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(read, expected) << "the board's numbers, read row by row";
}

void expect_marks(PuzzleFixture& g, Node& board, Node& reference) {
  const auto pieces = pieces_of(board);
  const Node* trail = g.global().Prefab_Move_effect;  // its copies follow a moving token for a moment
  std::vector<std::pair<std::string, Vec2>> tokens, marks;
  for (Node* p : pieces)
    if (const auto* s = p->get_component<SpriteRenderer>()) tokens.push_back({s->sprite.path(), {p->world_position().x, p->world_position().y}});
  for (const auto& child : reference.children())
    if (const auto* s = child->get_component<SpriteRenderer>();
        s && std::find(pieces.begin(), pieces.end(), child.get()) == pieces.end() &&
        !(trail && child->name == trail->name) &&
        std::any_of(tokens.begin(), tokens.end(), [&](const auto& t) { return t.first == s->sprite.path(); }))
      marks.push_back({s->sprite.path(), {child->world_position().x, child->world_position().y}});
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.size(), tokens.size()) << "a mark for each token";
  for (const auto& [art, at] : marks)
    EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(), [&](const auto& t) {
      return t.first == art && std::hypot(t.second.x - at.x, t.second.y - at.y) < 30.0f;
    })) << "no " << art << " stands on the mark at " << at.x << "," << at.y;
}

void expect_fifteens(PuzzleFixture& g, Node& board, Node& reference) {
  ASSERT_NE(reference.get_component<TextLabel>()->text.find("fifteen"), std::string::npos);
  const std::vector<Drawn> read = texts_read(g, board);
  ASSERT_EQ(read.size(), 9u);
  int rows[3] = {}, columns[3] = {};
  for (std::size_t i = 0; i < 9; ++i) {
    rows[i / 3] += std::stoi(read[i].text);
    columns[i % 3] += std::stoi(read[i].text);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[k], 15) << "row " << k + 1 << " as drawn";
    EXPECT_EQ(columns[k], 15) << "column " << k + 1 << " as drawn";
  }
}

// The pairs of slots whose homes are one grid step apart, and the pairs that the table lets trade
// (from either side).
void expect_side_by_side_trade(const BoardPuzzle& puzzle, Node& board) {
  std::map<int, Vec2> home;
  float step = 1e9f;
  for (Node* p : pieces_of(board)) home[std::stoi(p->name.substr(1))] = {p->get_component<Property>()->position.x,
                                                                       p->get_component<Property>()->position.y};
  for (const auto& [a, pa] : home)
    for (const auto& [b, pb] : home)
      if (a != b) step = std::min(step, std::hypot(pa.x - pb.x, pa.y - pb.y));
  std::set<std::pair<int, int>> beside, trade;
  for (const auto& [a, pa] : home)
    for (const auto& [b, pb] : home)
      if (a < b && std::abs(std::hypot(pa.x - pb.x, pa.y - pb.y) - step) < 1.0f &&
          (std::abs(pa.x - pb.x) < 1.0f || std::abs(pa.y - pb.y) < 1.0f))
        beside.insert({a, b});
  for (int a = 1; a <= puzzle.total_objects; ++a)
    for (int b : puzzle.main_arr[static_cast<std::size_t>(a)])
      if (b >= 1 && b <= puzzle.total_objects && a != b) trade.insert({std::min(a, b), std::max(a, b)});
  EXPECT_EQ(beside, trade) << "the slots drawn side by side are the slots that trade";
}

bool exchange_grid(const BoardPuzzle& p) {
  return p.class_name() == "backup_Swap_Puzzle1" || p.class_name() == "Swap_Puzzle_No_crop" ||
         p.class_name() == "Count_Equal_Swap";
}

TEST(BoardPictures, EveryBoardOfTheBuiltInGameIsJudged) {
  std::set<int> found;
  PuzzleFixture g{"../../scene"};
  g.start();
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components())
      if (dynamic_cast<const BoardPuzzle*>(c.get()) && n.parent()) found.insert(std::stoi(n.parent()->name.substr(4)));
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, *g.global().zoom_container);
  std::set<int> listed;
  for (const Case& c : kBuiltin) listed.insert(c.view);
  EXPECT_EQ(found, listed);
}

// One case a test, so that the boards run side by side.
struct SolvedBoard : ::testing::TestWithParam<Case> {};

TEST_P(SolvedBoard, DrawsItsClue) {
  const Case& c = GetParam();
  Rasters rasters(std::string(CORV_TEST_DATA) + "/../../scene");
  PuzzleFixture g{"../../scene"};
  g.start();
  g.play_and_open(c.view);
  Node& board = g.view(c.view).require("board");
  const auto* puzzle = dynamic_cast<const BoardPuzzle*>(board.components().front().get());
  ASSERT_NE(puzzle, nullptr);
  if (exchange_grid(*puzzle)) expect_side_by_side_trade(*puzzle, board);
  play_to_goal(g, c.view, board, *puzzle);
  Node& reference = g.global().zoom_container->require(c.reference);
  if (c.kind == Reference::picture) expect_picture(g, board, reference, rasters);
  else if (c.kind == Reference::letters) expect_letters(g, board, reference);
  else if (c.kind == Reference::fifteens) expect_fifteens(g, board, reference);
  else if (c.kind == Reference::digits) expect_digits(g, board, reference);
  else if (c.kind == Reference::marks) expect_marks(g, board, reference);
  else expect_sketch(board, reference, c.kind == Reference::colours);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, SolvedBoard, ::testing::ValuesIn(kBuiltin),
                         [](const ::testing::TestParamInfo<Case>& param) { return "view" + std::to_string(param.param.view); });

// The starter game has no piece board: its one puzzle is the lock whose code is written on the wall.
// Turned until its wheels show the wall's digits, it opens.
TEST(BoardPictures, TheStarterLockOpensWhenItShowsTheCodeOnTheWall) {
  ScratchFolder scratch{"corv-starter-picture"};
  const std::string dir = (scratch.path() / "game").string();
  std::string error;
  ASSERT_TRUE(write_starter_game(dir, error)) << error;
  PuzzleFixture g{""};
  g.content_dir = dir;
  g.start();
  std::string clue = g.at("Bg1/clue").get_component<TextLabel>()->text;
  std::erase(clue, ' ');
  g.tap(g.at("Title/Play_Page/Play"));
  g.frames();
  g.tap(g.at("Title/inst/Start"));
  g.frames();
  g.tap(g.at("Bg1/zoom1"));
  g.seconds(0.3);
  Node& lock = g.view(1).require("lock");
  ASSERT_EQ(static_cast<std::size_t>(std::ranges::count_if(lock.children(), [](const auto& c) {
              return c->name.front() == 'd';
            })),
            clue.size());
  for (std::size_t i = 0; i < clue.size() && !g.solved(1); ++i) {
    Node& wheel = lock.require("d" + std::to_string(i + 1));
    auto shown = [&] {
      for (const auto& face : wheel.children())
        if (face->active_self()) return face->get_component<TextLabel>()->text;
      return std::string();
    };
    for (int turns = 0; turns < 10 && shown() != std::string(1, clue[i]); ++turns) {
      g.tap(wheel);
      g.seconds(0.3);
    }
    EXPECT_EQ(shown(), std::string(1, clue[i])) << "wheel " << i + 1 << " shows every digit of the wall";
  }
  g.seconds(1.0);
  EXPECT_TRUE(g.solved(1)) << "the wheels showing the wall's code open the lock";
}

}  // namespace
}  // namespace corv::testing
