// The script driver against scenes built in code: pointer commands through normal hit testing,
// waits, keys, expectations and their failure messages, dump-state and named state fields.
#include <gtest/gtest.h>

#include <sstream>

#include "backends/headless/headless_dialogs.h"
#include "driver/script_driver.h"
#include "platform/content/state_fields.h"
#include "platform/scene/property.h"
#include "platform/widgets/text_label.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Logs what reaches its node: "down door", "up door", "drag door", "back".
class Probe : public Component {
 public:
  void on_pointer_down(const PointerEvent&) override { scene().log().debug("down " + node().name); }
  void on_pointer_up(const PointerEvent& e) override {
    scene().log().debug("up " + node().name);
    // Kept in world units, so tests can compare it with node positions whatever the window size.
    last_up_world = e.world;
    if (hide_on_up) hide_on_up->set_active(false);
    if (quit_on_up) scene().services().app->quit();
  }
  void on_drag(const PointerEvent&) override { ++drags; }
  void on_update() override {
    if (report_back && scene().back_pressed()) scene().log().debug("back");
  }
  // Node to deactivate on release, or null for none. It may be the probe's own node, which makes a
  // tap remove its target.
  Node* hide_on_up = nullptr;
  bool quit_on_up = false;
  bool report_back = false;
  int drags = 0;
  Vec2 last_up_world;
};

// Opens a dialog (or, with `picker`, a date picker) when released on; logs the answer.
class Asker : public Component {
 public:
  void on_pointer_up(const PointerEvent&) override {
    // The answer arrives in a later frame, so the callbacks capture the scene's log and not this
    // component. The log has to outlive the open dialog.
    Log& log = scene().log();
    if (picker) {
      dialogs->pick_date({2024, 2, 29}, [&log](std::optional<DialogDate> d) {
        log.debug(d ? "date " + std::to_string(d->year) + "-" + std::to_string(d->month) + "-" + std::to_string(d->day)
                    : std::string("date cancelled"));
      });
      return;
    }
    // The empty middle label gets no button but keeps its place in the numbering, so "Not now"
    // answers 2 and not 1.
    dialogs->show_dialog("Rate us", "Enjoying the game?", {"Rate now", "", "Not now"},
                         [&log](int b) { log.debug("chose " + std::to_string(b)); });
  }
  HeadlessDialogs* dialogs = nullptr;
  bool picker = false;
};

struct DriverTest : ::testing::Test {
  SceneFixture f;
  std::ostringstream out;
  StateFields fields;
  // These three point into the scene tree, which owns the nodes. They are valid until the fixture
  // is reset, and `build` sets them again.
  Node* door = nullptr;
  Node* panel = nullptr;
  Probe* card = nullptr;
  HeadlessDialogs dialogs;

  DriverTest() { build(); }
  // A fresh game: new scene, same fixture.
  void rebuild() {
    // A quit from an earlier run is remembered in the app, so it has to be replaced along with the
    // scene and the log. `fields` and `dialogs` are left as they were; a test that needs them
    // fresh resets them itself.
    f.app = HeadlessApp{};
    f.log.clear();
    f.reset();
    out.str("");
    build();
  }
  void build() {
    Node& root = f.root();
    // The 80 x 80 box spans x 60 to 140 and y 10 to 90, which the tests with explicit coordinates
    // rely on. `door` has to stay the first child, because the state dumps are read by index.
    door = &add_box(root, "door", {100, 50}, {80, 80});
    door->add_component<Probe>();
    add_box(root, "under", {300, 0}, {50, 50}).add_component<Probe>();
    // Same centre as `under` but larger and higher in the order, so a pointer aimed at the centre
    // of `under` always meets this box first.
    add_box(root, "cover", {300, 0}, {100, 100}, 5).add_component<Probe>();
    panel = &root.add_child("panel");
    add_box(*panel, "button", {0, -200}, {60, 30}).add_component<Probe>();
    panel->set_active(false);
    root.add_child("label");
    // The group has no collider of its own. Its child ends up at (-190, 110) in the world and
    // spans x -210 to -170 and y 90 to 130.
    Node& group = root.add_child("group");
    group.local_position = {-200, 100, 0};
    add_box(group, "inner", {10, 10}, {40, 40}).add_component<Probe>();
    // The reference canvas reaches 640 to either side of the centre, so x 1000 is outside the
    // window.
    add_box(root, "far", {1000, 0}, {50, 50});
    Node& c = add_box(root, "card", {-300, -100}, {60, 60});
    card = &c.add_component<Probe>();
    add_box(root, "slot", {-100, -100}, {60, 60});
    Node& q = add_box(root, "quit", {0, 300}, {50, 50});
    q.add_component<Probe>().quit_on_up = true;
    add_box(root, "ask", {-500, 300}, {50, 50}).add_component<Asker>().dialogs = &dialogs;
    Asker& picker = add_box(root, "ask_date", {-500, 200}, {50, 50}).add_component<Asker>();
    picker.dialogs = &dialogs;
    picker.picker = true;
  }

  ScriptOutcome run(const std::string& text, const StateFields* state = nullptr, bool keys_only = false) {
    // Each call makes a new driver on the same scene, input and log. A held pointer, hidden nodes
    // and old log lines therefore carry over from one `run` to the next within a test.
    ScriptDriver driver(*f.scene, f.input, *f.engine, out, state ? state : &fields);
    driver.set_dialogs(&dialogs);
    driver.set_keys_only(keys_only);
    return driver.run_text(text, "t.script");
  }
  bool logged(const std::string& s) { return f.log.contains(s); }
};

TEST_F(DriverTest, TapPressesAndReleasesAtTheColliderCentreInTwoFrames) {
  const ScriptOutcome r = run("tap door\n");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_EQ(r.exit_code(), 0);
  EXPECT_TRUE(logged("tap door hit door"));
  EXPECT_TRUE(logged("down door"));
  EXPECT_TRUE(logged("up door"));
  EXPECT_EQ(f.scene->frame_count(), 3u) << "the start-up frame and two for the tap";
  EXPECT_EQ(door->get_component<Probe>()->last_up_world, (Vec2{100, 50}));
  EXPECT_FALSE(f.input.held());
}

// The tap passes although another node receives it. The command aims at a node's centre and logs
// what was hit there; it does not demand that the named node gets the event.
TEST_F(DriverTest, TapFollowsNormalHitTestingToWhatLiesOnTop) {
  const ScriptOutcome r = run("tap under");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("tap under hit cover"));
  EXPECT_TRUE(logged("down cover"));
  EXPECT_FALSE(logged("down under"));
}

TEST_F(DriverTest, TapOnANodeWithoutColliderUsesTheFirstColliderUnderIt) {
  const ScriptOutcome r = run("tap group");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("tap group hit group/inner"));
  EXPECT_TRUE(logged("up inner"));
}

TEST_F(DriverTest, TapsThatCannotHappenFailWithFileLineAndReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"tap panel/button",
       "t.script:2: expected \"panel/button\" active with an enabled collider but found it inactive (panel is "
       "inactive)"},
      {"tap panel", "found it inactive"},
      {"tap nope/x", "found no \"nope\" under the root \"Canvas\""},
      {"tap group/none", "found no \"none\" under \"group\""},
      {"tap label", "found no enabled collider on it or under it"},
      {"tap far", "expected \"far\" on screen but found its centre (1000, 0) outside the window"},
      {"press label", "found no enabled collider"},
      {"drag nope slot", "found no \"nope\""},
      {"drag card nope", "expected \"nope\" to drag to but found no \"nope\""},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    rebuild();
    const ScriptOutcome r = run(std::string("frames 1\n") + line + "\nframes 5\n");
    EXPECT_EQ(r.status, ScriptStatus::failed);
    EXPECT_EQ(r.exit_code(), 1);
    EXPECT_NE(r.message.find(message), std::string::npos) << r.message;
    // Finding the text at position 0 is a test for a prefix, so the file and line must open the
    // message.
    EXPECT_EQ(r.message.rfind("t.script:2: ", 0), 0u) << r.message;
    EXPECT_EQ(f.scene->frame_count(), 2u) << "the script stops at the failure";
  }
}

TEST_F(DriverTest, TapDisabledColliderFails) {
  // The door has no children, so there is no other collider for the tap to fall back on.
  door->get_component<BoxCollider>()->set_enabled(false);
  const ScriptOutcome r = run("tap door");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_NE(r.message.find("no enabled collider"), std::string::npos) << r.message;
}

TEST_F(DriverTest, TapAtUsesReferenceCanvasCoordinates) {
  // (110, 60) is off the door's centre but inside its box. A point that hits nothing is still a
  // valid tap, whereas x 700 lies beyond the canvas edge at 640 and fails.
  const ScriptOutcome r = run("tap-at 110 60\ntap-at 0 0\n");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("tap-at 110 60 hit door"));
  EXPECT_TRUE(logged("up door"));
  EXPECT_TRUE(logged("tap-at 0 0 hit nothing"));
  EXPECT_EQ(run("tap-at 700 0").status, ScriptStatus::failed);
}

TEST_F(DriverTest, TapAtFollowsTheCanvasScalerOnAnotherWindowSize) {
  // Positions are still given and reported in reference units: the door is released at (100, 50)
  // even though its window pixels have changed. The point (-195, 105) is inside the inner box of
  // the group, off its centre.
  f.renderer.set_window_size({640, 360});  // half the reference size: everything at half scale
  const ScriptOutcome r = run("tap door\ntap-at -195 105");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_EQ(door->get_component<Probe>()->last_up_world, (Vec2{100, 50}));
  EXPECT_TRUE(logged("tap-at -195 105 hit group/inner"));
}

TEST_F(DriverTest, PressAndReleaseSplitATap) {
  ASSERT_EQ(run("press door").status, ScriptStatus::passed);
  EXPECT_TRUE(logged("down door"));
  EXPECT_FALSE(logged("up door"));
  // The held state belongs to the fixture's input, not to the driver, which is why a second run
  // can release what the first one pressed. The third run then finds the pointer up and fails.
  EXPECT_TRUE(f.input.held());
  ASSERT_EQ(run("release door").status, ScriptStatus::passed);
  EXPECT_TRUE(logged("up door"));
  const ScriptOutcome again = run("release door");
  EXPECT_EQ(again.status, ScriptStatus::failed);
  EXPECT_NE(again.message.find("expected the pointer to be held but found it up"), std::string::npos);
}

TEST_F(DriverTest, ReleaseWorksOverANodeThePressHid) {
  panel->set_active(true);
  ASSERT_EQ(run("press panel/button").status, ScriptStatus::passed);
  // A press on an inactive node is refused, but a release only needs the node's place. Games often
  // hide what was pressed, and the pointer must still be able to come up.
  panel->set_active(false);
  const ScriptOutcome r = run("release panel/button");
  EXPECT_EQ(r.status, ScriptStatus::passed) << r.message;
}

TEST_F(DriverTest, DragPressesMovesInStepsAndReleasesOnTheTarget) {
  const ScriptOutcome r = run("drag card slot");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  // The three are the start-up frame, the press and the release; each drag step takes one frame
  // and sends the card one drag event.
  EXPECT_EQ(f.scene->frame_count(), 3u + ScriptDriver::kDragSteps);
  EXPECT_EQ(card->drags, ScriptDriver::kDragSteps);
  EXPECT_TRUE(logged("up card")) << "the release goes to what was pressed";
  EXPECT_EQ(card->last_up_world, (Vec2{-100, -100}));
}

TEST_F(DriverTest, WaitAndFramesAdvanceTheFixedClock) {
  ASSERT_EQ(run("wait 0.5\nframes 3\nwait 0").status, ScriptStatus::passed);
  // Half a second is 30 frames at 60 per second, then 3 more and the start-up frame make 34. `wait
  // 0` adds none.
  EXPECT_EQ(f.scene->frame_count(), 34u);
  EXPECT_NEAR(f.scene->time(), 34 / 60.0, 1e-9);
}

TEST_F(DriverTest, KeyBackReachesTheGameForOneFrame) {
  door->get_component<Probe>()->report_back = true;
  // The two frames after the key would log "back" again if the key stayed down, so a count of 1
  // shows it lasts a single frame.
  ASSERT_EQ(run("frames 1\nkey back\nframes 2").status, ScriptStatus::passed);
  int backs = 0;
  for (const auto& l : f.log.lines()) backs += l.text == "back";
  EXPECT_EQ(backs, 1);
}

TEST_F(DriverTest, FocusKeysMoveTheRingAndEnterTaps) {
  // Every node here is a child of the root: the order is the tree's (door, cover, group/inner, card,
  // slot, quit, ask, ask_date); `under` lies under `cover`, `far` off the canvas.
  const ScriptOutcome r = run(
      "key tab\nexpect state focus door\nkey shift+tab\nexpect state focus ask_date\nkey right\n"
      "expect state focus group/inner\nkey enter\nexpect state frame 5\nframes 1\n");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("up inner"));
  EXPECT_EQ(parse_script("key space\n", "t.script").errors.front().format(),
            "t.script:1: unknown key \"space\" (known: back, f3, tab, shift+tab, left, right, up, down, enter)");
}

TEST_F(DriverTest, KeysOnlyPlaysTapsAndDragsThroughTheFocusOrder) {
  ScriptOutcome r = run("tap under\ntap door\n", nullptr, true);
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("keys under focus cover")) << "the ring goes where the tap would land";
  EXPECT_TRUE(logged("down cover"));
  EXPECT_TRUE(logged("up door"));
  EXPECT_FALSE(logged(" hit ")) << "no pointer command ran";
  rebuild();
  // Played by keys, a drag first chooses the dragged thing with Enter and then goes to the target.
  // The card is only a probe, so nothing becomes chosen and the command stops there.
  r = run("drag card slot\n", nullptr, true);  // no item: Enter taps it and chooses nothing
  EXPECT_EQ(r.message, "t.script:1: expected \"card\" chosen for use by Enter but found it not chosen");
  rebuild();
  // A lone press has no counterpart on the keys, so it is refused instead of being turned into a
  // whole tap.
  r = run("press door\n", nullptr, true);
  EXPECT_EQ(r.message, "t.script:1: expected a tap or a drag, which the keys play, but found a press");
  rebuild();
  // The door's centre lies under a shade whose own centre lies under a lid: the ring cannot reach it.
  add_box(f.root(), "shade", {150, 50}, {200, 100}, 9);
  // The lid spans x 140 to 160, so it covers the shade's centre at (150, 50) but not the door's at
  // (100, 50). A tap on the door would land on the shade, and the shade is missing from the focus
  // order because its own centre is covered.
  add_box(f.root(), "lid", {150, 50}, {20, 20}, 10);
  r = run("tap door\n", nullptr, true);
  EXPECT_NE(r.message.find("t.script:1: expected \"door\" (shade) in the focus order but found only cover, "),
            std::string::npos) << r.message;
}

TEST_F(DriverTest, ExpectActiveAndInactive) {
  // A node that is switched on itself still counts as inactive when a parent is off, and the
  // failure names that parent. A path that does not exist fails both forms, so a misspelt path
  // cannot pass as inactive.
  EXPECT_EQ(run("expect active door\nexpect inactive panel\nexpect inactive panel/button\nexpect active group/inner")
                .status,
            ScriptStatus::passed);
  const std::pair<const char*, const char*> cases[] = {
      {"expect active panel/button",
       "t.script:1: expected \"panel/button\" active but found it inactive (panel is inactive)"},
      {"expect active panel", "t.script:1: expected \"panel\" active but found it inactive"},
      {"expect inactive door", "t.script:1: expected \"door\" inactive but found it active"},
      {"expect active doors", "t.script:1: expected \"doors\" active but found no \"doors\" under the root \"Canvas\""},
      {"expect inactive panel/x", "t.script:1: expected \"panel/x\" inactive but found no \"x\" under \"panel\""},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const ScriptOutcome r = run(line);
    EXPECT_EQ(r.status, ScriptStatus::failed);
    EXPECT_EQ(r.message, message);
  }
}

TEST_F(DriverTest, ExpectActiveSeesWhatATapChanged) {
  door->get_component<Probe>()->hide_on_up = door;
  const ScriptOutcome r = run("expect active door\ntap door\nexpect inactive door\ntap door");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_EQ(r.message.rfind("t.script:4: ", 0), 0u) << r.message;
}

TEST_F(DriverTest, ExpectLogSeesEveryLevelSinceTheStart) {
  // The print level limits what is printed, not what is kept: the warning and the debug line are
  // below it and are still found. Both were also logged before the run began.
  f.log.print_level = LogLevel::error;
  f.log.warning("a warning about the lamp");
  f.log.debug("quiet detail");
  const ScriptOutcome ok = run("expect log about the lamp\nexpect log quiet detail\ntap door\nexpect log up door");
  EXPECT_EQ(ok.status, ScriptStatus::passed) << ok.message;
  const ScriptOutcome bad = run("expect log the drawer opened");
  EXPECT_EQ(bad.status, ScriptStatus::failed);
  EXPECT_EQ(bad.message.rfind("t.script:1: expected a log line containing \"the drawer opened\" but found none in ", 0),
            0u)
      << bad.message;
}

TEST_F(DriverTest, ExpectStateUsesTheGameFieldsAndTheEngineFields) {
  int keys = 0;
  // The getter captures the variable by reference and is called when the expectation runs, so the
  // later change to 2 is seen without adding the field again.
  fields.add("keys", [&keys] { return Json(keys); });
  fields.add("room", [] { return Json("Hall 2"); });
  fields.add("items", [] { return Json::array({"key", "map"}); });
  // A string value matches with or without quotes, and an array is written as JSON. Frame 5 is the
  // start-up frame plus four, and 5/60 s is compared with some tolerance, since 0.083333 is a
  // rounded figure.
  EXPECT_EQ(run("expect state keys 0\nexpect state room Hall 2\nexpect state room \"Hall 2\"\n"
                "expect state items [\"key\",\"map\"]\nframes 4\nexpect state frame 5\nexpect state time 0.083333")
                .status,
            ScriptStatus::passed);
  keys = 2;
  const ScriptOutcome r = run("expect state keys 3");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_EQ(r.message, "t.script:1: expected keys to be 3 but found 2");
}

TEST_F(DriverTest, ExpectStateReportsAFieldThatThrows) {
  // An exception from a getter becomes a failure of that line, with its text in the message, and
  // does not escape from the driver.
  fields.add("broken", []() -> Json { throw content_error("index 200 out of range"); });
  const ScriptOutcome r = run("expect state broken 1");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_NE(r.message.find("but found an error: index 200 out of range"), std::string::npos) << r.message;
}

TEST_F(DriverTest, DumpStateFailsOnAFieldThatThrows) {
  fields.add("broken", []() -> Json { throw content_error("index 200 out of range"); });
  const ScriptOutcome r = run("frames 1\ndump-state");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_EQ(r.message, "t.script:2: expected the state to print but found an error: index 200 out of range");
  // The output is empty, so no part of a state line is written when one of its fields cannot be
  // read.
  EXPECT_TRUE(out.str().empty());
}

TEST_F(DriverTest, UnknownStateFieldIsAScriptErrorBeforeAnythingRuns) {
  fields.add("keys", [] { return Json(0); });
  const ScriptOutcome r = run("frames 10\nexpect state doors 1");
  EXPECT_EQ(r.status, ScriptStatus::script_error);
  EXPECT_EQ(r.exit_code(), 2);
  EXPECT_EQ(r.message, "t.script:2: unknown state field \"doors\" (known: frame, time, log_count, notice, focus, focus_chosen, focus_order, keys)");
  EXPECT_EQ(f.scene->frame_count(), 0u);
}

TEST_F(DriverTest, ParseErrorIsAScriptErrorBeforeAnythingRuns) {
  const ScriptOutcome r = run("frames 10\ntap\n");
  EXPECT_EQ(r.status, ScriptStatus::script_error);
  EXPECT_EQ(r.message, "t.script:2: tap takes 1 argument (PATH), got 0");
  EXPECT_EQ(f.scene->frame_count(), 0u);
}

TEST_F(DriverTest, DumpStatePrintsOneLineOfJson) {
  fields.add("keys", [] { return Json(5); });
  // As a float, 0.1 is not exactly the double 0.1, so the comparison below holds only if the dump
  // writes the short form.
  door->local_position = {0.1f, -2.5f, 0};
  ASSERT_EQ(run("frames 2\ndump-state\ndump-state").status, ScriptStatus::passed);
  std::istringstream lines(out.str());
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  // Two dumps give exactly two lines, so a reader can parse the output line by line.
  EXPECT_FALSE(std::getline(lines, extra));
  const Json j = Json::parse(first);
  EXPECT_EQ(j["frame"], 3);
  EXPECT_EQ(j["keys"], 5);
  EXPECT_EQ(j["log_count"], f.log.lines().size());
  const Json& tree = j["tree"];
  EXPECT_EQ(tree["name"], "Canvas");
  const Json& d = tree["children"][0];
  EXPECT_EQ(d["name"], "door");
  EXPECT_EQ(d["active"], true);
  EXPECT_EQ(d["position"], Json::parse("[0.1, -2.5, 0]"));
  // The two components are the collider from `add_box` and the probe.
  EXPECT_EQ(d["components"].size(), 2u);
  const Json& p = tree["children"][3];
  EXPECT_EQ(p["name"], "panel");
  EXPECT_EQ(p["active"], false);
  EXPECT_EQ(p["children"][0]["name"], "button");
}

TEST_F(DriverTest, DialogPressesTheButtonWithThatLabelInTwoFrames) {
  // The start-up frame and the tap's two make 3, and the dialog's answer takes two more. The label
  // works with and without quotes.
  const ScriptOutcome r = run("tap ask\nexpect state frame 3\ndialog Not now\nexpect state frame 5\n"
                              "tap ask\ndialog \"Rate now\"");
  ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  EXPECT_TRUE(logged("chose 2"));
  EXPECT_TRUE(logged("chose 0"));
  EXPECT_FALSE(dialogs.open());
}

TEST_F(DriverTest, DialogAnswersADatePickerWithOkOrCancel) {
  // OK returns the date the picker opened with, as nothing changes it here; Cancel hands the
  // callback an empty optional.
  ASSERT_EQ(run("tap ask_date\ndialog OK\ntap ask_date\ndialog Cancel").status, ScriptStatus::passed);
  EXPECT_TRUE(logged("date 2024-2-29"));
  EXPECT_TRUE(logged("date cancelled"));
}

TEST_F(DriverTest, DialogFailsWithFileLineWhenNothingMatches) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"dialog OK", "t.script:1: expected an open dialog with a button \"OK\" but found no dialog open"},
      {"tap ask\n\ndialog Later",
       "t.script:3: expected a dialog button \"Later\" but found the buttons \"Rate now\", \"Not now\""},
      {"tap ask_date\ndialog Rate now",
       "t.script:2: expected a dialog button \"Rate now\" but found the buttons \"OK\", \"Cancel\""},
      {"tap ask\ndialog Not now\ndialog Not now",
       "t.script:3: expected an open dialog with a button \"Not now\" but found no dialog open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    rebuild();
    // Assigned in place, so the pointers that `build` gave to the askers stay valid.
    dialogs = HeadlessDialogs{};  // none left open by the case before
    const ScriptOutcome r = run(c.script);
    EXPECT_EQ(r.status, ScriptStatus::failed);
    EXPECT_EQ(r.message, c.message);
  }
  rebuild();
  // This driver never gets `set_dialogs`. The tap does open a dialog in the fixture, but the
  // driver cannot see it and reports none open.
  ScriptDriver without(*f.scene, f.input, *f.engine, out, &fields);
  const ScriptOutcome none = without.run_text("tap ask\ndialog Not now", "d");
  EXPECT_EQ(none.message, "d:2: expected an open dialog with a button \"Not now\" but found no dialog open")
      << "a driver without dialogs never sees one open";
}

TEST_F(DriverTest, CommandsThatNeedFramesFailOnceTheGameQuit) {
  // Checks and dumps only read the scene, so they still work after the game has quit. `wait 1`
  // needs frames and fails, and its message names the line on which the game quit.
  const ScriptOutcome ok = run("tap quit\nexpect active door\ndump-state");
  EXPECT_EQ(ok.status, ScriptStatus::passed) << "a script may end by quitting: " << ok.message;
  rebuild();
  ScriptDriver driver(*f.scene, f.input, *f.engine, out, &fields);
  const ScriptOutcome r = driver.run_text("tap quit\nwait 1", "q");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_EQ(r.message, "q:2: expected the game to be running but found it quit at line 1");
}

TEST_F(DriverTest, FirstCommandSeesTheGameAfterItsStartFrame) {
  EXPECT_EQ(run("expect state frame 1\nframes 2\nexpect state frame 3").status, ScriptStatus::passed);
}

TEST_F(DriverTest, StrictFailsOnAnErrorLineLoggedDuringTheRun) {
  f.log.error("from before the run");
  EXPECT_EQ(run("frames 1").status, ScriptStatus::passed) << "not strict";
  f.log.error("an old error");
  // Two errors are already in the log, yet the strict run passes: only errors logged while it is
  // running count.
  const ScriptOutcome ignored_before = run("strict\ntap door\nexpect log up door");
  EXPECT_EQ(ignored_before.status, ScriptStatus::passed) << ignored_before.message;

  door->get_component<Probe>()->hide_on_up = nullptr;
  // The getter logs an error when read, which places the error on a known line of the script. Its
  // value matches what is expected, so the failure can only come from strict mode.
  fields.add("boom", [this] {
    f.log.error("inventry obj remove problem....7");
    return Json(1);
  });
  const ScriptOutcome r = run("frames 1\nstrict\nframes 1\nexpect state boom 1\nframes 1");
  EXPECT_EQ(r.status, ScriptStatus::failed);
  EXPECT_EQ(r.message, "t.script:4: expected no error lines (strict) but found \"inventry obj remove problem....7\"");

  ScriptDriver driver(*f.scene, f.input, *f.engine, out, &fields);
  // Switched on from outside, strict mode covers the whole script without a `strict` command in
  // it.
  driver.set_strict(true);
  const ScriptOutcome whole = driver.run_text("frames 1\nexpect state boom 1", "s");
  EXPECT_EQ(whole.status, ScriptStatus::failed);
  EXPECT_EQ(whole.message.rfind("s:2: expected no error lines", 0), 0u) << whole.message;
}

TEST_F(DriverTest, ExpectNoLogAndExactCounts) {
  // The two bytes are the UTF-8 multiplication sign that introduces an exact count. The literal is
  // split after them because the digit 2 would otherwise be read as part of the hex escape.
  // Without a count, one or more matches are enough, so the two "down door" lines pass.
  const ScriptOutcome ok = run("tap door\ntap door\nexpect log up door \xC3\x97" "2\nexpect no log up under\n"
                               "expect log down door");
  EXPECT_EQ(ok.status, ScriptStatus::passed) << ok.message;
  const std::pair<const char*, const char*> failures[] = {
      {"tap door\nexpect no log up door", "t.script:2: expected no log line containing \"up door\" but found 1 "
                                           "(first: \"up door\")"},
      {"tap door\nexpect log up door \xC3\x97" "3", "t.script:2: expected 3 log lines containing \"up door\" but found 1"},
  };
  for (const auto& [script, message] : failures) {
    rebuild();
    const ScriptOutcome r = run(script);
    EXPECT_EQ(r.status, ScriptStatus::failed);
    EXPECT_EQ(r.message, message);
  }
}

TEST_F(DriverTest, ExpectStateReadsNodeProperties) {
  door->add_component<TextLabel>().text = "Exit";
  door->local_scale = {0.5f, 2, 1};
  Property& p = door->add_component<Property>();
  p.val = 7;
  p.id = "red";
  // The space in the name means a script has to put this part of the path in quotes. Being added
  // last, the node leaves the door at index 0 of the tree.
  Node& spaced = f.root().add_child("big room");
  spaced.add_child("sign").add_component<TextLabel>().text = "Hall 2";
  const ScriptOutcome ok = run(
      "expect state door.text Exit\nexpect state door.scale [0.5, 2, 1]\nexpect state door.position [100, 50, 0]\n"
      "expect state door.val 7\nexpect state door.id red\nexpect state panel/button.active false\n"
      "expect state \"big room\"/sign.text Hall 2");
  EXPECT_EQ(ok.status, ScriptStatus::passed) << ok.message;

  const std::pair<const char*, const char*> failures[] = {
      {"expect state door.text Enter", "t.script:1: expected door.text to be Enter but found Exit"},
      {"expect state label.text x", "t.script:1: expected label.text but found no Text on it"},
      {"expect state label.val 1", "t.script:1: expected label.val but found no Property on it"},
      {"expect state nowhere.text x", "t.script:1: expected nowhere.text but found no \"nowhere\" under the root"},
  };
  for (const auto& [script, message] : failures) {
    const ScriptOutcome r = run(script);
    EXPECT_EQ(r.status, ScriptStatus::failed);
    // Only the start of the message is compared, so these cases do not fix any text that follows.
    EXPECT_EQ(r.message.rfind(message, 0), 0u) << r.message;
  }
  const Json tree = [&] {
    // Emptied first so that the stream holds just this dump, since the whole of it is parsed as
    // one document. The check inside is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    out.str("");
    EXPECT_EQ(run("dump-state").status, ScriptStatus::passed);
    return Json::parse(out.str())["tree"];
  }();
  const Json& d = tree["children"][0];
  EXPECT_EQ(d["text"], "Exit");
  EXPECT_EQ(d["scale"], Json::parse("[0.5, 2, 1]"));
  EXPECT_EQ(d["property"]["val"], 7);
  EXPECT_EQ(d["property"]["id"], "red");
}

TEST_F(DriverTest, ScreenshotAsksTheBackendAndFailsWhereNothingIsDrawn) {
  // No screenshot function is set on this driver, and the command then fails rather than being
  // skipped, so a script cannot pass without its pictures.
  const ScriptOutcome none = run("screenshot room1.png");
  EXPECT_EQ(none.status, ScriptStatus::failed);
  EXPECT_EQ(none.message, "t.script:1: expected a screenshot in \"room1.png\" but found this run draws no pictures");

  std::vector<std::string> shots;
  ScriptDriver driver(*f.scene, f.input, *f.engine, out, &fields);
  driver.set_screenshot([&](const std::string& file, std::string& error) {
    shots.push_back(file);
    error = "disk full";
    // The first call succeeds and the second fails. The error text is set both times, which shows
    // that the driver uses it only when the function returns false.
    return shots.size() < 2;
  });
  const ScriptOutcome r = driver.run_text("screenshot a.png\ntap door\nscreenshot b.png", "s");
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(r.message, "s:3: expected a screenshot in \"b.png\" but found disk full");
}

}  // namespace
}  // namespace corv::testing
