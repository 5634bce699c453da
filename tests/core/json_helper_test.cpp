#include <gtest/gtest.h>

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

TEST(JsonHelper, UnreadableDocumentsGiveNothing) {
  for (const char* doc : {"", "<html>Internal Server Error</html>", "{\"data\": []}", "[1, 2]", "[{\"Name\": true}]",
                          "[{\"Name\": \"a\"}], \"x\": [", "[{\"Name\": {\"a\": 1}}]", "[{\"Name\": \"a\"}"})
    EXPECT_FALSE(JsonHelper::GetArray<Popup_Game>(doc)) << doc;
}

TEST(JsonHelper, ReadsTheAdControllerRecord) {
  const auto names = JsonHelper::GetArray<WebNames>(
      R"([{"gd_websites": "a.example,b.example", "cpm_websites": "c.example", "vrek_websites": "",
           "adinplay_websites": null, "others_ad": "gd_websites"}])");
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ((*names)[0].gd_websites, "a.example,b.example");
  EXPECT_EQ((*names)[0].adinplay_websites, "");
  EXPECT_EQ((*names)[0].others_ad, "gd_websites");
}

}  // namespace
}  // namespace corv
