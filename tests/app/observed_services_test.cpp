// What the game asks of the outside services is kept for scripts: the addresses opened, the dialogs
// shown, the files written and the host page's calls and lines, in order, passed on to the backend's own services unchanged.
#include "app/observed_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "backends/headless/headless_app.h"
#include "backends/headless/headless_dialogs.h"
#include "platform/content/state_fields.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

TEST(ObservedServices, NotesWhatTheGameAskedAndPassesItOn) {
  const fs::path dir = fs::temp_directory_path() / ("corv_observed_" + std::to_string(::getpid()));
  HeadlessApp app;
  HeadlessDialogs dialogs;
  RecordingHostPage page;
  {
    LocalFiles files(dir.string());
    ObservedServices observed(Services{.files = &files, .app = &app, .dialogs = &dialogs, .page = &page});
    StateFields fields;
    observed.add_state_fields(fields);
    const Services s = observed.services();

    s.app->open_url("https://example.com/a");
    int answered = -1;
    s.dialogs->show_dialog("Quit?", "Leave the game?", {"Yes", "", "No"}, [&](int b) { answered = b; });
    std::string error;
    EXPECT_TRUE(s.files->write_atomic("Corvanth.txt", {1, 2, 3}, error)) << error;
    EXPECT_FALSE(s.files->write_atomic("../outside.txt", {1}, error)) << "a refused write is not a save";
    s.page->call("SyncFiles");
    s.page->eval("window.open('https://example.com/b', '_blank')");

    EXPECT_EQ(app.opened, std::vector<std::string>{"https://example.com/a"});
    EXPECT_TRUE(dialogs.press_button("No"));
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(files.exists("Corvanth.txt"));
    EXPECT_EQ(page.calls, std::vector<std::string>{"SyncFiles"});
    EXPECT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(fields.snapshot(), Json::parse(R"json({
      "urls_opened": ["https://example.com/a"],
      "dialogs": [{"kind": "message", "title": "Quit?", "message": "Leave the game?", "buttons": ["Yes", "No"]}],
      "saves": [{"file": "Corvanth.txt", "bytes": 3}],
      "page_calls": ["SyncFiles"],
      "page_lines": ["window.open('https://example.com/b', '_blank')"]})json"));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace corv
