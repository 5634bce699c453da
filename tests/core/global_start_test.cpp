// The scene root's start-up and per-frame step, the save file at start-up, ResetData.
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_stream.h"
#include "game_fixture.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"

#include <set>

namespace corv::testing {
namespace {

// A path that cannot be opened gives an empty vector, so a comparison with expected bytes fails by
// value instead of throwing.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the fixture loads; an existing file is emptied first.
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(GlobalStartTest, FreshInstallWritesTheStartStateAndShowsTheTitlePage) {
  GameFixture g;
  g.load();
  EXPECT_TRUE(g.log().contains("save file not exist"));
  EXPECT_FALSE(g.log().contains("load game"));
  ASSERT_TRUE(std::filesystem::exists(g.save_path()));
  // The start state has to reach the disk at start-up, before the player has done anything, in the
  // same bytes the writer gives for a fresh record.
  EXPECT_EQ(read_bytes(g.save_path()), write_save_stream(SaveData::fresh()));
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(g.at("Title").active_self());
  EXPECT_FALSE(g.at("black").active_self());
  EXPECT_FALSE(g.at("Box").active_self());
  EXPECT_FALSE(g.at("inventory").active_self());
  EXPECT_TRUE(g.at("Title/Test_Btn").active_self()) << "testing defaults to true";
  EXPECT_EQ(g.at("Title/version").get_component<TextLabel>()->text, "Current version 0.0.26");
  EXPECT_EQ(g.at("Title/inst/text").get_component<TextLabel>()->text, "Find the way out.");
  EXPECT_EQ(g.S().ibox_pos, (Vec3{580, 200, 0}));
  EXPECT_EQ(g.scene().scaler().match, 0.0f);
}

TEST(GlobalStartTest, AnExistingSaveIsLoaded) {
  GameFixture g;
  SaveData saved = SaveData::fresh();
  saved.code_arr[7] = true;
  saved.hit_arr = std::vector<bool>(50, true);  // the file's length is kept
  saved.inv_arr.add(5);
  saved.inv_arr.add(5);
  saved.resume = true;
  write_bytes(g.save_path(), write_save_stream(saved));
  g.load();
  EXPECT_TRUE(g.log().contains("load game"));
  EXPECT_TRUE(g.S().code_arr[7]);
  EXPECT_EQ(g.S().hit_arr.size(), 50u);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 5, 5}));
  EXPECT_TRUE(g.S().resume);
  EXPECT_EQ(read_bytes(g.save_path()), write_save_stream(saved)) << "loading does not rewrite the file";
  // With 50 flags the last index is 49, yet 49 with 2 throws while 48 with 2 passes. The check
  // therefore covers more than the index it is given and takes its bound from the loaded length,
  // not from the usual 105.
  EXPECT_TRUE(g.global().condition_check(48, 2));
  EXPECT_THROW(g.global().condition_check(49, 2), content_error) << "past the file's array, never a read";
}

TEST(GlobalStartTest, ADamagedSaveNeverCrashesAndIsKeptBesideAFreshOne) {
  SaveData mid = SaveData::fresh();
  mid.seen_arr[3] = mid.code_arr[12] = mid.door_arr[1] = true;
  mid.inv_arr.add(5);
  const std::vector<std::uint8_t> good = write_save_stream(mid);
  std::vector<std::vector<std::uint8_t>> damaged;
  // Cut 0 gives an empty file, so a save that exists but holds nothing is among the cases.
  for (std::size_t cut = 0; cut < good.size(); cut += 7) damaged.emplace_back(good.begin(), good.begin() + cut);
  for (std::size_t at = 0; at < good.size(); at += 13) {
    damaged.push_back(good);
    damaged.back()[at] ^= 0x5A;
  }
  int unreadable = 0;
  for (const auto& bytes : damaged) {
    GameFixture g;
    write_bytes(g.save_path(), bytes);
    g.load();
    ASSERT_TRUE(g.at("Title").active_self());
    if (!g.log().contains("is unreadable")) continue;  // some flips still read as a valid record
    ++unreadable;
    EXPECT_EQ(read_bytes(g.save_path() + ".unreadable-1"), bytes) << "the player's file is kept";
    EXPECT_EQ(read_bytes(g.save_path()), write_save_stream(SaveData::fresh())) << "play starts fresh";
    EXPECT_FALSE(g.S().resume);
  }
  // The stream is 1077 bytes long, 1069 for a fresh record and 8 more for the fifth item and its
  // null run, which gives 154 cuts and 83 flips. More than 118 of these 237 files must be refused,
  // and the cuts alone are enough for that.
  EXPECT_GT(unreadable, static_cast<int>(damaged.size()) / 2);
}

// The kept copy takes the next free number: with -1 taken, the three bad bytes go to -2 and the
// older two-byte copy stays as it was.
TEST(GlobalStartTest, ASecondUnreadableFileDoesNotReplaceTheFirstKeptOne) {
  GameFixture g;
  write_bytes(g.save_path(), {1, 2, 3});
  write_bytes(g.save_path() + ".unreadable-1", {9, 9});
  g.load();
  EXPECT_EQ(read_bytes(g.save_path() + ".unreadable-1"), (std::vector<std::uint8_t>{9, 9}));
  EXPECT_EQ(read_bytes(g.save_path() + ".unreadable-2"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// The data folder with a save file that exists but cannot be read (an I/O or permission fault,
// which the root user of the test machine cannot cause with file modes).
struct FilesFailingToReadTheSave : LocalFiles {
  using LocalFiles::LocalFiles;
  // Failure is reported as nullopt for the save's name alone. Other names, and the other inherited
  // operations, still reach the real folder, so the file exists there and can be kept.
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override {
    if (name == "Corvanth.txt") return std::nullopt;
    return LocalFiles::read(name);
  }
};

TEST(GlobalStartTest, ASaveThatCannotBeReadIsKeptNotDeleted) {
  GameFixture g;
  SaveData mid = SaveData::fresh();
  mid.code_arr[12] = true;
  const std::vector<std::uint8_t> bytes = write_save_stream(mid);
  write_bytes(g.save_path(), bytes);
  FilesFailingToReadTheSave files(g.files.folder());
  // The file service is swapped between load(false) and the first frames call, because the
  // start-up read must already go through the failing one.
  g.load(false);
  g.scene().services().files = &files;
  g.frames();
  ASSERT_TRUE(g.at("Title").active_self());
  EXPECT_TRUE(g.log().contains("is unreadable"));
  EXPECT_EQ(read_bytes(g.save_path() + ".unreadable-1"), bytes) << "the player's file is kept";
  EXPECT_EQ(read_bytes(g.save_path()), write_save_stream(SaveData::fresh())) << "play starts fresh";
}

TEST(GlobalStartTest, ResetDataWithoutAFileChangesNothing) {
  GameFixture g;
  g.load();
  std::filesystem::remove(g.save_path());
  g.S().code_arr[4] = true;
  g.S().inv_arr.add(9);
  g.global().ResetData();
  EXPECT_TRUE(g.S().code_arr[4]);
  EXPECT_EQ(g.S().inv_arr.size(), 5);
  EXPECT_FALSE(g.log().contains("Data reset complete!"));
}

TEST(GlobalStartTest, ResetDataWithAFileDeletesItAndFreshensTheProgressOnly) {
  GameFixture g;
  g.load();
  g.S().code_arr[4] = true;
  g.S().resume = true;
  g.S().inv_arr.add(9);
  g.S().current_bg = 3;
  g.S().Score = 9000;
  g.global().ResetData();
  EXPECT_FALSE(std::filesystem::exists(g.save_path())) << "the next save writes the fresh state";
  EXPECT_FALSE(g.S().code_arr[4]);
  EXPECT_FALSE(g.S().resume);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
  // The loaded list had count 4 and adding 9 made it 5, so a 4 here means a new list took its
  // place; emptying and refilling the old one would have counted on.
  EXPECT_EQ(g.S().inv_arr.modification_count(), 4) << "a fresh list";
  EXPECT_EQ(g.S().current_bg, 3) << "run-time state is not touched";
  EXPECT_EQ(g.S().Score, 9000);
  EXPECT_TRUE(g.log().contains("Data reset complete!"));
}

// The inner block destroys the first game before the second starts, so a value kept in static
// state would show up in the second.
TEST(GlobalStartTest, EachSceneIsAFreshGame) {
  {
    GameFixture g;
    g.load();
    g.S().code_arr[1] = true;
    g.S().mouse_enabled = false;
  }
  GameFixture g;
  g.load();
  EXPECT_FALSE(g.S().code_arr[1]);
  EXPECT_TRUE(g.S().mouse_enabled);
}

TEST(GlobalStartTest, PlatformBranchesOfStartUp) {
  {
    GameFixture g(PlatformKind::android);
    g.load();
    EXPECT_EQ(g.scene().scaler().match, 1.0f);
    EXPECT_FALSE(g.at("inventory/Web_logo").active_self());
    EXPECT_FALSE(g.at("inventory/Android_link").active_self());
    EXPECT_FALSE(g.at("Title/Android_Title Banner").active_self());
  }
  {
    GameFixture g(PlatformKind::web);
    g.load();
    EXPECT_TRUE(g.at("Title/Android_Title Banner").active_self());
  }
  {
    GameFixture g(PlatformKind::desktop);
    g.load();
    EXPECT_TRUE(g.at("inventory/Web_logo").active_self());
    EXPECT_FALSE(g.at("Title/Android_Title Banner").active_self()) << "keeps its scene state";
  }
}

TEST(GlobalStartTest, PerFrameStepShowsThePopupButtonAndTheCloseControl) {
  GameFixture g;
  g.load();
  g.at("inventory").set_active(true);
  Node& pop = g.at("inventory/pop_up_btn");
  Node& close = g.at("zoom_container/zoom_close");
  // The button needs popup_loaded and Bg_Entered both set and zoom and inner_open both clear. The
  // steps below change these in turn and run the frames after each change, because the per-frame
  // step is what updates the nodes.
  g.S().popup_loaded = true;
  g.frames();
  EXPECT_FALSE(pop.active_self()) << "no background entered yet";
  g.S().Bg_Entered = true;
  g.frames();
  EXPECT_TRUE(pop.active_self());
  EXPECT_FALSE(close.active_self());
  g.S().zoom = true;
  g.frames();
  EXPECT_FALSE(pop.active_self());
  EXPECT_TRUE(close.active_self());
  EXPECT_EQ(close.local_scale, (Vec3{100, 100, 1}));
  // Clearing zoom and setting inner_open before the same frame shows that inner_open alone hides
  // the button and shows the close control.
  g.S().zoom = false;
  g.S().inner_open = true;
  g.frames();
  EXPECT_FALSE(pop.active_self());
  EXPECT_TRUE(close.active_self());
}

TEST(GlobalStartTest, BoxSkinIsDrawnOncePerLaunchAndShared) {
  std::set<std::string> skins;
  for (std::uint32_t seed = 0; seed < 12; ++seed) {
    GameFixture g;
    g.seed = seed;
    g.load();
    const auto* box = g.at("Box").get_component<SpriteRenderer>();
    const auto* tmpl = g.at("iBox").get_component<SpriteRenderer>();
    EXPECT_EQ(box->sprite.path(), tmpl->sprite.path());
    skins.insert(box->sprite.path());
  }
  // At least three different skins must come out of seeds 0 to 11. The seed is set before load
  // because the skin is drawn during loading.
  EXPECT_GT(skins.size(), 2u) << "the skin is random";
}

TEST(GlobalStartTest, MouseEnableHidesTheOverlayAndOpensTheGate) {
  GameFixture g;
  g.load();
  g.S().mouse_enabled = false;
  g.global().invoke("mouse_enab_fun", 0.2);
  // 0.1 s is short of the 0.2 s delay, and the further 0.15 s brings the total to 0.25 s, past it,
  // so the call is seen both pending and done.
  g.seconds(0.1);
  EXPECT_FALSE(g.S().mouse_enabled);
  g.seconds(0.15);
  EXPECT_TRUE(g.S().mouse_enabled);
  EXPECT_FALSE(g.at("blur_mc").active_self());
}

}  // namespace
}  // namespace corv::testing
