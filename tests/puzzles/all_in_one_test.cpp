// The all-in-one board in its three modes: the solver's moves, the rules of each mode, groups and
// the answer's forms, timing, spin and trail, the hint gate, settings outside the limits, and
// closing half-way.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_solutions.h"
#include "platform/scene/collision.h"
#include "platform/scene/property.h"
#include "play_scripts.h"
#include "puzzles/Swap_All_in_One.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Starts a game on a named fixture and plays the boards in its views through taps, then reads the
// result from the board's state, the pieces' nodes, the log and the sounds. The tests build this
// helper as a local object, so a loop can start a new game for a case. The constructor has already
// started the game, so a test changes a board's settings before it opens the view, then taps and
// lets time run. Pieces and slots are numbered from 1, and a piece starts on the slot of its own
// number.
struct AllInOne : PuzzleFixture {
  explicit AllInOne(const std::string& fixture, PlatformKind platform = PlatformKind::desktop)
      : PuzzleFixture(fixture, platform) {
    start();
  }
  Swap_All_in_One& board(int n = 1) { return puzzle<Swap_All_in_One>(n, "board"); }
  Node& piece(int i, int n = 1) { return view(n).require("board/b" + std::to_string(i)); }
  Node& view_button(int n = 1) { return view(n).require("board/view"); }
  // Entry i of the result is the piece on slot i + 1, so slots()[4] == 2 means that piece 2 stands
  // on slot 5.
  std::vector<int> slots(int n = 1) {
    const Json state = board(n).state();
    return state["slots"].get<std::vector<int>>();
  }
  // Adds no wait between or after the taps, so a caller can look at the board while a move is
  // still running.
  void taps(const std::vector<int>& pieces, int n = 1) {
    for (int i : pieces) tap(piece(i, n));
  }
  int trail_copies(int n = 1) {
    int count = 0;
    for (const auto& c : view(n).require("board").children()) count += c->name == "move_effect";
    return count;
  }
};

// ---- solutions ---------------------------------------------------------------------------------

TEST(AllInOneSolutions, TheSolversMovesSolveEveryFixtureBoardAndAreItsScript) {
  struct Case {
    const char* fixture;
    int view;
    double settle;
  };
  const Case cases[] = {{"boards_all_in_one_swap", 1, 0.45},
                        {"boards_all_in_one_swap", 3, 0.45},
                        {"boards_all_in_one_empty", 1, 0.45},
                        {"boards_all_in_one_spots", 1, 0.55}};
  for (const Case& c : cases) {
    AllInOne g(c.fixture);
    g.open(c.view);
    // The moves are searched before anything is tapped, because they hold only for the arrangement
    // the search started from. The same list is then compared with the script and played.
    const std::vector<BoardMove> moves = solve(g.board(c.view));
    ASSERT_FALSE(moves.empty()) << c.fixture;
    // View 3 shares its fixture with view 1, and solve.script holds the taps of view 1, so view 3
    // is only played.
    if (c.view == 1) {
      // The comparison is of text, line by line. A settle of 0.45 becomes "wait 0.45", so changing
      // a settle time in the table above means changing the script too.
      EXPECT_EQ(script_solution(fs::path(CORV_TEST_DATA) / c.fixture / "solve.script"),
                solution_lines(moves, "zoom_container/zoom1/board", c.settle))
          << c.fixture << ": the script plays the solver's moves";
    }
    play_moves(g, g.view(c.view).require("board"), moves, c.settle);
    EXPECT_TRUE(g.solved(c.view)) << c.fixture << " view " << c.view;
    EXPECT_FALSE(g.board(c.view).move) << "a solved board takes no taps";
    // The board counts as solved before its view closes, so the closing gets its own wait.
    g.seconds(0.35);
    EXPECT_FALSE(g.view(c.view).active_self()) << c.fixture;
  }
}

TEST(AllInOneSolutions, TheFixtureScriptsPlayOnEveryPlatform) {
  for (const char* fixture : {"boards_all_in_one_swap", "boards_all_in_one_empty", "boards_all_in_one_spots"})
    play_scripts(fixture);
}

// ---- the rules of the modes --------------------------------------------------------------------

TEST(AllInOneModes, MovesAndRefusals) {
  struct Case {
    const char* fixture;
    const char* what;
    std::vector<int> taps;  // pieces, each tap followed by the move's time when it starts one
    std::vector<int> slots;  // slot 1 ... 9: the piece on it
    const char* selected;
    int wrong;  // refusals heard
  };
  const std::vector<int> home{1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The lists follow from the taps. Sliding piece 8 exchanges it with piece 9, the empty place, so
  // slot 8 holds 9 and slot 9 holds 8. Moving token 2 to spot 5 puts 5 on slot 2 and 2 on slot 5.
  // A refused tap leaves the home order, and the modes differ in what stays selected: a refused
  // exchange clears the selection, a refused token move keeps it.
  const Case cases[] = {
      {"boards_all_in_one_swap", "two neighbours exchange", {1, 2}, {2, 1, 3, 4, 5, 6, 7, 8, 9}, "", 0},
      {"boards_all_in_one_swap", "a piece not in the selected slot's list is refused", {1, 5}, home, "", 1},
      {"boards_all_in_one_swap", "tapping the selected piece again keeps it", {1, 1}, home, "b1", 0},
      {"boards_all_in_one_empty", "a piece next to the empty place slides", {8}, {1, 2, 3, 4, 5, 6, 7, 9, 8}, "", 0},
      {"boards_all_in_one_empty", "a piece away from it is refused", {1}, home, "", 1},
      {"boards_all_in_one_empty", "the empty place does not move by itself", {9}, home, "", 0},
      {"boards_all_in_one_spots", "a token moves to a spot next to it and stays selected", {2, 5}, {1, 5, 3, 4, 2, 6, 7, 8, 9},
       "b2", 0},
      {"boards_all_in_one_spots", "a spot away from the token is refused; the token stays selected", {1, 9}, home, "b1", 1},
      {"boards_all_in_one_spots", "a spot with no token selected does nothing", {5}, home, "", 0},
      {"boards_all_in_one_spots", "a second token takes the selection", {1, 3}, home, "b3", 0},
      {"boards_all_in_one_spots", "a token does not move onto a token", {1, 2}, home, "b2", 0},
  };
  for (const Case& c : cases) {
    AllInOne g(c.fixture);
    g.open(1);
    for (int p : c.taps) {
      g.tap(g.piece(p));
      // Long enough for the slowest mode's move and for the pause after a refusal, so the next tap
      // is not swallowed and the checks below see a board at rest.
      g.seconds(0.55);
    }
    EXPECT_EQ(g.slots(), c.slots) << c.fixture << ": " << c.what;
    const Json state = g.board().state();
    EXPECT_EQ(state["selected"], c.selected) << c.what;
    EXPECT_EQ(g.sounds("sounds/wrong.wav"), c.wrong) << c.what;
    EXPECT_TRUE(g.board().move) << c.what;
    EXPECT_TRUE(g.S().mouse_enabled) << c.what;
    for (int i = 1; i <= 9; ++i) {
      // val is the slot a piece stands on now, while position stays the piece's recorded starting
      // place. Piece k starts on slot k, so the record of piece `slot` gives the place of that
      // slot: after 1 and 2 exchange, b1 has val 2 and must stand where b2 began.
      const int slot = g.piece(i).get_component<Property>()->val;
      const Vec3 home_of_slot = g.piece(slot).get_component<Property>()->position;
      EXPECT_NEAR(g.piece(i).local_position.x, home_of_slot.x, 1e-3) << c.what << ": b" << i << " stands on its slot";
      EXPECT_NEAR(g.piece(i).local_position.y, home_of_slot.y, 1e-3) << c.what << ": b" << i;
    }
  }
}

TEST(AllInOneModes, ARefusedSlideOrTokenMoveClosesTapsForAFifthOfASecond) {
  for (const char* fixture : {"boards_all_in_one_empty", "boards_all_in_one_spots"}) {
    AllInOne g(fixture);
    g.open(1);
    // The sliding board refuses on a single tap, as piece 1 is not beside the empty place. The
    // token board needs a token selected first, then the spot that is too far away.
    g.taps(std::string(fixture).ends_with("empty") ? std::vector<int>{1} : std::vector<int>{1, 9});
    EXPECT_FALSE(g.board().move) << fixture;
    // Just past the 0.2 s pause, so a longer pause would fail here.
    g.seconds(0.25);
    EXPECT_TRUE(g.board().move) << fixture;
    EXPECT_TRUE(g.S().mouse_enabled) << fixture;
  }
}

TEST(AllInOneModes, WhileAMoveRunsTapsAndTheCloseControlWait) {
  AllInOne g("boards_all_in_one_swap");
  g.open(1);
  g.taps({1, 2});
  EXPECT_FALSE(g.board().move);
  EXPECT_FALSE(g.S().mouse_enabled) << "an exchange holds the room's input";
  // A few frames in, the exchange is under way but far from done, so both the tap on piece 4 and
  // the close control meet a running move.
  g.frames(3);
  g.taps({4});
  g.close();
  EXPECT_TRUE(g.view(1).active_self()) << "the close control waits for the move";
  g.seconds(0.3);
  EXPECT_EQ(g.slots(), (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(g.board().mclip1, nullptr) << "the tap during the move selected nothing";
}

// ---- the check's rule --------------------------------------------------------------------------

TEST(AllInOneRule, GroupsAnswersAndComparedPieces) {
  AllInOne g("boards_all_in_one_swap");
  // The rule is asked directly through model(), without opening the view or tapping, so
  // arrangements can be tried that would take many moves to reach.
  Swap_All_in_One& b = g.board(2);
  struct Case {
    const char* what;
    std::string answer;
    int check_value_only;
    // This is the inverse of what slots() returns: entry i is the slot of piece i + 1. The goal
    // {3, 1, 2, ...} puts piece 1 on slot 3, piece 2 on slot 1 and piece 3 on slot 2.
    std::vector<int> state;  // slot of each piece
    bool solved;
  };
  const std::vector<int> goal{3, 1, 2, 7, 5, 4, 6, 8, 9};
  // In the goal, pieces 4, 8 and 9 stand on slots 7, 8 and 9. With {3, 1, 2, 9, 5, 4, 6, 7, 8}
  // they stand on 9, 7 and 8, the same slots in another order, which still counts. The next case
  // exchanges pieces 4 and 7 instead, and these two are not interchangeable. With four compared
  // pieces the rest may stand anywhere, but piece 3 on slot 5 instead of 2 spoils the answer.
  const Case cases[] = {
      {"every piece on its answer slot", "3,1,2,7,5,4,6,8,9,", 0, goal, true},
      {"the same answer without its last comma", "3,1,2,7,5,4,6,8,9", 0, goal, true},
      {"the plain tiles stand in for each other", "3,1,2,7,5,4,6,8,9", 0, {3, 1, 2, 9, 5, 4, 6, 7, 8}, true},
      {"a pip tile is no plain tile", "3,1,2,7,5,4,6,8,9", 0, {3, 1, 2, 6, 5, 4, 7, 8, 9}, false},
      {"the start is not the answer", "3,1,2,7,5,4,6,8,9", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
      {"no answer counts nothing", "", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
      {"only pieces 1 to 4 compared", "3,1,2,7,5,4,6,8,9", 4, {3, 1, 2, 7, 9, 8, 6, 5, 4}, true},
      {"pieces 1 to 4, one of them away", "3,1,2,7,5,4,6,8,9", 4, {3, 1, 5, 7, 2, 4, 6, 8, 9}, false},
      {"an answer as long as the compared pieces", "3,1,2,7", 4, {3, 1, 2, 7, 5, 6, 4, 8, 9}, true},
  };
  for (const Case& c : cases) {
    b.answer = c.answer;
    b.check_value_only = c.check_value_only;
    // An unsolved result must come from the rule and not from rejected settings, so the settings
    // are first shown to be acceptable. That includes the empty answer.
    ASSERT_TRUE(b.config_problems().empty()) << c.what;
    EXPECT_EQ(b.model().solved(c.state), c.solved) << c.what;
  }
}

TEST(AllInOneRule, ABoardWithNothingToCompareIsSolvedByAnyMove) {
  AllInOne g("boards_all_in_one_spots");
  Swap_All_in_One& b = g.board(1);
  b.how_many_empty = 9;  // every piece an empty spot: nothing to compare
  b.answer = "";
  // Even the untouched start counts as solved here. An empty answer alone does not do this: with
  // nine pieces to compare, the table above expects it to count as unsolved.
  EXPECT_TRUE(b.model().solved(b.model().start));
}

// ---- timing, spin and trail --------------------------------------------------------------------

TEST(AllInOneMotion, ALongMoveSpinsBothPiecesAndLeavesAFadingTrail) {
  AllInOne g("boards_all_in_one_swap");
  // Stretched to 2 s so that the middle of the move can be sampled: a full turn in 2 s is 180
  // degrees a second, or 3 degrees a frame, and the tolerance of 20 below covers a few frames
  // either way.
  g.board(1)._moveDuration = 2;
  g.open(1);
  g.taps({1, 2});
  g.seconds(1.0);
  EXPECT_NEAR(g.piece(1).local_rotation.z, 180, 20) << "half a turn after half the move";
  EXPECT_NEAR(g.piece(2).local_rotation.z, 180, 20);
  const int copies = g.trail_copies();
  EXPECT_GE(copies, 50) << "one copy a frame, each living 1 s";
  EXPECT_LE(copies, 62);
  // The starting values are the opposite ends of the range, so the first copy found replaces both.
  float newest = 0, oldest = 1;
  for (const auto& c : g.view(1).require("board").children())
    if (c->name == "move_effect") {
      newest = std::max(newest, c->color.a);
      oldest = std::min(oldest, c->color.a);
    }
  EXPECT_GT(newest, 0.45f);
  EXPECT_LT(oldest, 0.05f);
  g.seconds(1.0);
  EXPECT_NEAR(g.piece(1).local_rotation.z, 360, 1e-3) << "a full turn";
  // The turn is complete at 2.0 s, yet taps stay closed until the check, so the end of the motion
  // is not the end of the move. The next wait reaches 2.15 s and passes the check.
  EXPECT_FALSE(g.board().move) << "the check comes 2.1 s after the tap";
  g.seconds(0.15);
  EXPECT_TRUE(g.board().move);
  EXPECT_EQ(g.slots()[0], 2);
  // The last copies appear near 2.0 s and live 1 s. The clock now reaches 3.25 s, which is past
  // them all.
  g.seconds(1.1);
  EXPECT_EQ(g.trail_copies(), 0) << "the copies are gone";
}

// ---- the hint gate, the skip, Android ------------------------------------------------------------

TEST(AllInOneGate, WithoutTheClueTheSolvedBoardSaysSoAndStaysPlayable) {
  AllInOne g("boards_all_in_one_swap");
  g.open(2, /*clue_seen=*/false);
  // Longer than the 10.1 s after which the next test finds the skip shown, so its absence here is
  // due to the clue and not to the time.
  g.seconds(10.5);
  EXPECT_FALSE(g.skip().active_self()) << "no skip before the clue is seen";
  const std::vector<BoardMove> moves = solve(g.board(2));
  play_moves(g, g.view(2).require("board"), moves, 0.45);
  EXPECT_TRUE(g.log().contains("Please Watch Hint....2"));
  EXPECT_FALSE(g.solved(2));
  EXPECT_TRUE(g.board(2).move);
  EXPECT_TRUE(g.S().mouse_enabled);
  g.close();
  g.open(2, /*clue_seen=*/true);
  // The moves were searched from the starting arrangement, so replaying them also relies on the
  // reopened board being back at its start.
  play_moves(g, g.view(2).require("board"), moves, 0.45);
  EXPECT_TRUE(g.solved(2)) << "the same moves once the clue is seen";
}

TEST(AllInOneGate, AScenePuzzleNeedsNoClueAndOffersItsSkip) {
  AllInOne g("boards_all_in_one_swap");
  g.open(3, /*clue_seen=*/false);
  g.seconds(10.1);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  g.seconds(0.15);
  EXPECT_TRUE(g.solved(3));
}

TEST(AllInOneGate, OnAndroidTheSolvedBoardAsksForTheInterstitialOnce) {
  AllInOne g("boards_all_in_one_spots", PlatformKind::android);
  g.open(1);
  play_moves(g, g.view(1).require("board"), solve(g.board(1)), 0.55);
  ASSERT_TRUE(g.solved(1));
  g.taps({1, 5});  // after the solve: ignored
  EXPECT_EQ(g.ads->interstitials, 0) << "after the view has closed";
  g.seconds(0.4);
  EXPECT_EQ(g.ads->interstitials, 1);
  // Counts whole lines, since a plain contains() could not tell one run of the solve path from
  // two.
  int sucesss = 0;
  for (const auto& line : g.log().lines()) sucesss += line.text == "sucesss";
  EXPECT_EQ(sucesss, 1) << "the solve path ran once";
}

// ---- closing -----------------------------------------------------------------------------------

TEST(AllInOneClose, ClosingDuringATokenMoveShowsTheStartAtTheNextOpening) {
  AllInOne g("boards_all_in_one_spots");
  // With rotation on, the interrupted token is also part-way through a turn, which gives the
  // rotation check below something to catch.
  g.board(1).move_with_rot = true;
  g.open(1);
  g.taps({2, 5});
  g.seconds(0.2);  // half-way through the move
  // Unlike an exchange, a token move does not hold back the close control, so the view can close
  // in the middle of it.
  g.close();
  g.seconds(0.5);  // the move's check would have come by now
  g.open(1);
  EXPECT_EQ(g.slots(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int i = 1; i <= 9; ++i) {
    const Property& r = *g.piece(i).get_component<Property>();
    // Compared exactly, without a tolerance: the pieces must be put back from their records, not
    // left wherever an animation came close to them.
    EXPECT_EQ(g.piece(i).local_position.x, r.position.x) << i;
    EXPECT_EQ(g.piece(i).local_position.y, r.position.y) << i;
    EXPECT_EQ(g.piece(i).local_scale.x, r.scale.x) << i;
    EXPECT_EQ(g.piece(i).local_rotation.z, r.rotation.z) << i << " not left turned";
  }
  EXPECT_TRUE(g.board().move);
  EXPECT_EQ(g.board().mclip1, nullptr);
  // Gives a move or check left over from before the close time to show itself.
  g.seconds(1);
  EXPECT_EQ(g.slots(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "nothing lands later";
  g.taps({2, 5});
  g.seconds(0.55);
  EXPECT_EQ(g.slots()[4], 2) << "the board plays on";
}

TEST(AllInOneClose, ADeactivationDuringAnExchangeGivesTheRoomItsInputBack) {
  AllInOne g("boards_all_in_one_swap");
  g.open(1);
  g.taps({1, 2});
  ASSERT_FALSE(g.S().mouse_enabled);
  // This way round the close control skips its wait for the move, so the board itself has to
  // release the input it held. Otherwise the whole room would stay without input.
  g.view(1).set_active(false);  // closed by other means than the close control
  g.frames();
  EXPECT_TRUE(g.S().mouse_enabled);
  g.seconds(0.5);
  g.view(1).set_active(true);
  g.frames();
  // The exchange is dropped, not completed: neither the wait while inactive nor the reopening lets
  // it land.
  EXPECT_EQ(g.slots(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(AllInOneClose, TheSlidingBoardKeepsItsEmptyPlaceAcrossAClose) {
  AllInOne g("boards_all_in_one_empty");
  g.open(1);
  g.taps({8});
  g.seconds(0.45);
  g.close();
  g.open(1);
  EXPECT_EQ(g.board().mclip2, &g.piece(9)) << "the empty place is known";
  // Piece 6 lies directly above slot 9 and can slide only if the empty place is back there. Had
  // the earlier slide of piece 8 survived the close, the empty place would be slot 8, which does
  // not touch slot 6.
  g.taps({6});
  g.seconds(0.45);
  EXPECT_EQ(g.slots(), (std::vector<int>{1, 2, 3, 4, 5, 9, 7, 8, 6}));
}

// ---- settings outside the limits ---------------------------------------------------------------

TEST(AllInOneSettings, ValuesOutsideTheLimitsAreNamed) {
  struct Case {
    const char* what;
    std::function<void(Swap_All_in_One&)> edit;
    const char* field;
    const char* says;
  };
  // A single comma at the end is allowed in the answer but not in a path_arr list. The index in a
  // field name counts from 0, so path_arr[8] is the list of slot 9.
  const Case cases[] = {
      {"a word in the answer", [](Swap_All_in_One& b) { b.answer = "3,1,x,7,5,4,6,8,9"; }, "answer", "\"x\" is not"},
      {"two commas at the end", [](Swap_All_in_One& b) { b.answer = "3,1,2,7,5,4,6,8,9,,"; }, "answer", "\"\" is not"},
      {"a short answer", [](Swap_All_in_One& b) { b.answer = "3,1,2"; }, "answer", "3 entries for 9 compared pieces"},
      {"a word in a list", [](Swap_All_in_One& b) { b.path_arr[4] = "2,four,6,8"; }, "path_arr[4]", "\"four\" is not"},
      {"a list ending with a comma", [](Swap_All_in_One& b) { b.path_arr[0] = "2,4,"; }, "path_arr[0]", "\"\" is not"},
      {"a slot off the board", [](Swap_All_in_One& b) { b.path_arr[8] = "6,10"; }, "path_arr[8]", "names slot 10"},
      {"80 pieces", [](Swap_All_in_One& b) { b.path_arr.resize(80, "1"); }, "path_arr", "at most 79 pieces"},
      {"more empty places than pieces", [](Swap_All_in_One& b) { b.how_many_empty = 10; }, "how_many_empty", "not 0"},
      {"more compared pieces than pieces", [](Swap_All_in_One& b) { b.check_value_only = 12; }, "check_value_only",
       "not 0"},
  };
  for (const Case& c : cases) {
    AllInOne g("boards_all_in_one_swap");
    Swap_All_in_One& b = g.board(2);
    c.edit(b);
    bool named = false;
    // One matching problem is enough, as an edit may cause others too. The field must match
    // exactly, the message only in part.
    for (const ConfigProblem& p : b.config_problems()) named |= p.field == c.field && p.message.find(c.says) != std::string::npos;
    EXPECT_TRUE(named) << c.what;
  }
}

TEST(AllInOneSettings, AnUnfitBoardLogsItsErrorTakesNoTapsAndTheGameGoesOn) {
  AllInOne g("boards_all_in_one_swap");
  // Set before the view opens, as the error is expected in the log once it has been opened.
  g.board(2).answer = "3,1,2,seven";
  g.open(2);
  EXPECT_TRUE(g.log().contains("Swap_All_in_One on \"zoom_container/zoom2/board\": answer"));
  g.taps({1, 2});
  g.seconds(0.5);
  EXPECT_EQ(g.board(2).mclip1, nullptr) << "no input";
  g.close();
  EXPECT_FALSE(g.view(2).active_self()) << "the view closes";
  g.open(1);
  g.taps({1, 2});
  g.seconds(0.45);
  EXPECT_EQ(g.slots(), (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8, 9})) << "another board plays";
}

TEST(AllInOneSettings, TapsOnObjectsOutsideTheTableAreLoggedAndIgnored) {
  AllInOne g("boards_all_in_one_swap");
  g.open(1);
  Node& stray = g.view(1).require("board/frame");
  // The frame gets a record and a collider like a piece has, so the tap reaches the board's
  // handling and is refused there for not being in its table.
  stray.add_component<Property>();
  stray.add_component<BoxCollider>().size = {20, 20};
  stray.local_position = {-300, -300, 0};
  g.frames();
  g.tap(stray);
  EXPECT_TRUE(g.log().contains("is no piece of the board; tap ignored"));
  EXPECT_EQ(g.board().mclip1, nullptr);
  EXPECT_TRUE(g.board().move);
}

}  // namespace
}  // namespace corv::testing
