// The save file against the platform's own serialiser (Mono's BinaryFormatter): files written here
// read there with every member, and files written there read here as the same record; the same for
// every save the game itself leaves along its walkthrough.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "binary_run.h"
#include "core/save_stream.h"
#include "headless_game.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// One character per flag in index order, so a mismatch in the printed text shows which index
// differs.
std::string flags(const FlagArray& a) {
  std::string s;
  for (bool b : a) s += b ? '1' : '0';
  return s;
}

// What the C# program prints for a record.
std::string describe(const SaveData& d) {
  // Each item is followed by a comma, the last one too; the text is compared whole with the C#
  // program's output, so labels, order and line ends must agree on both sides.
  std::string items;
  for (int v : d.inv_arr.items()) items += std::to_string(v) + ",";
  // Capacity and modification count are printed beside the items because the serialised list
  // carries them as members: two lists with equal items can still differ here.
  return "hit_arr=" + flags(d.hit_arr) + "\nobj_eff_arr1=" + flags(d.obj_eff_arr1) + "\nobj_arr=" + flags(d.obj_arr) +
         "\nseen_arr=" + flags(d.seen_arr) + "\ncode_arr=" + flags(d.code_arr) + "\ndoor_arr=" + flags(d.door_arr) +
         "\ninv_arr=" + items + "\ncapacity=" + std::to_string(d.inv_arr.capacity()) +
         "\nversion=" + std::to_string(d.inv_arr.modification_count()) + "\nresume=" + (d.resume ? "true" : "false") +
         "\n";
}

// A fresh game and states a player passes through: items taken and used (the list grows past its
// first capacity), places opened, codes solved, a game to resume.
std::vector<std::pair<std::string, SaveData>> states() {
  // Each state is a copy of the one before with more added, so a fault that shows first in
  // "middle" points to what that step added.
  std::vector<std::pair<std::string, SaveData>> out;
  out.emplace_back("fresh", SaveData::fresh());
  SaveData early = SaveData::fresh();
  early.resume = true;
  early.seen_arr[0] = early.seen_arr[1] = true;
  early.obj_arr[3] = true;
  early.inv_arr.add(3);
  out.emplace_back("early", early);
  SaveData middle = early;
  for (int i : {5, 8, 13, 21, 34, 55, 89, 104})
    middle.hit_arr[static_cast<std::size_t>(i)] = middle.obj_eff_arr1[static_cast<std::size_t>(i)] = true;
  middle.code_arr[2] = middle.door_arr[1] = true;
  // Five items go in and 9 comes out again, a net gain of four, but the removal also counts as a
  // modification, so the list's version runs ahead of its length.
  for (int item : {7, 9, 12, 4, 11}) middle.inv_arr.add(item);
  middle.inv_arr.remove_first(9);
  out.emplace_back("middle", middle);
  SaveData late = middle;
  // Sets the even indices from 0 to 104. The flags copied from "middle" stay, so hit_arr also
  // keeps its odd ones, such as 5 and 13.
  for (std::size_t i = 0; i < 105; i += 2) late.seen_arr[i] = late.hit_arr[i] = true;
  for (int item = 1; item <= 12; ++item) late.inv_arr.add(item);
  out.emplace_back("late", late);
  return out;
}

bool have(const char* tool) {
  // The shell's own lookup: exit status 0 means that the tool is on the path, and its output is
  // thrown away.
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The C# program built from tests/data/interop, reading and rewriting save files.
class Mono {
 public:
  Mono() {
    const std::string compile = "mcs -nologo -out:" + shell_quote(exe_.string()) + " " +
                                shell_quote(CORV_TEST_DATA "/interop/Corvanth.cs") + " >" +
                                shell_quote((dir_.path() / "mcs.log").string()) + " 2>&1";
    built_ = std::system(compile.c_str()) == 0;
    if (!built_) ADD_FAILURE() << read_text(dir_.path() / "mcs.log");
  }
  bool built() const { return built_; }

  // `bytes` read there, as the program describes the record, and rewritten there: the file it writes.
  // Fails the test and returns false when the program fails.
  bool round_trip(const std::vector<std::uint8_t>& bytes, std::string& described, std::vector<std::uint8_t>& theirs) {
    const fs::path ours = dir_.path() / "ours", rewritten = dir_.path() / "theirs", out = dir_.path() / "out";
    std::ofstream(ours, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string read = "mono " + shell_quote(exe_.string()) + " read " + shell_quote(ours.string()) + " >" +
                             shell_quote(out.string()) + " 2>&1";
    if (std::system(read.c_str()) != 0) {
      ADD_FAILURE() << read_text(out);
      return false;
    }
    described = read_text(out);
    const std::string rewrite = "mono " + shell_quote(exe_.string()) + " rewrite " + shell_quote(ours.string()) + " " +
                                shell_quote(rewritten.string()) + " >" + shell_quote(out.string()) + " 2>&1";
    if (std::system(rewrite.c_str()) != 0) {
      ADD_FAILURE() << read_text(out);
      return false;
    }
    theirs = read_bytes(rewritten);
    return true;
  }

 private:
  ScratchFolder dir_{"corv-interop"};
  fs::path exe_ = dir_.path() / "Corvanth.exe";
  bool built_ = false;
};

TEST(Interop, TheSaveFileReadsAndWritesWithThePlatformsSerialiser) {
  if (!have("mcs") || !have("mono"))
    GTEST_SKIP() << "Mono is not installed (tools/deps.sh installs mono-mcs and mono-runtime)";
  Mono mono;
  ASSERT_TRUE(mono.built());
  for (const auto& [name, state] : states()) {
    SCOPED_TRACE(name);
    std::string described;
    std::vector<std::uint8_t> theirs;
    ASSERT_TRUE(mono.round_trip(write_save_stream(state), described, theirs));
    EXPECT_EQ(described, describe(state));
    const SaveReadResult back = read_save_stream(theirs);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.data, state);
  }
}

// The files the game writes as the walkthrough plays, from the first pick-up to the completion page.
TEST(Interop, EverySaveAlongTheWalkthroughReadsThereAndBack) {
  if (!have("mcs") || !have("mono"))
    GTEST_SKIP() << "Mono is not installed (tools/deps.sh installs mono-mcs and mono-runtime)";
  Mono mono;
  ASSERT_TRUE(mono.built());
  const std::vector<std::vector<std::uint8_t>> saves = walkthrough_saves(PlatformKind::desktop);
  ASSERT_GT(saves.size(), 20u);
  for (std::size_t k = 0; k < saves.size(); ++k) {
    SCOPED_TRACE("save " + std::to_string(k + 1) + " of " + std::to_string(saves.size()));
    const SaveReadResult ours = read_save_stream(saves[k]);
    ASSERT_TRUE(ours) << ours.error;
    std::string described;
    std::vector<std::uint8_t> theirs;
    ASSERT_TRUE(mono.round_trip(saves[k], described, theirs));
    EXPECT_EQ(described, describe(*ours.data));
    EXPECT_EQ(theirs, saves[k]) << "BinaryFormatter writes the same record byte for byte";
  }
}

}  // namespace
}  // namespace corv::testing
