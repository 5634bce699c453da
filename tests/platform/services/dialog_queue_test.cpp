// The dialog queue every backend uses: order, the default button, the pickers' titles and start values.
#include "platform/services/dialog_queue.h"

#include <gtest/gtest.h>

namespace corv::testing {
namespace {

using Kind = DialogQueue::Request::Kind;

// Requests wait in one queue, and both `current` and `button_index` speak only for the one at the
// front. The checks therefore alternate with `pop`, which hands back the front request and brings
// up the next.
TEST(DialogQueueTest, KeepsTheOrderAndGivesAMessageWithoutLabelsOk) {
  DialogQueue q;
  EXPECT_EQ(q.current(), nullptr);
  // The empty middle label keeps its slot, so "Yes" stays at index 2 instead of moving up to 1.
  q.show_dialog("Rate", "Do you like it?", {"Later", "", "Yes"}, {});
  q.show_dialog("Note", "Saved.", {}, {});
  q.pick_time({7, 30}, {});
  ASSERT_NE(q.current(), nullptr);
  EXPECT_EQ(q.current()->title, "Rate");
  EXPECT_EQ(q.button_index("Yes"), 2);
  EXPECT_EQ(q.button_index("Later"), 0);
  EXPECT_EQ(q.button_index(""), -1) << "a hidden button cannot be chosen";
  EXPECT_EQ(q.button_index("No"), -1);
  EXPECT_EQ(q.pop().title, "Rate");
  // A message shown with no labels gets "OK" in slot 0.
  EXPECT_EQ(q.current()->buttons, (std::array<std::string, 3>{"OK", "", ""}));
  EXPECT_EQ(q.pop().message, "Saved.");
  EXPECT_EQ(q.current()->kind, Kind::time);
  EXPECT_EQ(q.button_index("OK"), -1) << "a picker has no message buttons";
  q.pop();
  EXPECT_TRUE(q.empty());
}

TEST(DialogQueueTest, PickersAreTitledAndStartFromAValidDateOrTime) {
  struct DateCase {
    DialogDate given, shown;
  };
  // The day's limit comes from the resulting month and year: 2024-13-40 becomes month 12 and then
  // day 31, while February 31 ends at 28 in 2023 and at 29 in the leap year 2024.
  const DateCase dates[] = {
      {{2024, 2, 10}, {2024, 2, 10}},   {{2023, 2, 31}, {2023, 2, 28}}, {{2024, 2, 31}, {2024, 2, 29}},
      {{2024, 13, 40}, {2024, 12, 31}}, {{2024, 0, 0}, {2024, 1, 1}},
  };
  for (const DateCase& c : dates) {
    DialogQueue q;
    q.pick_date(c.given, {});
    ASSERT_NE(q.current(), nullptr);
    EXPECT_EQ(q.current()->kind, Kind::date);
    EXPECT_EQ(q.current()->title, "Choose a date");
    EXPECT_EQ(q.current()->date, c.shown) << c.given.year << "-" << c.given.month << "-" << c.given.day;
  }
  DialogQueue q;
  // Each part is held to its own range and nothing wraps or carries: hour 25 gives 23, not 1, and
  // minute -3 gives 0 without touching the hour.
  q.pick_time({25, -3}, {});
  EXPECT_EQ(q.current()->title, "Choose a time");
  EXPECT_EQ(q.current()->time, (DialogTime{23, 0}));
}

}  // namespace
}  // namespace corv::testing
