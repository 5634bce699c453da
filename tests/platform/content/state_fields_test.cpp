// Matching a state field's value against the text a script expects.
#include <gtest/gtest.h>

#include "platform/content/state_fields.h"

namespace corv {
namespace {

TEST(StateFields, DefaultMatcher) {
  struct Case {
    Json actual;
    const char* expected;
    bool match;
  };
  // The expected text is read according to the actual value. A text matches bare or in JSON
  // quotes, but a number does not match a quoted one. Numbers may differ slightly, also inside
  // objects: 1.00001 passes for 1, while 0.5002 is too far from 0.5. Arrays need the same order
  // and length, objects the same keys in whatever order.
  const Case cases[] = {
      {Json(3), "3", true},
      {Json(3), "3.0", true},
      {Json(3), "4", false},
      {Json(0.1f), "0.1", true},  // float noise is within the tolerance
      {Json(0.5), "0.5002", false},
      {Json(true), "true", true},
      {Json(true), "1", false},
      {Json("Hall 2"), "Hall 2", true},
      {Json("Hall 2"), "\"Hall 2\"", true},
      {Json("3"), "3", true},
      {Json(3), "\"3\"", false},
      {Json("hall"), "Hall", false},
      {Json::array({1, 2}), "[1, 2]", true},
      {Json::array({1, 2}), "[2, 1]", false},
      {Json::array({1, 2}), "[1, 2, 3]", false},
      {Json{{"a", 1}, {"b", "x"}}, "{\"b\": \"x\", \"a\": 1.00001}", true},
      {Json{{"a", 1}}, "{\"a\": 1, \"b\": 2}", false},
      {Json(nullptr), "null", true},
      {Json(3), "three", false},
      {Json(3), "", false},
  };
  for (const auto& c : cases) {
    // dump() keeps the quotes of a text, which tells the case of "3" from that of the number 3.
    SCOPED_TRACE(c.actual.dump() + " vs " + c.expected);
    EXPECT_EQ(match_state_value(c.actual, c.expected), c.match);
  }
}

TEST(StateFields, AddReplacesByNameAndKeepsOrder) {
  StateFields f;
  f.add("b", [] { return Json(1); });
  f.add("a", [] { return Json(2); });
  // Adding "b" again swaps both its getter and its matcher but leaves it in first place.
  f.add("b", [] { return Json(3); }, [](const Json&, std::string_view e) { return e == "any"; });
  EXPECT_EQ(f.names(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(f.snapshot(), Json::parse(R"({"a": 2, "b": 3})"));
  EXPECT_TRUE(f.find("b")->matches(Json(3), "any"));
  // A field's own matcher replaces the default one, which would have accepted "3" here.
  EXPECT_FALSE(f.find("b")->matches(Json(3), "3"));
  EXPECT_TRUE(f.find("a")->matches(Json(2), "2"));
  EXPECT_EQ(f.find("c"), nullptr);
  // An empty name, the word "tree" and a name with a space are refused by an exception.
  for (const char* bad : {"", "tree", "two words"})
    EXPECT_THROW(f.add(bad, [] { return Json(0); }), std::invalid_argument) << bad;
  // A text is shown without quotes, other values as compact JSON.
  EXPECT_EQ(show_state_value(Json("x y")), "x y");
  EXPECT_EQ(show_state_value(Json::array({1, "a"})), "[1,\"a\"]");
}

}  // namespace
}  // namespace corv
