// The swap boards on the shared piece board: exchanges and refusals by the one-sided neighbour
// table, the "view" flips, taps outside the table, the solver's solutions, the skip and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "board_solutions.h"
#include "platform/scene/collision.h"
#include "platform/scene/property.h"
#include "platform/widgets/selection_marks.h"
#include "platform/widgets/sprite_mask.h"
#include "platform/widgets/sprite_renderer.h"
#include "puzzles/Count_Equal_Swap.h"
#include "puzzles/Swap_Puzzle_No_crop.h"
#include "puzzles/backup_Swap_Puzzle1.h"

namespace corv::testing {
namespace {

// Plays three kinds of exchange board through the pointer and checks where the pieces end up, how
// they are drawn and what is logged. An exchange takes two taps: the first selects a piece, the
// second names its partner, and the glide that follows has to finish before the next tap counts.
// For that reason the tests wait about 0.35 s after each exchange. Each fixture opens view 1 in
// its setup, so a test that needs another view closes that one first. Solutions come from the
// board search and are played as ordinary taps.
struct SwapTest : ::testing::Test {
  PuzzleFixture g{"boards_swap"};
  void SetUp() override {
    g.start();
    g.open(1);
  }
  backup_Swap_Puzzle1& board(int n = 1) { return g.puzzle<backup_Swap_Puzzle1>(n, "board"); }
  Node& piece(int i, int n = 1) { return g.view(n).require("board/b" + std::to_string(i)); }
  // The slot the piece is on now, which equals its own number at the start and changes with each
  // exchange.
  int val(int i, int n = 1) { return piece(i, n).get_component<Property>()->val; }
  Json slots() { return board().state()["slots"]; }
};

TEST_F(SwapTest, TheSolversMovesSolveTheTwelvePieceBoard) {
  const std::vector<BoardMove> moves = solve(board());
  ASSERT_FALSE(moves.empty());
  play_moves(g, g.view(1).require("board"), moves, 0.35);
  EXPECT_TRUE(g.solved(1));
  EXPECT_TRUE(g.log().contains("cnt...12"));
  // ans_arr is indexed from 0 while pieces count from 1, so piece i is compared with entry i - 1.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(val(i), board().ans_arr[static_cast<std::size_t>(i - 1)]) << i;
  g.seconds(0.4);
  EXPECT_FALSE(g.view(1).active_self()) << "the solved view closes";
}

TEST_F(SwapTest, AnExchangeFollowsTheSelectedSlotsEntryOnly) {
  // Entry 7 lists slot 1, entry 1 does not list slot 7.
  g.tap(piece(1));
  EXPECT_EQ(board().mclip1, &piece(1));
  EXPECT_EQ(piece(1).sort_order, 6) << "the selected piece is raised";
  g.tap(piece(7));
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  EXPECT_EQ(board().mclip1, nullptr);
  EXPECT_TRUE(board().move) << "a refused exchange leaves the board open";
  EXPECT_EQ(piece(1).sort_order, 1);
  EXPECT_FLOAT_EQ(piece(1).local_scale.x, 1) << "no piece is left enlarged";

  g.tap(piece(7));
  g.tap(piece(1));
  EXPECT_FALSE(board().move);
  g.seconds(0.1);
  g.tap(piece(3));  // while the pieces glide: ignored
  // Together with the 0.1 s above this makes 0.35 s, enough for the glide to end and the board to
  // open again.
  g.seconds(0.25);
  EXPECT_TRUE(board().move);
  EXPECT_EQ(board().mclip1, nullptr) << "the tap during the glide selected nothing";
  EXPECT_EQ(val(7), 1);
  EXPECT_EQ(val(1), 7);
  // Piece 7 now has the x of slot 1, and piece 1 the y of slot 7: the pieces themselves have
  // moved, not just their numbers.
  EXPECT_FLOAT_EQ(piece(7).local_position.x, -180);
  EXPECT_FLOAT_EQ(piece(1).local_position.y, 0);
  // The list counts from 0, so entries 0 and 6 belong to slots 1 and 7.
  EXPECT_EQ(slots()[0], 7);
  EXPECT_EQ(slots()[6], 1);
}

// The selected piece shows corner marks as well as its pulse, until it is let go: by an exchange, a
// refused one, or the view's closing.
TEST_F(SwapTest, TheSelectedPieceIsMarkedUntilItIsLetGo) {
  const auto marked = [&](int i) { return piece(i).get_component<SelectionMarks>() != nullptr; };
  g.tap(piece(1));
  EXPECT_TRUE(marked(1));
  const DrawList& drawn = g.scene().build_draw_list();
  // Draw items point to the node they belong to, so more than one item for piece 1 means something
  // besides its own picture is drawn for it.
  EXPECT_GT(std::count_if(drawn.items.begin(), drawn.items.end(), [&](const DrawItem& d) { return d.node == &piece(1); }),
            1) << "the piece and its marks";
  g.tap(piece(7));  // refused
  EXPECT_FALSE(marked(1));
  EXPECT_FALSE(marked(7));
  g.tap(piece(7));
  EXPECT_TRUE(marked(7));
  g.tap(piece(1));  // exchanged
  EXPECT_FALSE(marked(7));
  EXPECT_FALSE(marked(1));
  // The exchange is still gliding and would swallow the next tap, so piece 2 would never be
  // selected and the check after reopening would prove nothing.
  g.seconds(0.4);
  g.tap(piece(2));
  g.close();
  g.open(1);
  EXPECT_FALSE(marked(2)) << "closing the view lets it go";
}

TEST_F(SwapTest, TheViewButtonFlipsTheNeighboursOnceAtATime) {
  g.tap(g.view(1).require("view"));
  g.seconds(0.1);
  for (int i = 1; i <= 12; ++i) EXPECT_FLOAT_EQ(piece(i).local_rotation.z, 0) << "nothing selected: no flip";
  g.tap(piece(5));  // entry 5: 4, 6, 7, 12
  g.tap(g.view(1).require("view"));
  g.seconds(0.3);
  g.tap(g.view(1).require("view"));  // mid-flip: ignored
  EXPECT_NE(piece(4).local_rotation.z, 0);
  EXPECT_FLOAT_EQ(piece(3).local_rotation.z, 0) << "only neighbour slots flip";
  // This is 1.0 s after the first tap on "view" but only 0.7 s after the ignored one, and the
  // pieces have to be level again by then.
  g.seconds(0.7);
  for (int i : {4, 6, 7, 12}) EXPECT_NEAR(piece(i).local_rotation.z, 0, 1e-3) << i;
  EXPECT_EQ(board().mclip1, &piece(5)) << "the selection stays";
}

TEST_F(SwapTest, ClosingMidExchangeOrMidFlipShowsTheStartAtTheNextOpening) {
  g.tap(piece(5));
  g.tap(g.view(1).require("view"));
  g.seconds(0.1);
  g.close();
  g.open(1);
  for (int i : {4, 6, 7, 12}) EXPECT_NEAR(piece(i).local_rotation.z, 0, 1e-3) << "no piece stays tilted";

  g.tap(piece(7));
  g.tap(piece(1));
  // Pieces 7 and 1 were just tapped in the order the table allows, so the view closes on an
  // accepted exchange, not a refused one.
  g.close();  // before the check
  g.seconds(0.5);
  g.open(1);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(val(i), i);
    EXPECT_EQ(piece(i).local_position, piece(i).get_component<Property>()->position) << i;
  }
  EXPECT_TRUE(board().move);
  EXPECT_EQ(board().mclip1, nullptr);
  // Positions are checked a second time after a wait, since a glide left running would move piece
  // 1 only after the first check had passed.
  g.seconds(0.5);
  EXPECT_EQ(piece(1).local_position, piece(1).get_component<Property>()->position) << "no glide lands later";
}

TEST_F(SwapTest, ATapOnAnObjectWithAPropertyThatIsNoPieceIsLoggedAndIgnored) {
  Node& frame = g.view(1).require("frame");
  // The frame now carries a Property as the pieces do, but 200 matches none of the twelve; its
  // sort order of 30 is above a resting piece's 1 and a selected one's 6.
  frame.add_component<Property>().val = 200;
  frame.add_component<BoxCollider>().size = {20, 20};
  frame.sort_order = 30;
  g.frames();
  g.tap(frame);
  EXPECT_TRUE(g.log().contains("is no piece of the board; tap ignored"));
  EXPECT_EQ(board().mclip1, nullptr);
  g.tap(piece(2));
  g.tap(frame);
  EXPECT_EQ(board().mclip1, &piece(2)) << "the selection stays";
  EXPECT_TRUE(board().move);
}

TEST_F(SwapTest, TheTwoPieceBoardCannotBeSolvedAndItsSkipFinishesIt) {
  g.close();
  g.open(2);
  // Two pieces have only 2! = 2 arrangements, so the search sees them all far below its bound of
  // 100 and can answer unsolvable instead of giving up.
  const BoardSearch found = search_board(board(2).model(), 100);
  EXPECT_EQ(found.result, BoardSearch::Result::unsolvable);
  EXPECT_EQ(found.visited, 2u);
  g.seconds(10.05);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  g.seconds(0.1);
  EXPECT_TRUE(g.solved(2));
  EXPECT_TRUE(g.log().contains("cnt...0"));
}

// ---- the sum board ------------------------------------------------------------------------------

TEST(SumBoardRule, SeventyTwoArrangementsPassTheRuleAndOnlyEightAlsoTheirDiagonals) {
  // Has to start in ascending order: next_permutation returns false on wrapping round to it, so
  // the loop covers all 9! = 362880 arrangements once.
  std::array<int, 9> order{1, 2, 3, 4, 5, 6, 7, 8, 9};
  int pass = 0, magic = 0;
  do {
    // Faces are indexed by slot from 1, leaving element 0 unused, so order[0] goes to faces[1].
    std::array<int, 10> faces{};
    for (std::size_t s = 0; s < 9; ++s) faces[s + 1] = order[s];
    // In a do-while, continue jumps to the condition, so next_permutation still advances and the
    // loop cannot stall here.
    if (!Count_Equal_Swap::sums_hold(faces)) continue;
    ++pass;
    magic += faces[1] + faces[5] + faces[9] == 15 && faces[3] + faces[5] + faces[7] == 15;
  } while (std::next_permutation(order.begin(), order.end()));
  // Reordering the rows (6 ways) or columns (6 ways) of a magic square, or transposing it (2
  // ways), keeps the row and column sums: 6 x 6 x 2 = 72. The diagonals survive only the 8
  // rotations and reflections. For example, 9 5 1 / 2 7 6 / 4 3 8 has rows and columns of 15, but
  // a diagonal of 9 + 7 + 8 = 24.
  EXPECT_EQ(pass, 72);
  EXPECT_EQ(magic, 8);
}

struct SumBoardTest : ::testing::Test {
  PuzzleFixture g{"boards_count"};
  void SetUp() override {
    g.start();
    g.open(1);
  }
  Count_Equal_Swap& board() { return g.puzzle<Count_Equal_Swap>(1, "board"); }
};

TEST_F(SumBoardTest, TheSolversExchangesMakeEveryLineFifteen) {
  play_moves(g, g.view(1).require("board"), solve(board()), 0.35);
  EXPECT_TRUE(g.solved(1));
  EXPECT_TRUE(Count_Equal_Swap::sums_hold(board().cnt_arr));
  EXPECT_TRUE(g.log().contains("9......"));
}

// ---- the masked picture board ------------------------------------------------------------------

struct PictureTest : ::testing::Test {
  PuzzleFixture g{"boards_picture"};
  void SetUp() override {
    g.start();
    g.open(1);
    g.frames(2);  // the scramble comes once the homes are recorded
  }
  Swap_Puzzle_No_crop& board() { return g.puzzle<Swap_Puzzle_No_crop>(1, "board"); }
  Node& piece(int i) { return g.view(1).require("board/b" + std::to_string(i)); }
  // The recorded position of the piece with the slot's number; it stays put while pieces move, so
  // it can be compared with any piece's live position.
  Vec3 home(int slot) { return piece(slot).get_component<Property>()->position; }
  int val(int i) { return piece(i).get_component<Property>()->val; }
  SpriteMask& mask(int i) { return *piece(i).get_component<SpriteMask>(); }
};

TEST_F(PictureTest, ItStartsScrambledWithEveryPieceShowingThePicture) {
  for (int i = 1; i <= 12; ++i) {
    // Entry i - 1 gives the slot where piece i starts: piece 6 on slot 1, piece 7 on slot 2 and
    // piece 2 on slot 5, which the tests below rely on.
    const int slot = Swap_Puzzle_No_crop::change_arr[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(val(i), slot) << i;
    EXPECT_EQ(piece(i).local_position, home(slot)) << i;
    EXPECT_EQ(piece(i).require("bg").get_component<SpriteRenderer>()->sprite.path(), "art/picture.svg");
  }
  EXPECT_TRUE(g.log().contains("1..."));
}

TEST_F(PictureTest, ASelectedPieceDrawsOverTheOthersThroughItsOwnMask) {
  g.tap(piece(6));  // on slot 1
  // Both mask bounds and the picture inside go up by 100, from 0 and 1 to 100 and 101, which keeps
  // the picture in step with its own mask and clear of the resting pieces' range.
  EXPECT_EQ(mask(6).front_sort, 101);
  EXPECT_EQ(mask(6).back_sort, 100);
  EXPECT_EQ(piece(6).require("bg").sort_order, 101);
  g.tap(piece(7));  // slot 2, a neighbour of slot 1
  EXPECT_EQ(mask(7).front_sort, 101) << "the second piece is raised for the glide";
  g.seconds(0.35);
  for (int i : {6, 7}) {
    EXPECT_EQ(mask(i).front_sort, 1);
    EXPECT_EQ(mask(i).back_sort, 0);
    EXPECT_EQ(piece(i).require("bg").sort_order, 1);
  }
  EXPECT_EQ(val(6), 2);
  EXPECT_EQ(val(7), 1);
}

// Unlike the twelve-piece board above, this one does not go back to its start on closing; an
// exchange cut short counts as made, with both pieces on their new slots.
TEST_F(PictureTest, ClosingKeepsTheArrangementAndLandsAnExchangeStillGliding) {
  g.tap(piece(6));
  g.tap(piece(7));
  g.seconds(0.1);  // mid-glide
  g.close();
  g.seconds(0.5);
  g.open(1);
  EXPECT_EQ(val(6), 2);
  EXPECT_EQ(val(7), 1);
  EXPECT_EQ(piece(6).local_position, home(2));
  EXPECT_EQ(piece(7).local_position, home(1));
  EXPECT_EQ(piece(2).local_position, home(5)) << "the rest of the arrangement stays";
  EXPECT_TRUE(board().move);
  // Selected but never exchanged, so the close itself has to undo the enlarged scale and the
  // raised mask.
  g.tap(piece(3));
  g.close();
  g.open(1);
  EXPECT_FLOAT_EQ(piece(3).local_scale.x, 1) << "no piece is left enlarged";
  EXPECT_EQ(mask(3).front_sort, 1);
  EXPECT_EQ(board().mclip1, nullptr);
}

TEST_F(PictureTest, TheSolversExchangesPutThePictureTogether) {
  play_moves(g, g.view(1).require("board"), solve(board()), 0.35);
  EXPECT_TRUE(g.solved(1));
  // In the finished picture each piece lies on the slot of its own number.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(piece(i).local_position, home(i)) << i;
}

}  // namespace
}  // namespace corv::testing
