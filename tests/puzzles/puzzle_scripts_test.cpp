// Every puzzle fixture's scripts, played by the built binary headless on each platform.
#include <gtest/gtest.h>

#include "play_scripts.h"

namespace corv::testing {
namespace {

TEST(PuzzleScripts, NumberLocks) { play_scripts("puzzles_lock"); }
TEST(PuzzleScripts, Dials) { play_scripts("puzzles_dials"); }
TEST(PuzzleScripts, LightOrder) { play_scripts("puzzles_light"); }
TEST(PuzzleScripts, CountAndFindSame) { play_scripts("puzzles_cards"); }
TEST(PuzzleScripts, ButtonMovePath) { play_scripts("boards_btn_move2"); }

}  // namespace
}  // namespace corv::testing
