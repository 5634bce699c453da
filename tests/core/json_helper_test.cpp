/*
 * Checks how JSON text becomes a list of records: members are matched by field name, unknown ones
 * are skipped, and a document that cannot be read gives no list but a reason text. Valid arrays,
 * an empty array and a table of unreadable documents go through the same templated reader, which
 * is given the record type to fill.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/JsonHelper.h"

namespace corv {
namespace {

TEST(JsonHelper, ReadsRecordsByFieldNameIgnoringOtherMembers) {
  const auto games = JsonHelper::GetArray<Popup_Game>(R"([
    {"No": "0", "Name": "Stop", "Extra": {"deep": [1, 2]}},
    {"No": 7, "Account": "Osk", "Name": "Lantern Bay", "Play_Type": "Android",
     "Gameurl": "https://example.org/lantern", "IconUrl": "https://example.org/lantern.png", "Rating": 4.5}
  ])");
  ASSERT_TRUE(games);
  ASSERT_EQ(games->size(), 2u);
  EXPECT_EQ((*games)[0].Name, "Stop");
  EXPECT_EQ((*games)[0].Gameurl, "");  // absent member: start value
  EXPECT_EQ((*games)[1].No, "7");      // a number read as its text
  EXPECT_EQ((*games)[1].Play_Type, "Android");
  EXPECT_EQ((*games)[1].IconUrl, "https://example.org/lantern.png");
  EXPECT_FALSE((*games)[1].Icon);
}

TEST(JsonHelper, EmptyArrayIsEmpty) {
  const auto games = JsonHelper::GetArray<Game>(" [ ] ");
  ASSERT_TRUE(games);
  EXPECT_TRUE(games->empty());
}

// Puts balanced brackets around inner, so nested(256) is valid JSON exactly 256 arrays deep when
// inner is empty.
std::string nested(int depth, const std::string& inner = "") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonHelper, UnreadableDocumentsGiveNothingAndSayWhy) {
  const std::string too_deep = "JSON nested deeper than 256 levels";
  // Bytes are counted from 1: in the comment case 15 characters come before the slash, so reading
  // stops at byte 16, and a text that ends too early stops one past its last byte (14 characters,
  // byte 15). Depth counts inside skipped members too, as the Extra case shows.
  const struct {
    std::string doc, reason;
  } cases[] = {
      {"", "not JSON (stopped at byte 1)"},
      {"<html>Internal Server Error</html>", "not JSON (stopped at byte 1)"},
      {"[{\"Name\": \"a\"} // comment\n]", "not JSON (stopped at byte 16)"},
      {"{\"data\": []}", "not a JSON array"},
      {"[1, 2]", "entry 0 is not an object"},
      {"[{\"Name\": \"a\"}, {\"Name\": true}]", "entry 1: Name is not text"},
      {"[{\"Name\": \"a\"}], \"x\": [", "not JSON (stopped at byte 16)"},
      {"[{\"Name\": {\"a\": 1}}]", "entry 0: Name is not text"},
      {"[{\"Name\": \"a\"}", "not JSON (stopped at byte 15)"},  // the end of the text
      {nested(256), "entry 0 is not an object"},  // the deepest document read
      {nested(257), too_deep},
      {nested(200000), too_deep},
      {"[{\"Name\": \"a\", \"Extra\": " + nested(300) + "}]", too_deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc.substr(0, 60));
    std::string reason;
    EXPECT_FALSE(JsonHelper::GetArray<Popup_Game>(c.doc, &reason));
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(JsonHelper, ReadsTheAdControllerRecord) {
  const auto names = JsonHelper::GetArray<WebNames>(
      R"([{"gd_websites": "a.example,b.example", "cpm_websites": "c.example", "vrek_websites": "",
           "adinplay_websites": null, "others_ad": "gd_websites"}])");
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ((*names)[0].gd_websites, "a.example,b.example");
  // A null leaves the text empty, unlike the true in the table above, which is refused as not
  // text.
  EXPECT_EQ((*names)[0].adinplay_websites, "");
  EXPECT_EQ((*names)[0].others_ad, "gd_websites");
}

}  // namespace
}  // namespace corv
