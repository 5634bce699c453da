// A reload with a puzzle open keeps the puzzle where the player left it: the built-in game's
// walkthrough is played in process, and half-way through each puzzle's solution (between two of its
// taps, the puzzle at rest) the content is reloaded. The open puzzle's state (board, selection, lamps,
// entry, dial, input gate) must be the same after the reload, and the walkthrough's remaining taps must
// still solve it. CI reloads a few kinds and plays until the last of them is solved; CORV_LONG=1
// reloads inside every puzzle of the game and plays to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/component_setup.h"
#include "app/content_location.h"
#include "app/game_session.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "platform/scene/component_registry.h"
#include "backends/backend_factories.h"
#include "puzzles/puzzle.h"
#include "reload_points.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// The walkthrough's lines; for each puzzle (from its `expect state puzzle <kind>` to its
// `expect state code_arr[..] true`), the line before which the reload goes: the first tap after half of
// the puzzle's taps.
struct Plan {
  std::vector<std::string> lines;
  std::map<std::size_t, std::string> reload_before;  // line index -> the kind open there
  std::map<std::size_t, std::string> first_tap;      // line index of each puzzle's first tap -> its kind
};

Plan plan(const std::string& script) {
  Plan p;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) p.lines.push_back(line);
  const std::string open = "expect state puzzle ";
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const std::string& line = p.lines[i];
    if (!line.starts_with(open) || line.find(' ', open.size()) != std::string::npos) continue;
    std::vector<std::size_t> taps;
    std::size_t k = i + 1;
    for (; k < p.lines.size() && !p.lines[k].starts_with("expect state code_arr["); ++k)
      if (p.lines[k].starts_with("tap ")) taps.push_back(k);
    if (taps.size() >= 2) {
      p.first_tap[taps.front()] = line.substr(open.size());
      p.reload_before[taps[taps.size() / 2]] = line.substr(open.size());
    }
    i = k;
  }
  return p;
}

// Every kind the built-in game uses (each one is reloaded half-way at least once with CORV_LONG=1).
const std::set<std::string> kKinds = {
    "Btn_Move2",     "Clock_two_sides1",   "Count_Equal_Swap", "FindSame",      "Light_Order",
    "NumberLock",    "Swap_All_in_One",    "Swap_Move",        "Swap_Puzzle_No_crop", "backup_Swap_Puzzle1",
    "backup_empty1", "backup_swap_empty1", "count_puzzle",     "move_puzzle1",  "rot_puzzle"};
// The CI run (a reload costs about a second in the test build), which stops once the last of them is
// solved: kinds whose progress is in members of their own besides the pieces.
const std::set<std::string> kCiKinds = {"FindSame", "count_puzzle", "move_puzzle1"};

TEST(PuzzleReload, EveryKindKeepsItsProgressHalfWayThroughItsSolution) {
  testing::ScratchFolder scratch{"corv-puzzle-reload"};
  const std::string content = builtin_content_dir();
  ComponentRegistry registry;
  register_all_components(registry);
  BackendOptions options;
  options.content_dir = content;
  options.data_dir = (scratch.path() / "data").string();
  options.scripted = true;
  fs::create_directories(options.data_dir);
  std::string error;
  std::unique_ptr<Backend> backend = make_headless_backend(options, error);
  ASSERT_TRUE(backend) << error;
  LiveGame live(SessionSetup{.content = content, .services = backend->services(), .registry = &registry}, *backend);
  int errors = 0;
  ASSERT_TRUE(live.open(errors));
  std::ostringstream out;
  GameSession& first = live.session();
  ScriptDriver driver(first.game.scene(), *backend->scripted_input(), first.engine, out, &first.fields);
  driver.set_dialogs(backend->scripted_dialogs());
  driver.set_ads(backend->scripted_ads());
  live.on_reloaded = [&driver](GameSession& n) { driver.rebind(n.game.scene(), n.engine, &n.fields); };

  Plan p = plan(testing::read_text(fs::path(content) / "walkthrough.script"));
  const std::set<std::string>& kinds = testing::short_or_long(0, 1) ? kKinds : kCiKinds;
  std::erase_if(p.reload_before, [&](const auto& at) { return !kinds.contains(at.second); });
  if (&kinds == &kCiKinds && !p.reload_before.empty()) {
    std::size_t end = p.reload_before.rbegin()->first;
    while (end < p.lines.size() && !p.lines[end].starts_with("expect state code_arr[")) ++end;
    p.lines.resize(std::min(end + 1, p.lines.size()));
  }
  std::set<std::string> reloaded;
  std::map<std::string, Json> at_opening;
  std::string chunk;
  const auto run_chunk = [&] {
    const ScriptOutcome r = driver.run_text(chunk);
    const std::string problem = r.status == ScriptStatus::passed ? std::string() : r.message + "\n" + chunk;
    chunk.clear();
    return problem;
  };
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (const auto opened = p.first_tap.find(i); opened != p.first_tap.end()) {
      ASSERT_EQ(run_chunk(), "") << "before " << opened->second;
      Puzzle* open = open_puzzle(live.session().game.scene());
      ASSERT_NE(open, nullptr) << opened->second << " is open at line " << i + 1;
      at_opening[opened->second] = open->state();
    }
    const auto reload = p.reload_before.find(i);
    if (reload != p.reload_before.end()) {
      const std::string problem = run_chunk();
      ASSERT_EQ(problem, "") << "before the reload in " << reload->second;
      const std::string& kind = reload->second;
      // The reload ends the running game's tweens where they were going before it takes its state.
      live.session().game.scene().tweens().kill_all(true);
      Puzzle* before = open_puzzle(live.session().game.scene());
      ASSERT_NE(before, nullptr) << kind << " is open at line " << i + 1;
      ASSERT_EQ(before->class_name(), kind) << "line " << i + 1;
      const Json was = before->state();
      EXPECT_NE(was, at_opening[kind]) << kind << " has progress to keep at line " << i + 1;
      ASSERT_TRUE(live.reload()) << kind;
      Puzzle* after = open_puzzle(live.session().game.scene());
      ASSERT_NE(after, nullptr) << kind << " is still open after the reload";
      EXPECT_EQ(after->state(), was) << kind << " at line " << i + 1 << "\nbefore: " << was.dump()
                                     << "\nafter:  " << after->state().dump();
      reloaded.insert(kind);
    }
    chunk += p.lines[i] + "\n";
  }
  EXPECT_EQ(run_chunk(), "") << "the walkthrough after the last reload";
  if (&kinds == &kCiKinds) {
    EXPECT_TRUE(p.lines.back().starts_with("expect state code_arr[")) << "the last puzzle reloaded is solved";
  }
  EXPECT_EQ(reloaded, kinds);
}

}  // namespace
}  // namespace corv
