// The save stream against hand-laid byte sequences: what the writer produces, what the reader accepts,
// and how the reader copes with damaged and malformed input.
#include "core/save_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "mid_game_state.h"
#include "save_stream_bytes.h"

namespace corv::testing {
namespace {

// Every occurrence of `from` replaced by `to` of the same length.
Bytes replaced(Bytes b, std::string_view from, std::string_view to) {
  // Equal sizes keep the length prefixes and offsets in the stream true, so a changed name is the
  // one thing wrong with the result.
  EXPECT_EQ(from.size(), to.size());
  bool found = false;
  // The search goes on after each hit because a name can occur twice: the list's class name stands
  // in the save record's member types and again in the list's own class record.
  for (auto it = b.begin(); (it = std::search(it, b.end(), from.begin(), from.end())) != b.end(); ++it) {
    std::copy(to.begin(), to.end(), it);
    found = true;
  }
  // Without this check a pattern that does not occur would leave the stream unchanged, and the
  // caller would test a valid file.
  EXPECT_TRUE(found) << from;
  return b;
}

Bytes without_last(Bytes b) {
  b.pop_back();
  return b;
}

SaveData read_ok(const Bytes& bytes) {
  SaveReadResult r = read_save_stream(bytes);
  EXPECT_TRUE(r) << r.error;
  EXPECT_TRUE(r.error.empty());
  // A failed read has no data to dereference, so a default record is returned and the calling test
  // goes on to report its own mismatch too.
  return r ? *r.data : SaveData{};
}

// ---- writer -------------------------------------------------------------------------------------

TEST(SaveStreamWriter, BeginsWithTheSerializationHeader) {
  const Bytes out = write_save_stream(SaveData::fresh());
  ASSERT_GE(out.size(), 17u);
  const Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                          0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 17), expected);
  EXPECT_EQ(out.back(), 0x0B);
}

TEST(SaveStreamWriter, FreshGameIsWrittenByteForByte) {
  // Apart from the header, the bytes are written out here rather than built from the record
  // helpers, so an error shared by the writer and those helpers would still show. Each flag array
  // takes 115 bytes: 10 in front of 105 one-byte flags. The list holds four placeholder zeros,
  // which fill its capacity of four, so no null record follows them.
  const Bytes expected = cat({
      kHeader,
      {0x0C, 0x02, 0x00, 0x00, 0x00, 0x40},
      text("Corvanth, Version=0.0.26.0, Culture=neutral, PublicKeyToken=null"),
      {0x05, 0x01, 0x00, 0x00, 0x00, 0x0F},
      text("Global+SaveData"),
      {0x08, 0x00, 0x00, 0x00},
      {0x07},
      text("hit_arr"),
      {0x0C},
      text("obj_eff_arr1"),
      {0x07},
      text("obj_arr"),
      {0x08},
      text("seen_arr"),
      {0x08},
      text("code_arr"),
      {0x08},
      text("door_arr"),
      {0x07},
      text("inv_arr"),
      {0x06},
      text("resume"),
      {0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03, 0x00},
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x1C},
      text("System.Collections.ArrayList"),
      {0x01},
      {0x02, 0x00, 0x00, 0x00},
      {0x09, 0x03, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x09, 0x05, 0x00, 0x00, 0x00, 0x09, 0x06, 0x00,
       0x00, 0x00, 0x09, 0x07, 0x00, 0x00, 0x00, 0x09, 0x08, 0x00, 0x00, 0x00, 0x09, 0x09, 0x00, 0x00, 0x00, 0x00},
      {0x0F, 0x03, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x0F, 0x04, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x0F, 0x05, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x0F, 0x06, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x0F, 0x07, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x0F, 0x08, 0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x01},
      repeat(105, 0),
      {0x04, 0x09, 0x00, 0x00, 0x00, 0x1C},
      text("System.Collections.ArrayList"),
      {0x03, 0x00, 0x00, 0x00},
      {0x06},
      text("_items"),
      {0x05},
      text("_size"),
      {0x08},
      text("_version"),
      {0x05, 0x00, 0x00, 0x08, 0x08},
      {0x09, 0x0A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
      {0x10, 0x0A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
      {0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00,
       0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00},
      {0x0B},
  });
  // 17 header + 70 library + 144 class + 36 values + 6 * 115 arrays + 78 list + 33 backing + 1 end.
  ASSERT_EQ(expected.size(), 1069u);
  EXPECT_EQ(write_save_stream(SaveData::fresh()), expected);
  EXPECT_EQ(fresh_game_stream(), expected);  // the shared hand layout agrees
}

// The stream of `d` when its six arrays are 105 false entries: everything from the list on varies.
Bytes expected_with_list(bool resume, const Bytes& list_and_backing) {
  // The references from standard_refs() name objects 3 to 9, so the given list must carry id 9 or
  // the reference to it stays unresolved.
  return cat(
      {kHeader, library_record(), record_class(), standard_refs(resume ? 1 : 0), six_arrays(), list_and_backing, kEnd});
}

// Free slots of the backing array are written as nulls: one as 0x0A, 2 to 255 as 0x0D with a
// one-byte count, more as 0x0E with a 32-bit count. The cases include 1, 255 and 256, where the
// choice changes.
TEST(SaveStreamWriter, TrailingNullSlotsUseTheShortestNullRecord) {
  struct Case {
    const char* name;
    std::vector<int> adds;     // after the four placeholders
    std::vector<int> removes;  // then these, first equal entry each
    Bytes list_and_backing;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"fresh list: no nulls", {}, {}, cat({list_class(9, 10, 4, 4), object_array(10, 4, int_entries({0, 0, 0, 0}))})});
  // Removing one zero leaves three entries in four slots, so one is free. The modification count
  // is 5, four for filling the list and one for the removal.
  cases.push_back({"one free slot: 0x0A",
                   {},
                   {0},
                   cat({list_class(9, 10, 3, 5), object_array(10, 4, cat({int_entries({0, 0, 0}), {0x0A}}))})});
  cases.push_back(
      {"five entries: capacity 8, run of 3",
       {12},
       {},
       cat({list_class(9, 10, 5, 5), object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}}))})});
  // Capacity stays 8 after the two removals, leaving 3 entries and 5 free slots; the modification
  // count is 4 + 1 + 2 = 7.
  cases.push_back({"removals do not shrink",
                   {12},
                   {0, 12},
                   cat({list_class(9, 10, 3, 7), object_array(10, 8, cat({int_entries({0, 0, 0}), {0x0D, 0x05}}))})});
  {
    Case c{"255 nulls: 0x0D FF", {}, {}, {}};
    // Doubling from 4 reaches 512 for 257 entries, which leaves 255 slots free, the largest count
    // that one byte can hold.
    for (int i = 0; i < 253; ++i) c.adds.push_back(i + 1);  // 257 entries, capacity 512
    Bytes entries = int_entries({0, 0, 0, 0});
    for (int i = 0; i < 253; ++i) entries = cat({entries, int_entry(i + 1)});
    c.list_and_backing = cat({list_class(9, 10, 257, 257), object_array(10, 512, cat({entries, {0x0D, 0xFF}}))});
    cases.push_back(c);
    // The same adds with one zero removed: 256 entries and 256 free slots, one too many for a
    // single byte, so the run length takes four bytes, low byte first: 00 01 00 00. The
    // modification count is 257 + 1 = 258.
    Case d{"256 nulls: 0x0E", c.adds, {0}, {}};
    Bytes fewer = int_entries({0, 0, 0});
    for (int i = 0; i < 253; ++i) fewer = cat({fewer, int_entry(i + 1)});
    d.list_and_backing =
        cat({list_class(9, 10, 256, 258), object_array(10, 512, cat({fewer, {0x0E, 0x00, 0x01, 0x00, 0x00}}))});
    cases.push_back(d);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData d = SaveData::fresh();
    for (int v : c.adds) d.inv_arr.add(v);
    // The removal happens inside the assertion; a value that is not in the list ends the test, as
    // the expected bytes would no longer describe the list.
    for (int v : c.removes) ASSERT_TRUE(d.inv_arr.remove_first(v));
    // Writer and reader are both held to the same hand-laid bytes, so neither can hide an error of
    // the other, as a plain round trip could.
    EXPECT_EQ(write_save_stream(d), expected_with_list(false, c.list_and_backing));
    EXPECT_EQ(read_ok(expected_with_list(false, c.list_and_backing)), d);
  }
}

TEST(SaveStreamWriter, FlagsAndResumeAreRawBytes) {
  SaveData d = SaveData::fresh();
  // The flags sit at different positions in different arrays, the first index and the last (104)
  // among them, so swapped arrays or an offset by one would change the result.
  d.hit_arr[0] = true;
  d.obj_eff_arr1[1] = true;
  d.door_arr[104] = true;
  d.resume = true;
  Bytes flags_none = repeat(105, 0), hit = flags_none, eff = flags_none, door = flags_none;
  hit[0] = 1;
  eff[1] = 1;
  door[104] = 1;
  const Bytes expected =
      cat({kHeader, library_record(), record_class(), standard_refs(1), bool_array(3, hit), bool_array(4, eff),
           bool_array(5, flags_none), bool_array(6, flags_none), bool_array(7, flags_none), bool_array(8, door),
           list_class(9, 10, 4, 4), object_array(10, 4, int_entries({0, 0, 0, 0})), kEnd});
  EXPECT_EQ(write_save_stream(d), expected);
}

TEST(SaveStreamWriter, LongNamesGetMultiByteLengths) {
  SaveStreamNames names;
  // The length is stored in groups of seven bits, low group first, with 0x80 set while more
  // follow: 200 = 1 * 128 + 72, so the bytes are 72 + 128 = 0xC8 and then 0x01.
  names.library = std::string(200, 'L');  // 200 = 0xC8 0x01
  const Bytes out = write_save_stream(SaveData::fresh(), names);
  const Bytes expected_start = cat({kHeader, {0x0C, 0x02, 0x00, 0x00, 0x00, 0xC8, 0x01}, repeat(200, 'L'), {0x05}});
  ASSERT_GT(out.size(), expected_start.size());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expected_start.size())), expected_start);
  // This reads with the default names, so the library name is not something the reader compares.
  EXPECT_EQ(read_ok(out), SaveData::fresh());
}

TEST(SaveStreamReader, UsesTheGivenListNames) {
  SaveStreamNames names;
  names.list_class = "Other.List";
  names.list_items = "items";
  names.list_size = "count";
  names.list_version = "stamp";
  SaveData d = mid_game_state();
  // Writer and reader must be given the same names: the stream carries them as text, and the
  // second read, with the defaults, fails on the class name.
  const Bytes bytes = write_save_stream(d, names);
  const SaveReadResult own = read_save_stream(bytes, names);
  ASSERT_TRUE(own) << own.error;
  EXPECT_EQ(*own.data, d);
  const SaveReadResult other = read_save_stream(bytes);
  EXPECT_FALSE(other);
  EXPECT_NE(other.error.find("is of class \"Other.List\", not \"System.Collections.ArrayList\""), std::string::npos)
      << other.error;
}

// ---- reader -------------------------------------------------------------------------------------

TEST(SaveStreamReader, ReadsTheHandLaidFreshGame) { EXPECT_EQ(read_ok(fresh_game_stream()), SaveData::fresh()); }

TEST(SaveStreamReader, KeepsTheArrayLengthsOfTheFile) {
  // The lengths are 50, 0, 1, 200, 105 and 104. None may be padded or cut to the usual 105, or
  // writing the record again would not give the same bytes.
  const Bytes bytes = cat({kHeader, library_record(), record_class(), standard_refs(), bool_array(3, repeat(50, 1)),
                           bool_array(4, {}), bool_array(5, {1}), bool_array(6, repeat(200, 0)),
                           bool_array(7, repeat(105, 0)), bool_array(8, repeat(104, 0)), list_class(9, 10, 4, 4),
                           object_array(10, 4, int_entries({0, 0, 0, 0})), kEnd});
  const SaveData d = read_ok(bytes);
  EXPECT_EQ(d.hit_arr, FlagArray(50, true));
  EXPECT_TRUE(d.obj_eff_arr1.empty());
  EXPECT_EQ(d.obj_arr, FlagArray(1, true));
  EXPECT_EQ(d.seen_arr.size(), 200u);
  EXPECT_EQ(d.code_arr.size(), 105u);
  EXPECT_EQ(d.door_arr.size(), 104u);
  EXPECT_EQ(write_save_stream(d), bytes);
}

TEST(SaveStreamReader, RoundTripsKeepValuesOrderLengthsAndHistory) {
  std::vector<std::pair<const char*, SaveData>> cases;
  cases.emplace_back("fresh", SaveData::fresh());
  cases.emplace_back("mid game", mid_game_state());
  {
    SaveData d = SaveData::fresh();
    // After the removal the items are 0 0 0 0 7 3 7 0 3. The first 7 goes and the others keep
    // their order, which a list that sorts or drops repeats would lose.
    for (int v : {7, 7, 3, 7, 0, 3}) d.inv_arr.add(v);  // repeats, order
    d.inv_arr.remove_first(7);
    cases.emplace_back("repeated values", d);
  }
  {
    SaveData d = SaveData::fresh();
    d.hit_arr.assign(50, true);
    d.obj_eff_arr1.assign(0, false);
    d.obj_arr.assign(1, true);
    d.seen_arr.assign(300, false);
    d.seen_arr[299] = true;
    d.code_arr.assign(7, false);
    d.code_arr[3] = true;
    d.door_arr.assign(106, true);
    cases.emplace_back("odd array lengths", d);
  }
  {
    SaveData d = SaveData::fresh();
    d.inv_arr = TrackedIntList();  // empty list, never filled: capacity 0
    cases.emplace_back("empty list", d);
  }
  {
    SaveData d = SaveData::fresh();
    // The arguments are items, capacity and modification count. Three entries in 1000 slots leave
    // a null run of 997, and the negative count must come back unchanged. The smallest int is
    // written as a subtraction because 2147483648 does not fit an int.
    d.inv_arr = TrackedIntList({-5, 2147483647, -2147483647 - 1}, 1000, -17);
    cases.emplace_back("extreme values", d);
  }
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    const Bytes bytes = write_save_stream(data);
    const SaveData back = read_ok(bytes);
    EXPECT_EQ(back, data);
    EXPECT_EQ(back.inv_arr.capacity(), data.inv_arr.capacity());
    EXPECT_EQ(back.inv_arr.modification_count(), data.inv_arr.modification_count());
    EXPECT_EQ(write_save_stream(back), bytes);
  }
}

TEST(SaveStreamReader, LoadedListContinuesCountingWhenSavedAgain) {
  SaveData d = read_ok(expected_with_list(
      false, cat({list_class(9, 10, 5, 5), object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}}))})));
  // The loaded list has 5 entries in 8 slots, so 13 takes a free one: capacity stays 8, the null
  // run drops from 3 to 2, and the count goes on from the loaded 5 to 6 rather than starting
  // again.
  d.inv_arr.add(13);
  EXPECT_EQ(
      write_save_stream(d),
      expected_with_list(false, cat({list_class(9, 10, 6, 6),
                                     object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12, 13}), {0x0D, 0x02}}))})));
}

// The content every variant below encodes: flag 2 set in all six arrays, entries 0 0 0 0 12 in a
// backing array of 8, modification count 5, resume true.
Bytes variant_flags() {
  Bytes f = repeat(105, 0);
  f[2] = 1;
  return f;
}

SaveData variant_content() {
  SaveData d = SaveData::fresh();
  for (FlagArray* a : {&d.hit_arr, &d.obj_eff_arr1, &d.obj_arr, &d.seen_arr, &d.code_arr, &d.door_arr}) (*a)[2] = true;
  d.inv_arr = TrackedIntList({0, 0, 0, 0, 12}, 8, 5);
  d.resume = true;
  return d;
}

// Ids run from first_id to first_id + 5, and the member references in the class record must use
// the same numbers: with 20 the arrays are 20 to 25.
Bytes variant_arrays(std::uint32_t first_id = 3) {
  Bytes out;
  for (std::uint32_t id = first_id; id < first_id + 6; ++id) out = cat({out, bool_array(id, variant_flags())});
  return out;
}

// Whatever form nulls takes, it has to cover three slots, because five entries stand in a backing
// array of 8.
Bytes variant_list(const Bytes& nulls = {0x0D, 0x03}, std::uint32_t list_id = 9, std::uint32_t backing_id = 10) {
  return cat({list_class(list_id, backing_id, 5, 5),
              object_array(backing_id, 8, cat({int_entries({0, 0, 0, 0, 12}), nulls}))});
}

// The header names the root object by id, so the same number goes into the header and the class
// record.
Bytes variant_front(std::uint32_t root = 1) {
  return cat({header_with_root(root), library_record(), record_class(root)});
}

// A BinaryArray record of one dimension holding booleans.
Bytes binary_bool_array(std::uint32_t id, const Bytes& flags) {
  return cat({{0x07}, le32(id), {0x00}, le32(1), le32(static_cast<std::uint32_t>(flags.size())), {0x00, 0x01}, flags});
}

// The writer produces one layout, but the reader has to go by record types and ids, not by
// position. Each case below lays out the same content differently and must read as
// variant_content().
TEST(SaveStreamReader, AcceptsOtherValidFormsOfTheRecord) {
  const Bytes f = variant_flags();
  const Bytes list_members = cat({str("_items"), str("_size"), str("_version"), {0x05, 0x00, 0x00, 0x08, 0x08}});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Object ids are free as long as references match. Three free slots may be one record or
  // several, such as 0x0A and then a run of 2. An object may come before or after the list that
  // refers to it, or stand in place of the reference. In the inline case values run in member
  // order, so the list is followed by 0x01 for resume, and the backing array comes later. Without
  // member types the two counts are int_entry records, not raw numbers. Where two members share
  // object 3, object 4 is not defined.
  const Case cases[] = {
      {"as written", cat({variant_front(), standard_refs(1), variant_arrays(), variant_list(), kEnd})},
      {"other object ids", cat({variant_front(100), member_refs({20, 21, 22, 23, 24, 25, 40}, 1), variant_arrays(20),
                                variant_list({0x0D, 0x03}, 40, 41), kEnd})},
      {"three single nulls",
       cat({variant_front(), standard_refs(1), variant_arrays(), variant_list({0x0A, 0x0A, 0x0A}), kEnd})},
      {"a 32-bit null run",
       cat({variant_front(), standard_refs(1), variant_arrays(), variant_list({0x0E, 0x03, 0x00, 0x00, 0x00}), kEnd})},
      {"a null then a run",
       cat({variant_front(), standard_refs(1), variant_arrays(), variant_list({0x0A, 0x0D, 0x02}), kEnd})},
      {"list before the arrays", cat({variant_front(), standard_refs(1), variant_list(), variant_arrays(), kEnd})},
      {"backing array before the list",
       cat({variant_front(), standard_refs(1), variant_arrays(),
            object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})), list_class(9, 10, 5, 5), kEnd})},
      {"arrays in reverse order",
       cat({variant_front(), standard_refs(1), bool_array(8, f), bool_array(7, f), bool_array(6, f), bool_array(5, f),
            bool_array(4, f), bool_array(3, f), variant_list(), kEnd})},
      {"arrays and list inline in the member values",
       cat({variant_front(),
            variant_arrays(),
            list_class(9, 10, 5, 5),
            {0x01},
            object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})),
            kEnd})},
      {"backing array inline in the list", cat({variant_front(),
                                                standard_refs(1),
                                                variant_arrays(),
                                                {0x04},
                                                le32(9),
                                                str("System.Collections.ArrayList"),
                                                le32(3),
                                                list_members,
                                                object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})),
                                                le32(5),
                                                le32(5),
                                                kEnd})},
      {"list as a class of another library",
       cat({variant_front(),
            standard_refs(1),
            variant_arrays(),
            {0x0C},
            le32(3),
            str("mscorlib"),
            {0x05},
            le32(9),
            str("System.Collections.ArrayList"),
            le32(3),
            list_members,
            le32(3),
            ref(10),
            le32(5),
            le32(5),
            object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})),
            kEnd})},
      {"list as a class with id after an earlier list",
       cat({header_with_root(1),
            library_record(),
            list_class(50, 51, 0, 0),
            object_array(51, 0, {}),  // an unreferenced empty list defines the layout
            record_class(1),
            standard_refs(1),
            variant_arrays(),
            {0x01},
            le32(9),
            le32(50),
            ref(10),
            le32(5),
            le32(5),
            object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})),
            kEnd})},
      {"list as a class without member types",
       cat({variant_front(),
            standard_refs(1),
            variant_arrays(),
            {0x02},
            le32(9),
            str("System.Collections.ArrayList"),
            le32(3),
            str("_items"),
            str("_size"),
            str("_version"),
            ref(10),
            int_entry(5),
            int_entry(5),
            object_array(10, 8, cat({int_entries({0, 0, 0, 0, 12}), {0x0D, 0x03}})),
            kEnd})},
      {"arrays as general array records",
       cat({variant_front(), standard_refs(1), binary_bool_array(3, f), binary_bool_array(4, f),
            binary_bool_array(5, f), binary_bool_array(6, f), binary_bool_array(7, f), binary_bool_array(8, f),
            variant_list(), kEnd})},
      {"one array shared by two members",
       cat({variant_front(), member_refs({3, 3, 5, 6, 7, 8, 9}, 1), bool_array(3, f), bool_array(5, f),
            bool_array(6, f), bool_array(7, f), bool_array(8, f), variant_list(), kEnd})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_ok(c.bytes), variant_content());
  }
}

TEST(SaveStreamReader, HugeCapacityFromNullRunIsKeptWithoutAllocatingIt) {
  // One entry and a run of 0x7FFFFFFE nulls (FE FF FF 7F) fill 0x7FFFFFFF slots. The run has to
  // stay a number: storing each null would need room for two billion slots for a file of about a
  // thousand bytes.
  const Bytes list =
      cat({list_class(9, 10, 1, 3), object_array(10, 0x7FFFFFFF, cat({int_entry(5), {0x0E, 0xFE, 0xFF, 0xFF, 0x7F}}))});
  const Bytes bytes = expected_with_list(false, list);
  const SaveData d = read_ok(bytes);
  EXPECT_EQ(d.inv_arr.capacity(), 0x7FFFFFFF);
  EXPECT_EQ(d.inv_arr.items(), std::vector<int>{5});
  EXPECT_EQ(write_save_stream(d), bytes);
}

// ---- damaged and malformed input ------------------------------------------------------------------

void expect_clean_outcome(const Bytes& bytes, const std::string& what) {
  // Success and error text must exclude each other, so a caller may test either one; which of the
  // two happens is left open here.
  const SaveReadResult r = read_save_stream(bytes);
  if (r) {
    EXPECT_TRUE(r.error.empty()) << what;
  } else {
    EXPECT_FALSE(r.error.empty()) << what;
  }
}

TEST(SaveStreamReader, EveryTruncationIsAnError) {
  const Bytes whole = write_save_stream(mid_game_state());
  // The message end is the last byte, so each shorter prefix, the empty one included, lacks it and
  // must be refused, even where the cut falls between two records.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const SaveReadResult r = read_save_stream(std::span(whole.data(), n));
    EXPECT_FALSE(r) << "cut at " << n;
    EXPECT_FALSE(r.error.empty()) << "cut at " << n;
  }
}

TEST(SaveStreamReader, EveryFlippedByteReadsCleanlyOrFails) {
  const Bytes whole = write_save_stream(mid_game_state());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // The masks change low bits, a middle bit, the high bit and all eight at once. No result is
    // fixed, since a flip in a flag or an item can still leave a valid file.
    for (std::uint8_t mask : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
      Bytes b = whole;
      b[i] ^= mask;
      expect_clean_outcome(b, "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
    }
  }
}

TEST(SaveStreamReader, AFlippedFlagByteReadsAsThatFlag) {
  const Bytes whole = write_save_stream(mid_game_state());
  // The pattern is the front of the door_arr record: record type 0x0F, id 8, length 105 and the
  // element type, 10 bytes in all. Flag 50 then lies at the found position + 10 + 50.
  const Bytes door_start = cat({{0x0F}, le32(8), le32(105), {0x01}});
  auto at = std::search(whole.begin(), whole.end(), door_start.begin(), door_start.end());
  ASSERT_NE(at, whole.end());
  Bytes b = whole;
  b[static_cast<std::size_t>(at - whole.begin()) + door_start.size() + 50] ^= 0x01;
  SaveData expected = mid_game_state();
  // This needs mid_game_state() to leave door_arr[50] false, because the XOR with 1 flips the flag
  // and would clear one that was set.
  expected.door_arr[50] = true;
  EXPECT_EQ(read_ok(b), expected);
}

// Many random edits of valid files, with a fixed seed: every outcome is a clean read or an error, and
// whatever reads cleanly writes and reads back to the same record (the sanitizers watch for the rest).
TEST(SaveStreamReader, RandomlyEditedFilesReadCleanlyOrFail) {
  const Bytes seeds[] = {write_save_stream(mid_game_state()), write_save_stream(SaveData::fresh())};
  // Small numbers can hit ids, counts and lengths; the rest sit at the limits of seven bits, of
  // one byte and of a signed 32-bit number, where 0x80000000 becomes the smallest value and
  // 0xFFFFFFFF becomes -1.
  const std::uint32_t interesting[] = {0, 1, 2, 3, 9, 10, 0x7F, 0x80, 0xFF, 0x100, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  std::mt19937 rng(20240611);
  // n must be at least 1, because n - 1 wraps around for 0; the loop's empty check sees to that.
  // The distribution's mapping is left to the standard library, so the same seed may give other
  // edits elsewhere.
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  int clean = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = seeds[round % 2];
    const std::size_t edits = 1 + below(4);
    for (std::size_t e = 0; e < edits && !b.empty(); ++e) {
      const std::size_t at = below(b.size());
      switch (below(5)) {
        case 0: b[at] = static_cast<std::uint8_t>(below(256)); break;
        case 1: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(below(256))); break;
        // Removes 1 to 16 bytes, cut off at the end of the stream, so the lengths and ids that
        // follow are read from shifted positions.
        case 2: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + 1 + below(16))));
          break;
        case 3: {
          // Up to four bytes are overwritten, low byte first as the stream stores its numbers,
          // which gives a field a whole boundary value when the position happens to match one.
          const Bytes v = le32(interesting[below(std::size(interesting))]);
          for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = v[k];
          break;
        }
        default: {  // a copied chunk of the file somewhere else in it
          const std::size_t from = below(b.size());
          // The chunk of 1 to 64 bytes is copied out first because vector::insert must not take
          // its range from the vector it changes.
          const Bytes chunk(b.begin() + static_cast<std::ptrdiff_t>(from),
                            b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), from + 1 + below(64))));
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
        }
      }
    }
    const SaveReadResult r = read_save_stream(b);
    expect_clean_outcome(b, "round " + std::to_string(round));
    if (!r) continue;
    ++clean;
    // What the reader accepts, the writer must be able to store again, whatever lengths, counts or
    // capacity the edit produced.
    const SaveReadResult again = read_save_stream(write_save_stream(*r.data));
    ASSERT_TRUE(again) << "round " << round << ": " << again.error;
    EXPECT_EQ(*again.data, *r.data) << "round " << round;
  }
  EXPECT_GT(clean, 0) << "some edits (flag bytes, item numbers) leave a valid file";
}

Bytes nested_arrays(int depth) {
  Bytes out = kHeader;
  // Each array has one slot, and the next array stands in it; the 0x0A after the loop fills the
  // innermost slot. The ids differ, so a repeated id is not what stops the reader.
  for (int i = 0; i < depth; ++i) out = cat({out, object_array(static_cast<std::uint32_t>(100 + i), 1, {})});
  return cat({out, {0x0A}, kEnd});
}

TEST(SaveStreamReader, MalformedInputGivesAClearError) {
  const Bytes fresh = fresh_game_stream();
  const Bytes none = repeat(105, 0);
  Bytes flag_two = none;
  flag_two[5] = 2;
  Bytes lib7 = record_class();
  // The record ends with the four bytes of its library id, so the class now points to library 7
  // while library 2 is the one defined. The temporary from le32() lives until the end of the
  // statement, long enough for the copy.
  std::copy_n(le32(7).begin(), 4, lib7.end() - 4);
  const Bytes front = cat({kHeader, library_record(), record_class()});
  const Bytes list4 = cat({list_class(9, 10, 4, 4), object_array(10, 4, int_entries({0, 0, 0, 0}))});
  // These three helpers swap one part and keep the rest valid, so the error reported must come
  // from that part.
  auto with_list = [&](const Bytes& list) { return cat({front, standard_refs(), six_arrays(), list, kEnd}); };
  auto with_refs = [&](const Bytes& refs) { return cat({front, refs, six_arrays(), list4, kEnd}); };
  auto with_arrays = [&](const Bytes& arrays) { return cat({front, standard_refs(), arrays, list4, kEnd}); };
  // 105 elements of four bytes make the 420 zeros, so the lengths still add up and it is the
  // element type, 0x08 in place of 0x01, that is refused.
  Bytes int_array = cat({{0x0F}, le32(3), le32(105), {0x08}, repeat(420, 0)});
  for (std::uint32_t id = 4; id <= 8; ++id) int_array = cat({int_array, bool_array(id, none)});
  // The save class is laid out with seven members, resume left off. Its names, types and values
  // agree with each other, so the check for the member itself is what has to fail.
  const Bytes seven_members = cat({{0x05},
                                   le32(1),
                                   str("Global+SaveData"),
                                   le32(7),
                                   str("hit_arr"),
                                   str("obj_eff_arr1"),
                                   str("obj_arr"),
                                   str("seen_arr"),
                                   str("code_arr"),
                                   str("door_arr"),
                                   str("inv_arr"),
                                   {0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03},
                                   {0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
                                   str("System.Collections.ArrayList"),
                                   le32(2)});
  // Here _size is declared as 0x09 and its value takes eight bytes, the two le32 numbers 4 and 0,
  // so the bytes still line up with the declared types.
  const Bytes size_int64 = cat({{0x04},
                                le32(9),
                                str("System.Collections.ArrayList"),
                                le32(3),
                                str("_items"),
                                str("_size"),
                                str("_version"),
                                {0x05, 0x00, 0x00, 0x09, 0x08},
                                ref(10),
                                le32(4),
                                le32(0),
                                le32(4),
                                object_array(10, 4, int_entries({0, 0, 0, 0}))});

  struct Case {
    const char* name;
    Bytes bytes;
    // This is a part of the message, matched anywhere in it, so the wording around it may change.
    const char* error;
  };
  // A string length may not exceed 31 bits: FF FF FF FF 0F holds four groups of seven ones and
  // four more, 32 bits in all. A null run must fit the free slots: with two of four slots used, a
  // run of 3 is one too many, and a run of 0 is refused as well. The null array case puts 0x0A
  // where the first reference stood, so object 3 is defined but hit_arr does not refer to it.
  const Case cases[] = {
      {"empty", {}, "offset 0: stream ends inside the header"},
      {"not a header", cat({{0x01}, Bytes(fresh.begin() + 1, fresh.end())}), "offset 0: not a serialization header"},
      {"format 2.0",
       cat({{0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0},
            Bytes(fresh.begin() + 17, fresh.end())}),
       "format version 2.0 is not 1.0"},
      {"cut before the message end", without_last(fresh), "stream ends inside a record"},
      {"bytes after the message end", cat({fresh, {0x00}}), "1 bytes follow the message end"},
      {"foreign class", replaced(fresh, "Global+SaveData", "Global+SaveDatb"),
       "is of class \"Global+SaveDatb\", not \"Global+SaveData\""},
      {"foreign list class", replaced(fresh, "System.Collections.ArrayList", "System.Collections.ArrayLisX"),
       "inv_arr (object 9) is of class \"System.Collections.ArrayLisX\""},
      {"misnamed member", replaced(fresh, "resume", "resumf"), "must have one member \"resume\""},
      {"misnamed list member", replaced(fresh, "_version", "_versiom"), "must have one member \"_version\""},
      {"missing member",
       cat({kHeader, library_record(), seven_members, ref(3), ref(4), ref(5), ref(6), ref(7), ref(8), ref(9),
            six_arrays(), list4, kEnd}),
       "must have one member \"resume\""},
      {"root is not a class", cat({header_with_root(3), Bytes(fresh.begin() + 17, fresh.end())}),
       "the root object (object 3) is a primitive array"},
      {"root never defined", cat({header_with_root(77), Bytes(fresh.begin() + 17, fresh.end())}),
       "root object 77 is never defined"},
      {"flags of 32-bit integers", with_arrays(int_array), "hit_arr (object 3) is not an array of booleans"},
      {"flag byte 2", with_arrays(six_arrays(flag_two)), "hit_arr[5] holds 2, not 0 or 1"},
      {"resume byte 2", with_refs(standard_refs(2)), "resume holds 2, not 0 or 1"},
      {"null array", with_refs(cat({{0x0A}, ref(4), ref(5), ref(6), ref(7), ref(8), ref(9), {0x00}})),
       "hit_arr is null"},
      {"list is an array", with_refs(member_refs({3, 4, 5, 6, 7, 8, 3}, 0)),
       "inv_arr (object 3) is a primitive array, not class System.Collections.ArrayList"},
      {"null run as a member", with_refs(cat({{0x0D, 0x01}, ref(4), ref(5), ref(6), ref(7), ref(8), ref(9), {0x00}})),
       "record type 13 is not allowed as a value"},
      {"duplicate object id",
       with_arrays(cat({bool_array(3, none), bool_array(3, none), bool_array(5, none), bool_array(6, none),
                        bool_array(7, none), bool_array(8, none)})),
       "object 3 defined twice"},
      {"object id 0",
       with_arrays(cat({bool_array(0, none), bool_array(4, none), bool_array(5, none), bool_array(6, none),
                        bool_array(7, none), bool_array(8, none)})),
       "a primitive array is 0"},
      {"unresolved reference", with_refs(member_refs({3, 4, 5, 6, 7, 8, 99}, 0)),
       "reference to object 99 that is never defined"},
      {"library never defined", cat({kHeader, library_record(), lib7, standard_refs(), six_arrays(), list4, kEnd}),
       "library 7 is never defined"},
      {"library defined twice",
       cat({kHeader, library_record(), library_record(), record_class(), standard_refs(), six_arrays(), list4, kEnd}),
       "library 2 defined twice"},
      {"size beyond the backing array",
       with_list(cat({list_class(9, 10, 5, 5), object_array(10, 4, int_entries({0, 0, 0, 0}))})),
       "inv_arr holds 5 entries in a backing array of 4"},
      {"negative size",
       with_list(cat({list_class(9, 10, 0xFFFFFFFF, 4), object_array(10, 4, int_entries({0, 0, 0, 0}))})),
       "inv_arr holds -1 entries"},
      {"null inside the entries",
       with_list(cat({list_class(9, 10, 4, 4), object_array(10, 4, cat({int_entries({0, 0, 0}), {0x0A}}))})),
       "inv_arr entry 3 is null"},
      {"string entry",
       with_list(cat(
           {list_class(9, 10, 4, 4), object_array(10, 4, cat({int_entries({0, 0, 0}), {0x06}, le32(11), str("x")}))})),
       "inv_arr entry 3 is not a 32-bit integer"},
      {"size of another type", with_list(size_int64), "inv_arr's _size is not a 32-bit integer"},
      {"backing array of strings", with_list(cat({list_class(9, 10, 0, 4), {0x11}, le32(10), le32(1), {0x0A}})),
       "is a string array, not an object array"},
      {"null run past the end",
       with_list(cat({list_class(9, 10, 2, 4), object_array(10, 4, cat({int_entries({0, 0}), {0x0D, 0x03}}))})),
       "null run of 3 does not fit the 2 slots left in array 10"},
      {"empty null run",
       with_list(cat({list_class(9, 10, 2, 4), object_array(10, 4, cat({int_entries({0, 0}), {0x0D, 0x00}}))})),
       "null run of 0 does not fit"},
      {"class with unknown metadata",
       with_list(
           cat({{0x01}, le32(9), le32(50), ref(10), le32(4), le32(4), object_array(10, 4, int_entries({0, 0, 0, 0}))})),
       "class of object 50 is not defined before"},
      {"array length beyond the stream", cat({kHeader, {0x0F}, le32(3), le32(0x7FFFFFFF), {0x01, 0x00}, kEnd}),
       "array length 2147483647 exceeds the rest of the stream"},
      {"negative array length", cat({kHeader, {0x10}, le32(3), le32(0xFFFFFFFF), kEnd}),
       "array length is negative (-1)"},
      {"member count beyond the stream",
       cat({kHeader, {0x05}, le32(1), str("Global+SaveData"), le32(0x7FFFFFFF), kEnd}),
       "member count 2147483647 exceeds the rest of the stream"},
      {"string length of six bytes", cat({kHeader, {0x0C}, le32(2), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, kEnd}),
       "length of a library name exceeds 31 bits"},
      {"string length over 31 bits", cat({kHeader, {0x0C}, le32(2), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, kEnd}),
       "length of a library name exceeds 31 bits"},
      {"string longer than the stream", cat({kHeader, {0x0C}, le32(2), {0x7F}, text("abc")}),
       "stream ends inside a library name"},
      {"primitive at the top level", cat({kHeader, int_entry(5), kEnd}),
       "record type 8 is not allowed at the top level"},
      {"two-dimensional array",
       cat({kHeader, {0x07}, le32(3), {0x02}, le32(2), le32(1), le32(1), {0x00, 0x01}, {0x00}, kEnd}),
       "only single-dimension arrays are supported (shape 2, rank 2)"},
      {"deep nesting", nested_arrays(40), "objects nested deeper than 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveReadResult r = read_save_stream(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << "error was: " << r.error;
  }
  // Nesting within the bound parses; it only lacks the root object.
  EXPECT_NE(read_save_stream(nested_arrays(30)).error.find("root object 1 is never defined"), std::string::npos);
}

}  // namespace
}  // namespace corv::testing
