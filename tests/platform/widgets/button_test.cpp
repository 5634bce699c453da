// Buttons: a release over the pressed button calls its bound handlers with their arguments.
#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_binding_traits.h"
#include "platform/widgets/widget_components.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Taps a button in a small scene and checks which handlers its bindings reach, in what order and
// with which arguments. Target writes its calls as text in one list, so order and arguments are
// compared together; Other has a handler of the same name, to show how a binding picks a
// component. The fixture registers both classes, since bindings name class and handler as text.
// FakeFieldContext stands in for the loader when bindings are read from JSON.
class Target : public Component {
 public:
  std::vector<std::string> calls;
  void add(int n) { calls.push_back("add " + std::to_string(n)); }
  void say(std::string s) { calls.push_back("say " + s); }
  void pick(Node* n) { calls.push_back("pick " + (n ? n->name : std::string("null"))); }
  // Shows what a throwing handler does to the bindings after it.
  void fail() { throw content_error("bad index"); }
};

// Sums its arguments apart from Target's list, so a call that lands here is absent there.
class Other : public Component {
 public:
  int hits = 0;
  void add(int n) { hits += n; }
};

struct ButtonTest : ::testing::Test {
  SceneFixture f;
  Node* button_node = nullptr;
  Button* button = nullptr;
  Target* target = nullptr;
  Other* other = nullptr;

  void SetUp() override {
    register_widget_components(f.registry);
    f.registry.add<Target>("Target").handler("add", &Target::add).handler("say", &Target::say)
        .handler("pick", &Target::pick).handler("fail", &Target::fail);
    f.registry.add<Other>("Other").handler("add", &Other::add);
    Node& t = f.root().add_child("target");
    other = &t.add_component<Other>();   // first on the node, has "add" too
    target = &t.add_component<Target>();
    button_node = &add_box(f.root(), "button", {0, 0}, {100, 50});
    button = &button_node->add_component<Button>();
    f.frames();
  }
};

TEST_F(ButtonTest, ReleaseOverTheButtonCallsEachBindingWithItsArgumentThenListeners) {
  button->bindings = {{&target->node(), "Target", "add", 3},
                      {&target->node(), "Target", "say", std::string("hi")},
                      {&target->node(), "Target", "pick", button_node},
                      {&target->node(), "", "add", 2}};  // no class: the first component with "add"
  int listened = 0;
  // Writes to the same list as Target's handlers, which shows that listeners run after the
  // bindings.
  button->add_listener([&] { target->calls.push_back("listener"); ++listened; });
  f.tap_at({10, 5});
  EXPECT_EQ(target->calls, (std::vector<std::string>{"add 3", "say hi", "pick button", "listener"}));
  // The fourth binding's 2 lands here, not in the list: Other was added to the node before Target.
  EXPECT_EQ(other->hits, 2);
  EXPECT_EQ(listened, 1);
}

TEST_F(ButtonTest, OnlyAPressAndReleaseOnTheSameInteractableButtonClicks) {
  button->bindings = {{&target->node(), "Target", "add", 1}};
  add_box(f.root(), "elsewhere", {300, 0}, {100, 50});

  f.press_at({0, 0});
  EXPECT_TRUE(target->calls.empty()) << "a press alone does not click";
  f.release_at({300, 0});
  EXPECT_TRUE(target->calls.empty()) << "released over another object";

  f.press_at({300, 0});
  f.release_at({0, 0});
  EXPECT_TRUE(target->calls.empty()) << "pressed elsewhere";

  f.press_at({0, 0});
  f.move_to({300, 0});
  // The press still belongs to the button after the pointer leaves it; what counts is where the
  // release falls.
  f.release_at({20, 0});
  EXPECT_EQ(target->calls.size(), 1u) << "left and came back before the release";

  button->interactable = false;
  f.tap_at({0, 0});
  EXPECT_EQ(target->calls.size(), 1u) << "not interactable";
}

TEST_F(ButtonTest, BadBindingsAreLoggedAndTheRestStillRun) {
  // Each entry but the last fails in its own way: no target, unknown handler, class not on the
  // node, a throwing handler, an argument of the wrong type. The number in the log is the entry's
  // position, counted from 0.
  button->bindings = {{nullptr, "Target", "add", 1},
                      {&target->node(), "Target", "missing", {}},
                      {&target->node(), "Absent", "add", 1},
                      {&target->node(), "Target", "fail", {}},
                      {&target->node(), "Target", "add", std::string("x7")},  // not an int
                      {&target->node(), "Target", "add", 9}};
  f.tap_at({0, 0});
  EXPECT_EQ(target->calls, (std::vector<std::string>{"add 9"}));
  EXPECT_TRUE(f.log.contains("binding 0: no target object"));
  EXPECT_TRUE(f.log.contains("binding 1: no handler \"missing\" of Target on \"target\""));
  EXPECT_TRUE(f.log.contains("binding 2: no handler \"add\" of Absent"));
  EXPECT_TRUE(f.log.contains("bad index"));
  EXPECT_TRUE(f.log.contains("handler argument"));
}

// Reads fields as the loader does: node references resolve once the tree is built.
struct FakeFieldContext : FieldContext {
  Node& root;
  std::vector<std::string> errors;
  // Work put off while fields are read; it runs only when the test calls it.
  std::vector<std::function<void()>> deferred;
  explicit FakeFieldContext(Node& r) : root(r) {}
  void error(const std::string& m) override { errors.push_back(m); }
  void defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
  Node* resolve_node(const std::string& path) override {
    Node* n = root.find(path);
    // The error is recorded and the caller gets null, so a bad path is reported without an
    // exception.
    if (!n) error("no node \"" + path + "\"");
    return n;
  }
  std::string asset(const std::string& path, const char*) override { return path; }
  AssetLibrary* assets() override { return nullptr; }
};

TEST_F(ButtonTest, BindingsReadFromSceneDataResolveTheirNodesAfterTheTreeIsBuilt) {
  FakeFieldContext ctx(f.root());
  const Json j = parse_json_with_comments(R"([
    {"target": "target", "component": "Target", "handler": "add", "argument": 4},
    {"target": "target", "handler": "pick", "argument": {"node": "button"}},
    {"target": "target", "component": "Target", "handler": "say", "argument": "ok"},
    {"target": "nowhere", "handler": "add"},
    {"handler": ""}
  ])");
  FieldTraits<std::vector<ButtonBinding>>::read(button->bindings, j, ctx);
  for (auto& fn : ctx.deferred) fn();
  // Entry 3 names the absent node, yet its error comes after those of entry 4, because nodes are
  // looked up in the deferred step.
  EXPECT_EQ(ctx.errors, (std::vector<std::string>{"binding 4: missing \"target\"", "binding 4: expected a handler name",
                                                  "no node \"nowhere\""}));
  // Faulty entries keep their place in the list, so positions still match the scene data; the tap
  // runs the three good ones.
  ASSERT_EQ(button->bindings.size(), 5u);
  f.tap_at({0, 0});
  EXPECT_EQ(target->calls, (std::vector<std::string>{"add 4", "pick button", "say ok"}));

  // A copy of a subtree points its bindings at the copy's nodes.
  Node& panel = f.root().add_child("panel");
  Node& inner = panel.add_child("inner");
  inner.add_component<Target>();
  auto& b = panel.add_component<Button>();
  // One binding points inside the copied subtree, by target and by argument, the other outside it;
  // only the first must change in the copy.
  b.bindings = {{&inner, "Target", "pick", &inner}, {&target->node(), "Target", "add", 1}};
  Node& copy = f.scene->instantiate(panel, f.root());
  const auto& copied = copy.get_component<Button>()->bindings;
  EXPECT_EQ(copied[0].target, copy.find("inner"));
  EXPECT_EQ(std::get<Node*>(copied[0].argument), copy.find("inner"));
  EXPECT_EQ(copied[1].target, &target->node()) << "references outside the copy stay";
}

}  // namespace
}  // namespace corv::testing
