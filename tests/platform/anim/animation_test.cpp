// Built-in animation clips: sampled values at key times, sprite steps, looping, the end callback.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/widgets/sprite_renderer.h"
#include "scene_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

// Checks the values that animation clips write into a small scene of a node and one child. One
// test applies a clip directly at chosen times; the others let the animator run on the fixture's
// clock. SetUp builds both clips before any frame has run, so a test can still change the
// animator's settings before it first plays. Ended clips are recorded by name through the
// completion callback, which lets the tests tell a clip that ended from one that loops or was
// stopped.
AnimationTrack track(AnimationTrack::Property p, std::vector<float> times, std::vector<Vec3> values,
                     std::string path = "") {
  AnimationTrack t;
  t.property = p;
  t.path = std::move(path);
  t.times = std::move(times);
  t.values = std::move(values);
  return t;
}

struct AnimationTest : ::testing::Test {
  SceneFixture f;
  Node* node = nullptr;
  Node* child = nullptr;
  Animator* anim = nullptr;
  SpriteRenderer* child_sprite = nullptr;
  SpriteRef closed = make_sprite("art/closed.svg", 10, 10), open = make_sprite("art/open.svg", 10, 10);
  std::vector<std::string> completed;

  void SetUp() override {
    node = &f.root().add_child("door");
    child = &node->add_child("leaf");
    child_sprite = &child->add_component<SpriteRenderer>();
    anim = &node->add_component<Animator>();
    using P = AnimationTrack::Property;
    AnimationClip swing{"swing", 1.0f, false, {}};
    swing.tracks.push_back(track(P::position, {0, 0.5f, 1}, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}));
    // Alpha is a single number but shares the Vec3 value list, so it travels in x. The keys cover
    // only 0.25 to 0.75, which leaves time on both sides to test holding.
    swing.tracks.push_back(track(P::alpha, {0.25f, 0.75f}, {{0, 0, 0}, {1, 0, 0}}));
    swing.tracks.push_back(track(P::scale, {0, 1}, {{1, 1, 1}, {2, 3, 1}}, "leaf"));
    swing.tracks.push_back(track(P::rotation, {0, 1}, {{0, 0, 0}, {0, 90, 180}}, "leaf"));
    // Built by hand because track() fills only the numeric values, while a sprite track needs its
    // keys in sprites.
    AnimationTrack s;
    s.property = P::sprite;
    s.path = "leaf";
    s.times = {0, 0.6f};
    s.sprites = {closed, open};
    swing.tracks.push_back(s);
    swing.tracks.push_back(track(P::position, {0}, {{1, 1, 1}}, "no/such/child"));  // skipped
    AnimationClip pulse{"pulse", 0.5f, true, {track(P::scale, {0, 0.5f}, {{1, 1, 1}, {2, 2, 2}})}};
    anim->clips = {swing, pulse};
    anim->default_clip = "swing";
    anim->add_on_complete([this](const std::string& name) { completed.push_back(name); });
  }
};

TEST_F(AnimationTest, ClipValuesInterpolateBetweenKeysAndSpritesStep) {
  const AnimationClip& clip = anim->clips[0];
  struct Case {
    float t;
    Vec3 position;
    float alpha;
    Vec3 leaf_scale;
    const char* sprite;
  };
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0, {1, 1, 1}, "art/closed.svg"},       // alpha held before its first key
      {0.25f, {50, 0, 0}, 0, {1.25f, 1.5f, 1}, "art/closed.svg"},
      {0.5f, {100, 0, 0}, 0.5f, {1.5f, 2, 1}, "art/closed.svg"},
      {0.6f, {100, 10, 0}, 0.7f, {1.6f, 2.2f, 1}, "art/open.svg"},  // sprite switches at its key
      {1.0f, {100, 50, 0}, 1, {2, 3, 1}, "art/open.svg"},       // alpha held after its last key
  };
  for (const Case& c : cases) {
    // Each key pair is interpolated by its own times. At 0.6 the position is 0.1 into the 0.5 s
    // second span, so y is 50 * 0.2 = 10, and alpha is (0.6 - 0.25) / 0.5 = 0.7.
    clip.apply(*node, c.t);
    EXPECT_NEAR(node->local_position.x, c.position.x, 1e-4) << c.t;
    EXPECT_NEAR(node->local_position.y, c.position.y, 1e-4) << c.t;
    EXPECT_NEAR(node->color.a, c.alpha, 1e-4) << c.t;
    EXPECT_NEAR(child->local_scale.x, c.leaf_scale.x, 1e-4) << c.t;
    EXPECT_NEAR(child->local_scale.y, c.leaf_scale.y, 1e-4) << c.t;
    EXPECT_EQ(child_sprite->sprite.path(), c.sprite) << c.t;
  }
  // The last case left the clip applied at 1.0, so the leaf stands on its final rotation key.
  EXPECT_NEAR(child->local_rotation.z, 180, 1e-4);
}

TEST_F(AnimationTest, DefaultClipPlaysWhenActiveAndReportsItsEnd) {
  f.frames();
  EXPECT_TRUE(anim->is_playing()) << "plays automatically";
  EXPECT_EQ(anim->current()->name, "swing");
  f.seconds(0.5);
  // One frame is 1/60 s, about 0.017 of this one-second clip, so the tolerance allows the time to
  // be a frame off.
  EXPECT_NEAR(anim->normalized_time(), 0.5f, 0.02f);
  EXPECT_TRUE(completed.empty());
  f.seconds(0.6);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(completed, (std::vector<std::string>{"swing"}));
  EXPECT_EQ(node->local_position, (Vec3{100, 50, 0})) << "ends exactly on the last key";
  f.seconds(1);
  EXPECT_EQ(completed.size(), 1u) << "the callback runs once";

  // No frame runs between showing the node and reading its position, so activation itself must put
  // the first key's values in place.
  node->set_active(false);
  node->set_active(true);
  EXPECT_EQ(node->local_position, (Vec3{0, 0, 0})) << "replays from its first frame when shown again";
  EXPECT_TRUE(anim->is_playing());
}

TEST_F(AnimationTest, LoopingClipWrapsAndStopHolds) {
  // Must be set before the first frame, otherwise the default clip would start in it.
  anim->play_automatically = false;
  f.frames();
  EXPECT_FALSE(anim->is_playing());
  EXPECT_FALSE(anim->play("nope"));
  EXPECT_TRUE(f.log.contains("no clip \"nope\""));
  ASSERT_TRUE(anim->play("pulse"));
  // 0.75 s less one 0.5 s pass leaves 0.25 s, half of the clip, hence a scale of 1.5. One frame
  // changes the scale by about 0.033, so the 0.01 tolerance catches a clip that runs a frame early
  // or late.
  f.frames(45);  // 0.75 s: a quarter into the second loop
  EXPECT_TRUE(anim->is_playing());
  EXPECT_NEAR(node->local_scale.x, 1.5f, 0.01f);
  EXPECT_TRUE(completed.empty()) << "a loop does not end";
  anim->stop();
  const Vec3 held = node->local_scale;
  f.frames(10);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(node->local_scale, held);
}

}  // namespace
}  // namespace corv::testing
