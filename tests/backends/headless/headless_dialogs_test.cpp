// Dialogs without a screen, answered by label and by the picker's OK and Cancel.
#include "backends/headless/headless_dialogs.h"

#include <gtest/gtest.h>

namespace corv::testing {
namespace {

// Queues message dialogs and date or time pickers and answers them from code, as a script would.
// Dialogs wait in the order they were shown, and an accepted answer runs the callback and brings
// up the next one. An answer that does not fit is refused and leaves the current dialog open.
TEST(HeadlessDialogsTest, AnswersByLabelInOrder) {
  HeadlessDialogs d;
  std::vector<int> chosen;
  d.show_dialog("Rate", "Do you like it?", {"Later", "", "Yes"}, [&](int i) { chosen.push_back(i); });
  // Adding 10 tells the two dialogs apart: "Yes" gives 2, because the hidden empty button keeps
  // its index, and OK gives 10 + 0.
  d.show_dialog("Note", "Saved.", {}, [&](int i) { chosen.push_back(10 + i); });
  ASSERT_TRUE(d.open());
  EXPECT_EQ(d.current()->title, "Rate");
  EXPECT_FALSE(d.answer("")) << "a hidden button cannot be chosen";
  EXPECT_FALSE(d.answer("No"));
  EXPECT_TRUE(d.answer("Yes"));
  EXPECT_EQ(d.current()->title, "Note");
  EXPECT_TRUE(d.answer("OK")) << "a dialog without buttons gets OK";
  EXPECT_FALSE(d.open());
  EXPECT_EQ(chosen, (std::vector<int>{2, 10}));

  std::optional<DialogDate> date;
  d.pick_date({2024, 2, 10}, [&](std::optional<DialogDate> v) { date = v; });
  EXPECT_FALSE(d.answer("OK")) << "not a message dialog";
  EXPECT_FALSE(d.answer_time(DialogTime{}));
  EXPECT_TRUE(d.answer_date(DialogDate{2024, 2, 29}));
  EXPECT_EQ(date, (DialogDate{2024, 2, 29}));
}

TEST(HeadlessDialogsTest, PickersKeepTheShownValueOnOkAndGiveNothingOnCancel) {
  HeadlessDialogs d;
  std::vector<std::optional<DialogDate>> dates;
  // Starts with a value the picker never shows, so the last check proves the callback ran.
  std::optional<DialogTime> time{DialogTime{1, 1}};
  d.pick_date({2023, 2, 31}, [&](std::optional<DialogDate> v) { dates.push_back(v); });
  d.pick_date({2023, 5, 6}, [&](std::optional<DialogDate> v) { dates.push_back(v); });
  // Minute 75 is brought down to 59, as 31 February 2023 becomes the 28th.
  d.pick_time({9, 75}, [&](std::optional<DialogTime> v) { time = v; });
  EXPECT_EQ(d.open_buttons(), (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_FALSE(d.press_button("Later"));
  EXPECT_TRUE(d.press_button("OK"));
  EXPECT_TRUE(d.press_button("Cancel"));
  EXPECT_EQ(dates, (std::vector<std::optional<DialogDate>>{DialogDate{2023, 2, 28}, std::nullopt}))
      << "the shown date is a valid one, as on the desktop";
  EXPECT_EQ(d.current()->title, "Choose a time");
  EXPECT_TRUE(d.press_button("OK"));
  EXPECT_EQ(time, (DialogTime{9, 59}));
  EXPECT_FALSE(d.open());
  EXPECT_TRUE(d.open_buttons().empty());
}

}  // namespace
}  // namespace corv::testing
