// Parsing of condition and removal lists.
#include <gtest/gtest.h>

#include "core/condition_list.h"
#include "platform/content/content_error.h"

namespace corv {
namespace {

// Checks how comma-separated condition and removal lists are parsed: a condition entry becomes a
// kind and a number, a removal entry a bare number. Good texts are compared with the expected
// entries in order, and malformed ones must throw content_error.
TEST(ConditionListTest, EntriesKeywordsAndNumbers) {
  struct Case {
    const char* text;
    std::vector<std::pair<ConditionKind, int>> expected;
  };
  const Case cases[] = {
      {"obj3", {{ConditionKind::obj, 3}}},
      {"obj3,code12", {{ConditionKind::obj, 3}, {ConditionKind::code, 12}}},
      {"seen104,door0,code7", {{ConditionKind::seen, 104}, {ConditionKind::door, 0}, {ConditionKind::code, 7}}},
      {"key5", {{ConditionKind::none, 5}}},
      {"doorobj2", {{ConditionKind::obj, 2}}},  // the first keyword in the test order wins
  };
  for (const Case& c : cases) {
    const auto entries = parse_condition_list(c.text);
    // Stops the test on a size mismatch, before the loop could index past the end of the expected
    // list.
    ASSERT_EQ(entries.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].kind, c.expected[i].first) << c.text;
      EXPECT_EQ(entries[i].number, c.expected[i].second) << c.text;
    }
  }
}

TEST(ConditionListTest, MalformedListsAreContentErrors) {
  // In turn: no number, a second entry without one, the digits before the keyword, and a number
  // too large for an int.
  for (const char* text : {"obj", "obj3,code", "3obj", "obj99999999999"})
    EXPECT_THROW(parse_condition_list(text), content_error) << text;
}

TEST(ConditionListTest, RemovalLists) {
  EXPECT_TRUE(is_empty_list(""));
  EXPECT_TRUE(is_empty_list("0"));
  // A leading 0 does not make a longer list empty; it is kept as an entry.
  EXPECT_FALSE(is_empty_list("0,5"));
  EXPECT_EQ(parse_removal_list("5"), (std::vector<int>{5}));
  EXPECT_EQ(parse_removal_list("0,5,9"), (std::vector<int>{0, 5, 9}));
  EXPECT_THROW(parse_removal_list("5,x"), content_error);
  EXPECT_THROW(parse_removal_list("5,"), content_error);
}

}  // namespace
}  // namespace corv
