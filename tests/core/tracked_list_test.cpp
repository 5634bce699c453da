// The inventory list's capacity and modification history, and its checked access.
#include "core/tracked_list.h"

#include <gtest/gtest.h>

#include "core/save_data.h"
#include "platform/content/content_error.h"

namespace corv::testing {
namespace {

// Pins down the numbers a TrackedIntList keeps beside its items: a capacity that grows by doubling
// and a count of successful changes. Lists are built empty, from SaveData::fresh_inventory() or
// from loaded values, and must carry on from whatever state they begin with. Bad indices and
// inconsistent loaded values must throw.
TEST(TrackedIntList, CapacityStartsAtFourAndDoublesWhenAnAdditionOverflows) {
  TrackedIntList list;
  EXPECT_EQ(list.capacity(), 0);
  // The fifth addition finds 4 slots full and doubles to 8; the ninth doubles 8 to 16.
  const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
  for (int i = 0; i < 9; ++i) {
    list.add(i);
    EXPECT_EQ(list.capacity(), expected[i]) << "after " << i + 1 << " additions";
  }
  EXPECT_EQ(list.modification_count(), 9);
}

TEST(TrackedIntList, RemovalsCountButNeverShrink) {
  TrackedIntList list = SaveData::fresh_inventory();
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list.capacity(), 4);
  EXPECT_EQ(list.modification_count(), 4);
  list.add(12);
  EXPECT_EQ(list.capacity(), 8);
  EXPECT_TRUE(list.remove_first(0));
  EXPECT_TRUE(list.remove_first(12));
  EXPECT_FALSE(list.remove_first(99));  // not found: no modification
  EXPECT_EQ(list.size(), 3);
  EXPECT_EQ(list.capacity(), 8);
  // Four initial additions, one more and two successful removals make 7.
  EXPECT_EQ(list.modification_count(), 7);
}

TEST(TrackedIntList, RemoveTakesTheFirstEqualEntryAndKeepsOrder) {
  TrackedIntList list;
  for (int v : {5, 7, 5, 9}) list.add(v);
  EXPECT_EQ(list.index_of(5), 0);
  EXPECT_EQ(list.index_of(9), 3);
  EXPECT_EQ(list.index_of(4), -1);
  ASSERT_TRUE(list.remove_first(5));
  EXPECT_EQ(list.items(), (std::vector<int>{7, 5, 9}));
  EXPECT_EQ(list.index_of(5), 1);
}

TEST(TrackedIntList, CheckedAccessRejectsBadIndices) {
  TrackedIntList list;
  list.add(3);
  list.add(8);
  EXPECT_EQ(list[1], 8);
  EXPECT_THROW(list[2], content_error);
  EXPECT_THROW(list[-1], content_error);
}

TEST(TrackedIntList, LoadedListContinuesItsHistory) {
  TrackedIntList list({1, 2, 3}, 4, 41);
  list.add(4);
  EXPECT_EQ(list.capacity(), 4);
  list.add(5);
  EXPECT_EQ(list.capacity(), 8);
  EXPECT_EQ(list.modification_count(), 43);

  TrackedIntList odd({1}, 5, 0);  // a capacity another writer chose doubles from there
  // One item plus four additions fill the 5 slots; the fifth addition doubles them to 10.
  for (int i = 0; i < 5; ++i) odd.add(i);
  EXPECT_EQ(odd.capacity(), 10);

  TrackedIntList wraps({}, 0, 2147483647);
  wraps.add(1);
  // The count wraps from the largest int to the smallest, written as a subtraction because
  // 2147483648 does not fit an int.
  EXPECT_EQ(wraps.modification_count(), -2147483647 - 1);
}

TEST(TrackedIntList, LoadedValuesMustBeConsistent) {
  EXPECT_THROW(TrackedIntList({1, 2, 3}, 2, 0), std::invalid_argument);
  EXPECT_THROW(TrackedIntList({}, -1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace corv::testing
