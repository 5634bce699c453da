// Delayed calls, background tasks, frame ordering and the per-handler catch of content errors.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Its methods are called by name through the registry. out has to be set before a handler that
// writes to it runs, which the fixture's worker() takes care of.
struct Worker : Component {
  std::vector<std::string>* out = nullptr;
  int ticks = 0;
  void open_fun() { out->push_back("open_fun@" + std::to_string(scene().frame_count())); }
  void tick() { ++ticks; }
  void bad_index() {
    std::vector<bool> flags(105);
    out->push_back("before");
    // 105 flags make 0 to 104 valid, so 105 is the first index outside. checked_at throws here,
    // and "after" must never be logged.
    checked_at(flags, 105, "code_arr index");
    out->push_back("after");
  }
};

struct TimersTest : ::testing::Test {
  SceneFixture f;
  std::vector<std::string> out;
  Worker& worker(const std::string& name = "w") {
    auto& w = f.root().add_child(name).add_component<Worker>();
    w.out = &out;
    return w;
  }
  // Runs before each test body, so the handler names are known by the time a test calls invoke.
  void SetUp() override {
    f.registry.add<Worker>("Worker").handler("open_fun", &Worker::open_fun).handler("tick", &Worker::tick).handler(
        "bad_index", &Worker::bad_index);
  }
};

TEST_F(TimersTest, DelayedCallRunsOnceWhenDue) {
  auto& w = worker();
  f.frames();  // frame 1, time 1/60
  w.invoke("open_fun", 0.3);
  EXPECT_TRUE(w.is_invoking("open_fun"));
  // Brings the scene to frame 18, at 0.300 s, still short of the due time of about 0.317 s.
  f.frames(17);
  EXPECT_TRUE(out.empty());
  f.frames(1);  // frame 19: 1/60 + 0.3 s
  EXPECT_EQ(out, (std::vector<std::string>{"open_fun@19"}));
  EXPECT_FALSE(w.is_invoking("open_fun"));
  f.frames(60);
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(TimersTest, RepeatingCallAndCancel) {
  auto& w = worker();
  f.frames();
  // The first argument after the name is the delay to the first call, the second the gap between
  // calls. The fourth call would come at 1.6 s, so cancelling at 1.15 s has to keep the count at
  // 3.
  w.invoke_repeating("tick", 0.1, 0.5);
  f.seconds(1.15);  // 0.1, 0.6, 1.1
  EXPECT_EQ(w.ticks, 3);
  w.cancel_invoke("tick");
  f.seconds(2);
  EXPECT_EQ(w.ticks, 3);
}

// A pending call belongs to its component, not to the active state of the node. Hiding the node
// leaves the call in place, while destroying the node takes it away.
TEST_F(TimersTest, DelayedCallsSurviveDeactivationAndAreDroppedWithTheirComponent) {
  auto& a = worker("a");
  auto& b = worker("b");
  f.frames();
  a.invoke("open_fun", 0.2);
  b.invoke("open_fun", 0.2);
  a.node().set_active(false);
  f.scene->destroy(b.node());
  f.seconds(0.5);
  EXPECT_EQ(out.size(), 1u) << "the call of the inactive component runs, the destroyed one's is dropped";
}

TEST_F(TimersTest, UnknownHandlerIsAContentError) {
  auto& w = worker();
  f.frames();
  // The name is looked up when invoke is called, so a misspelt one throws at the caller and not
  // later, when the call falls due.
  EXPECT_THROW(w.invoke("no_such_fun", 0.1), content_error);
}

TEST_F(TimersTest, ContentErrorStopsOnlyTheHandlerThatMetIt) {
  auto& w = worker("w");
  struct Updater : Component {
    int* count;
    explicit Updater(int* c) : count(c) {}
    void on_update() override { ++*count; }
  };
  int updates = 0;
  f.root().add_child("u").add_component<Updater>(&updates);
  f.frames();
  // With delay 0 both calls fall due in the next frame and run in the order they were made, so the
  // failing one comes before open_fun.
  w.invoke("bad_index", 0);
  w.invoke("open_fun", 0);
  f.frames();
  EXPECT_EQ(out, (std::vector<std::string>{"before", "open_fun@2"})) << "state before the throw stays, the next handler runs";
  EXPECT_TRUE(f.log.contains("content error in Worker on \"w\" delayed call: code_arr index 105 outside 0..104"));
  ASSERT_FALSE(f.log.lines().empty());
  EXPECT_EQ(f.log.lines().back().level, LogLevel::error);
  f.frames();
  // One update for each of the three frames, including the one in which the handler threw.
  EXPECT_EQ(updates, 3);
}

// The catch is around each component's handler, not around the whole dispatch: Second sits on the
// same node as Thrower and must still get the press.
TEST_F(TimersTest, ContentErrorInAPointerHandlerIsCaught) {
  struct Thrower : Component {
    void on_pointer_down(const PointerEvent&) override { throw content_error("name \"objx\" has no number"); }
  };
  struct Second : Component {
    bool* hit;
    explicit Second(bool* h) : hit(h) {}
    void on_pointer_down(const PointerEvent&) override { *hit = true; }
  };
  bool second = false;
  Node& n = add_box(f.root(), "obj", {0, 0}, {50, 50});
  n.add_component<Thrower>();
  n.add_component<Second>(&second);
  f.frames();
  f.press_at({0, 0});
  EXPECT_TRUE(second);
  EXPECT_TRUE(f.log.contains("has no number"));
}

struct Fetcher : Component {
  std::vector<std::string>* out = nullptr;
  // url is taken by value so that the coroutine keeps its own copy. A reference to the caller's
  // temporary would dangle after the first co_await. A failed request comes back as a result with
  // an error text, not as an exception.
  Task fetch(std::string url) {
    out->push_back("start");
    HttpResult r = co_await WebRequest{url, HttpKind::text};
    out->push_back(r.ok() ? "got " + r.text : "failed " + r.error);
    co_await WaitSeconds{0.5};
    out->push_back("waited@" + std::to_string(scene().frame_count()));
  }
  Task fail() {
    // The wait makes the throw happen when the main loop resumes the task, not inside the
    // start_task call.
    co_await WaitSeconds{0.1};
    throw content_error("index 200 outside 0..104");
  }
};

TEST_F(TimersTest, TaskWaitsForARequestThenADelayOnTheMainLoop) {
  f.http.route("http://127.0.0.1/list.json", HttpResult{200, "", "[1,2]", nullptr});
  auto& c = f.root().add_child("p").add_component<Fetcher>();
  c.out = &out;
  f.frames();
  c.start_task(c.fetch("http://127.0.0.1/list.json"));
  EXPECT_EQ(out, (std::vector<std::string>{"start"})) << "runs at once until its first wait";
  f.frames();
  EXPECT_EQ(out.back(), "got [1,2]");
  f.seconds(0.5);
  // The request is answered in frame 2, and 0.5 s is 30 frames, so the task resumes in frame 32.
  EXPECT_EQ(out.back(), "waited@32");
  EXPECT_EQ(f.scene->task_count(), 0u);
}

TEST_F(TimersTest, TaskEndsWithItsComponent) {
  auto& c = f.root().add_child("p").add_component<Fetcher>();
  c.out = &out;
  f.frames();
  c.start_task(c.fetch("http://127.0.0.1/never"));
  // No frame has run since the task started, so the request is still open when its component is
  // destroyed.
  EXPECT_EQ(f.http.pending(), 1u);
  f.scene->destroy(c.node());
  EXPECT_EQ(f.http.pending(), 0u) << "its request is cancelled";
  EXPECT_EQ(f.scene->task_count(), 0u);
  // Leaves time for an answer or the delay to come through: a task still alive would add a second
  // entry to out.
  f.seconds(1);
  EXPECT_EQ(out, (std::vector<std::string>{"start"}));
}

TEST_F(TimersTest, UnreachableAddressResumesWithAnError) {
  auto& c = f.root().add_child("p").add_component<Fetcher>();
  c.out = &out;
  f.frames();
  c.start_task(c.fetch("http://127.0.0.1/missing"));
  f.frames();
  EXPECT_EQ(out.back(), "failed could not resolve host");
}

TEST_F(TimersTest, ExceptionInATaskIsLoggedAndEndsTheTask) {
  auto& c = f.root().add_child("p").add_component<Fetcher>();
  f.frames();
  c.start_task(c.fail());
  f.seconds(0.2);
  EXPECT_TRUE(f.log.contains("index 200 outside 0..104"));
  EXPECT_EQ(f.scene->task_count(), 0u);
}

// press_at runs frame 2, in which all four steps have to happen in one frame: pointer events,
// updates, delayed calls, then resumed tasks.
TEST_F(TimersTest, FramePhasesRunInOrder) {
  struct Phases : Component {
    std::vector<std::string>* out;
    explicit Phases(std::vector<std::string>* o) : out(o) {}
    void on_pointer_down(const PointerEvent&) override { out->push_back("pointer"); }
    void on_update() override {
      // Frame 1 has already run without the press, so the check limits the log to the frame that
      // handles it.
      if (scene().frame_count() == 2) {
        out->push_back("update");
        invoke_fn("late", [this] { out->push_back("delayed"); }, 0);
        start_task(waiter());
      }
    }
    Task waiter() {
      // Even a wait of 0 has to suspend. The task runs at once up to its first wait, so without
      // suspending here "task" would be logged during the update, before "delayed".
      co_await WaitSeconds{0};
      out->push_back("task");
    }
  };
  add_box(f.root(), "n", {0, 0}, {10, 10}).add_component<Phases>(&out);
  f.frames();
  f.press_at({0, 0});
  EXPECT_EQ(out, (std::vector<std::string>{"pointer", "update", "delayed", "task"}));
}

}  // namespace
}  // namespace corv::testing
