// Monkey play over the built-in game: seeded random taps on what can be tapped, bursts of taps, taps
// anywhere, drags (half of them carrying an item of the bar), waits, Back-key presses, dialog answers
// and relaunches, half of which resume a game saved along the walkthrough, so that play reaches every
// room and lock; and reloads of the content at seeded random steps, which must keep the game as it was.
// After every step: no error line, no frame that hangs, taps never shut out for long, the save reads
// back, progress flags are only ever set but by a new game (known by its log line); after every
// wait: the bar shows inv_arr and no taken item still lies in a room.
// CORV_MONKEY_STEPS=N sets the steps per platform (CORV_LONG=1: 35000, so over 100000 in all);
// CORV_MONKEY_SEED=S the first seed; CORV_MONKEY_RELOADS=R the reloads per platform (2; CORV_LONG=1:
// one in 250 steps).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "core/Global.h"
#include "core/save_stream.h"
#include "exploration/Object_Collect.h"
#include "exploration/box_add.h"
#include "headless_game.h"
#include "platform/scene/collision.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Error lines the game writes on purpose: the popup's progress line, an icon that did not arrive
// (no network here beyond the content folder), a puzzle solved before its clue was seen.
bool expected_error(const std::string& text) {
  return text == "loading..." || text == "error_json_load" || text.starts_with("Please Watch Hint....");
}

// Aborts the run with a note when no step finishes within `limit` of wall time: a frame that hangs.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          auto last = std::chrono::steady_clock::now();
          long seen = -1;
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (steps_ != seen) {
              seen = steps_;
              last = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last > limit) {
              std::fprintf(stderr, "monkey: step %ld did not finish within %lld s: %s\n", seen,
                           static_cast<long long>(limit.count()), what_.load());
              std::abort();
            }
          }
        }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void step(long n, const char* what) {
    what_ = what;
    steps_ = n;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> steps_{0};
  std::atomic<const char*> what_{""};
  std::thread thread_;
};

struct Tally {
  long taps = 0, bursts = 0, misses = 0, drags = 0, waits = 0, backs = 0, dialogs = 0, relaunches = 0, quits = 0,
       resumes = 0, reloads = 0;
  std::set<int> views, backgrounds;
  int items = 0;  // the most held at once
  // Flags the random play set itself (not a resumed save): targets used, items taken, puzzles
  // solved, doors opened, clues seen, by number.
  std::set<int> set_by_play[5];
};

// The built-in game as `corvanth --headless` runs it: the headless backend's services (dialogs, the
// stand-in ads, the promotion samples of the content folder), on one data folder across relaunches.
class Monkey {
 public:
  Monkey(PlatformKind platform, std::uint32_t seed) : platform_(platform), seed_(seed), random_(seed) {
    register_all_components(registry_);
    launch();
  }
  ~Monkey() { close(); }

  enum class Kind { answer, tap, burst, tap_anywhere, drag, wait, ads, back, relaunch, reload };
  static const char* name_of(Kind k) {
    static const char* const names[] = {"dialog answer", "tap", "tap burst", "tap anywhere", "drag",
                                        "wait",          "ads", "back",      "relaunch",     "reload"};
    return names[static_cast<int>(k)];
  }

  // One random step and its checks (a reload at the steps of `reload_at`); false (with a failure added)
  // when a check failed.
  bool step(long n, Watchdog& dog) {
    if (reload_at.count(n)) {
      dog.step(n, name_of(Kind::reload));
      return play(n, Kind::reload);
    }
    const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
    const bool answer =
        !game_->backend->dialogs().open_buttons().empty() && pick % 2 == 0;  // half the steps while a dialog is open
    const Kind kind = answer      ? Kind::answer
                      : pick < 53 ? Kind::tap
                      : pick < 58 ? Kind::burst
                      : pick < 66 ? Kind::tap_anywhere
                      : pick < 80 ? Kind::drag
                      : pick < 94 ? Kind::wait
                      : pick < 96 ? Kind::ads
                      : pick < 99 ? Kind::back
                                  : Kind::relaunch;
    dog.step(n, name_of(kind));
    return play(n, kind);
  }

  // Runs one step of the given kind, then the checks; `button` picks the dialog answer (else random).
  bool play(long n, Kind kind, const std::string& button = {}) {
    game_->backend->log().debug("monkey: step " + std::to_string(n) + " " + name_of(kind));
    switch (kind) {
      case Kind::answer: {
        const std::vector<std::string> buttons = game_->backend->dialogs().open_buttons();
        game_->backend->dialogs().press_button(
            !button.empty() ? button
                            : buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random_)]);
        frames(10);
        ++tally.dialogs;
        break;
      }
      case Kind::tap: tap(some_target()); break;
      case Kind::burst: {
        // Two to six taps a frame apart, on one spot (a double tap) or from spot to spot: the gates.
        const bool one_spot = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
        const Vec2 spot = some_target();
        for (int k = std::uniform_int_distribution<int>(2, 6)(random_); k > 0; --k)
          tap(one_spot ? spot : some_target(), 1, 1);
        frames(20);
        ++tally.bursts;
        break;
      }
      case Kind::tap_anywhere:
        tap(anywhere());
        ++tally.misses;
        break;
      case Kind::drag: {
        // Half the drags carry an item of the bar, as a player uses one.
        const Vec2 from = std::uniform_int_distribution<int>(0, 1)(random_) == 1 ? held_item() : some_target();
        drag(from, some_target());
        break;
      }
      case Kind::wait:
        frames(std::uniform_int_distribution<int>(30, 180)(random_));
        ++tally.waits;
        break;
      case Kind::ads: {
        const std::vector<std::vector<std::string>> commands = {
            {"watch"}, {"close"}, {"app", "background"}, {"app", "foreground"}};
        std::string problem;  // no ad open: nothing to do
        game_->backend->ads().command(commands[std::uniform_int_distribution<std::size_t>(0, 3)(random_)], problem);
        frames(2);
        break;
      }
      case Kind::back:
        game_->backend->scripted_input()->press_back();
        frames(20);
        ++tally.backs;
        break;
      case Kind::relaunch:
        relaunch();
        ++tally.relaunches;
        break;
      case Kind::reload:
        if (!game_->reload()) {
          ADD_FAILURE() << "step " << n << ": the unchanged content did not reload";
          return false;
        }
        frames(1);
        ++tally.reloads;
        break;
    }
    // "Yes" in the "Exit Game" dialog ends the game: the player starts it again. (A game that
    // quit runs no more frames, so its delayed calls never come.)
    if (game_->backend->services().app->quit_requested()) {
      relaunch();
      ++tally.quits;
    }
    if (check(n, name_of(kind), kind == Kind::wait || kind == Kind::reload)) return true;
    print_log_tail(60);
    return false;
  }
  // Keeps the saves the walkthrough leaves, one a paragraph: a relaunch then resumes from one of them
  // half the time, so that random play reaches every room and lock. The number of saves.
  std::size_t record_walkthrough() {
    saves_ = walkthrough_saves(platform_);
    return saves_.size();
  }
  std::vector<std::string> dialog_buttons() { return game_->backend->dialogs().open_buttons(); }
  double game_time() { return scene().time(); }

  Tally tally;
  std::set<long> reload_at;  // the steps that reload the content

 private:
  void launch() {
    BackendOptions options;
    options.platform = platform_;
    options.content_dir = builtin_scene_dir();
    options.data_dir = data_.path().string();
    options.seed = seed_;
    options.log_level = LogLevel::error;
    options.scripted = true;
    game_ = std::make_unique<HeadlessGame>(options, registry_);
    log_seen_ = 0;
    frames(1);
  }
  void relaunch() {
    close();
    const bool resume = !saves_.empty() && std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    if (resume) {
      const auto& save = saves_[std::uniform_int_distribution<std::size_t>(0, saves_.size() - 1)(random_)];
      std::ofstream(save_path(), std::ios::binary)
          .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    }
    launch();
    progress_ = {};
    frames(2);  // the title page shows Resume
    if (const Node* button = scene().root().find("Title/Play_Page/Resume");
        resume && button && button->active_in_hierarchy()) {
      game_->run("tap Title/Play_Page/Resume\nframes 1\n", "resume");
      ++tally.resumes;
    }
  }
  std::string save_path() const { return (data_.path() / "Corvanth.txt").string(); }
  std::vector<std::uint8_t> read_save() const { return read_bytes(save_path()); }
  void close() { game_.reset(); }

  void frames(int n) { frames_run_ += static_cast<long>(game_->engine().run(static_cast<std::uint64_t>(n))); }
  Scene& scene() { return game_->scene(); }
  Vec2 screen_of(Vec2 world) { return scene().world_to_screen(world); }

  // A point inside a random live collider, or anywhere when there is none.
  Vec2 some_target() { return point_in(scene().root()); }
  // A point on an item in the bar, else on any live collider.
  Vec2 held_item() {
    const Global& g = *scene().root().get_component<Global>();
    return g.Boxes && g.Boxes->active_in_hierarchy() ? point_in(*g.Boxes) : some_target();
  }
  Vec2 point_in(const Node& under) {
    targets_.clear();
    collect(under);
    if (targets_.empty()) return anywhere();
    const Rect r = targets_[std::uniform_int_distribution<std::size_t>(0, targets_.size() - 1)(random_)];
    std::uniform_real_distribution<float> u(0.1f, 0.9f);
    return screen_of({r.x + r.w * u(random_), r.y + r.h * u(random_)});
  }
  void collect(const Node& node) {
    if (!node.active_self()) return;
    if (const auto* box = node.get_component<BoxCollider>(); box && box->active_and_enabled())
      targets_.push_back(box->world_bounds());
    for (const auto& child : node.children()) collect(*child);
  }
  Vec2 anywhere() {
    return {std::uniform_real_distribution<float>(0, 1280)(random_),
            std::uniform_real_distribution<float>(0, 720)(random_)};
  }

  // Held for `hold` frames and followed by `gap` (random when 0).
  void tap(Vec2 screen, int hold = 0, int gap = 0) {
    ScriptedInput& in = *game_->backend->scripted_input();
    in.move_to(screen);
    in.press();
    frames(hold ? hold : std::uniform_int_distribution<int>(1, 4)(random_));
    in.release();
    frames(gap ? gap : std::uniform_int_distribution<int>(2, 25)(random_));
    ++tally.taps;
  }
  void drag(Vec2 from, Vec2 to) {
    ScriptedInput& in = *game_->backend->scripted_input();
    in.move_to(from);
    in.press();
    frames(2);
    for (int k = 1; k <= 8; ++k) {
      in.move_to({from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8});
      frames(1);
    }
    in.release();
    frames(20);
    ++tally.drags;
  }

  bool check(long n, const char* what, bool settled) {
    const std::string at = "step " + std::to_string(n) + " (" + what + ")";
    Log& log = game_->backend->log();
    const auto& lines = log.lines();
    // A new game clears the progress; within one step play may set flags again after it.
    bool new_game = false;
    for (; log_seen_ < lines.size(); ++log_seen_) {
      if (lines[log_seen_].level == LogLevel::error && !expected_error(lines[log_seen_].text)) {
        ADD_FAILURE() << at << ": error line \"" << lines[log_seen_].text << "\"";
        return false;
      }
      new_game = new_game || lines[log_seen_].text == "Data reset complete!";
    }
    if (lines.size() > 20000) {  // keep memory flat over long runs
      log.clear();
      log_seen_ = 0;
    }

    Global::Shared& s = Global::shared(scene());
    if (s.mouse_enabled) {
      gate_closed_at_ = frames_run_;
    } else if (frames_run_ - gate_closed_at_ > 600) {
      ADD_FAILURE() << at << ": taps have been shut out for 10 seconds (mouse_enabled stays false)";
      return false;
    }

    if (fs::exists(save_path())) {
      if (const SaveReadResult r = read_save_stream(read_save()); !r) {
        ADD_FAILURE() << at << ": the save does not read back: " << r.error;
        return false;
      }
    }

    const std::vector<const std::vector<bool>*> flags = {&s.hit_arr, &s.obj_arr, &s.code_arr, &s.door_arr, &s.seen_arr};
    if (!progress_.empty() && !new_game) {
      for (std::size_t a = 0; a < flags.size(); ++a)
        for (std::size_t i = 0; i < flags[a]->size(); ++i) {
          if (progress_[a][i] && !(*flags[a])[i]) {
            ADD_FAILURE() << at << ": progress flag " << a << "/" << i << " was cleared";
            return false;
          }
          if (!progress_[a][i] && (*flags[a])[i]) tally.set_by_play[a].insert(static_cast<int>(i));
        }
    }
    progress_.clear();
    for (const auto* f : flags) progress_.push_back(*f);

    std::set<int> held;
    for (int i = 0; i < s.inv_arr.size(); ++i) {
      const int item = s.inv_arr[i];
      if (item == 0) continue;
      if (!held.insert(item).second || !s.obj_arr.at(static_cast<std::size_t>(item))) {
        ADD_FAILURE() << at << ": item " << item << " held twice or held but never collected";
        return false;
      }
    }
    tally.items = std::max<int>(tally.items, static_cast<int>(held.size()));
    if (s.zoom) tally.views.insert(s.current_zoom);
    if (s.Bg_Entered) tally.backgrounds.insert(s.current_bg);

    if (settled) {
      const Global& g = *scene().root().get_component<Global>();
      if (g.Boxes && g.Boxes->active_in_hierarchy()) {
        std::vector<int> inv;
        for (int i = 0; i < s.inv_arr.size(); ++i) inv.push_back(s.inv_arr[i]);
        // A box arrives when the item's flight to the bar ends: give it up to 5 seconds.
        for (int k = 0; k < 300 && bar_items(*g.Boxes) != inv; ++k) frames(1);
        if (const std::vector<int> bar = bar_items(*g.Boxes); bar != inv) {
          ADD_FAILURE() << at << ": the bar shows " << ::testing::PrintToString(bar) << ", inv_arr is "
                        << ::testing::PrintToString(inv);
          return false;
        }
      }
      if (const std::string lying = taken_item_in_room(scene().root()); !lying.empty()) {
        ADD_FAILURE() << at << ": " << lying << " is held or used and still lies in a room";
        return false;
      }
    }
    return true;
  }

  // What the bar shows, counting the item hidden while the inner view it opened is open.
  std::vector<int> bar_items(const Node& column) {
    std::vector<int> bar = box_add::shown_items(column);
    const Global::Shared& s = Global::shared(scene());
    if (const Node* opener = s.inner_open ? s.current_inner_box : nullptr; opener && opener->parent())
      for (std::size_t i = 0; i < column.child_count(); ++i)
        if (column.child(i) == opener->parent() && bar[i] == -1) bar[i] = opener->sibling_index();
    return bar;
  }

  // The game's last log lines, with the steps marked, to read what led to a failure.
  void print_log_tail(std::size_t count) {
    const auto& lines = game_->backend->log().lines();
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
      std::fprintf(stderr, "  log: %s\n", lines[i].text.c_str());
  }

  // The path of a live collectable object whose item was taken already, or empty.
  std::string taken_item_in_room(const Node& node) {
    if (!node.active_self()) return {};
    if (const auto* c = node.get_component<Object_Collect>();
        c && c->active_and_enabled() && node.name.starts_with("obj")) {
      const int item = std::atoi(node.name.c_str() + 3);
      const auto* box = node.get_component<BoxCollider>();
      if (item > 0 && item < 105 && Global::shared(scene()).obj_arr[static_cast<std::size_t>(item)] && box &&
          box->active_and_enabled())
        return node.path();
    }
    for (const auto& child : node.children())
      if (std::string p = taken_item_in_room(*child); !p.empty()) return p;
    return {};
  }

  const PlatformKind platform_;
  const std::uint32_t seed_;
  std::mt19937 random_;
  ScratchFolder data_{"corvanth-monkey"};
  ComponentRegistry registry_;
  std::unique_ptr<HeadlessGame> game_;
  std::vector<std::vector<std::uint8_t>> saves_;  // the walkthrough's saves, to resume from
  std::vector<Rect> targets_;
  std::size_t log_seen_ = 0;
  long frames_run_ = 0;
  long gate_closed_at_ = 0;  // the last frame count at which taps were let in
  std::vector<std::vector<bool>> progress_;
};

// "Yes" in the "Exit Game" dialog quits; play goes on in a game started again, whose frames run.
TEST(Monkey, ExitGameYesStartsTheGameAgain) {
  for (const PlatformKind platform : {PlatformKind::desktop, PlatformKind::android, PlatformKind::web}) {
    SCOPED_TRACE(platform_name(platform));
    Monkey monkey(platform, 1);
    ASSERT_TRUE(monkey.play(0, Monkey::Kind::back));
    ASSERT_EQ(monkey.dialog_buttons(), (std::vector<std::string>{"Yes", "No"}));
    ASSERT_TRUE(monkey.play(1, Monkey::Kind::answer, "Yes"));
    EXPECT_EQ(monkey.tally.quits, 1);
    EXPECT_TRUE(monkey.dialog_buttons().empty());
    const double started = monkey.game_time();
    ASSERT_TRUE(monkey.play(2, Monkey::Kind::wait));
    EXPECT_GE(monkey.game_time() - started, 0.5);  // a wait is 30 frames or more
  }
}

// One run a platform, so that the long runs go side by side: --gtest_filter='Monkey/RandomPlay.*/android'.
class RandomPlay : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomPlay, OverTheBuiltInGameBreaksNothing) {
  PlatformKind platform{};
  ASSERT_TRUE(parse_platform(GetParam(), platform));
  const long steps = env_number("CORV_MONKEY_STEPS", std::getenv("CORV_LONG") ? 35000 : 400);
  const auto seed =
      static_cast<std::uint32_t>(env_number("CORV_MONKEY_SEED", 1)) + static_cast<std::uint32_t>(platform);
  SCOPED_TRACE(std::string(platform_name(platform)) + ", seed " + std::to_string(seed));
  Watchdog dog(std::chrono::seconds(60));
  Monkey monkey(platform, seed);
  const std::size_t saves = monkey.record_walkthrough();
  const long reloads = env_number("CORV_MONKEY_RELOADS", std::getenv("CORV_LONG") ? steps / 250 : 2);
  std::mt19937 pick_reloads(seed);
  for (long k = 0; k < reloads; ++k) monkey.reload_at.insert(std::uniform_int_distribution<long>(0, steps - 1)(pick_reloads));
  const auto started = std::chrono::steady_clock::now();
  long n = 0;
  while (n < steps && monkey.step(n, dog)) ++n;
  const Tally& t = monkey.tally;
  std::printf(
      "monkey %s seed %u: %ld steps in %.0f s (%ld taps, %ld in bursts, %ld off target, %ld drags, %ld waits, %ld "
      "Back, %ld dialog "
      "answers, %ld relaunches, %ld quits, %ld resumed from %zu walkthrough saves, %ld reloads); views seen open %zu, "
      "backgrounds "
      "%zu, most items held %d; by random play: %zu targets used, %zu items taken, %zu puzzles solved, %zu doors "
      "opened, %zu clues seen\n",
      platform_name(platform), seed, n,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), t.taps, t.bursts, t.misses,
      t.drags, t.waits, t.backs, t.dialogs, t.relaunches, t.quits, t.resumes, saves, t.reloads, t.views.size(),
      t.backgrounds.size(), t.items, t.set_by_play[0].size(), t.set_by_play[1].size(), t.set_by_play[2].size(),
      t.set_by_play[3].size(), t.set_by_play[4].size());
  EXPECT_EQ(n, steps);
}

INSTANTIATE_TEST_SUITE_P(Monkey, RandomPlay, ::testing::Values("desktop", "android", "web"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace corv::testing
