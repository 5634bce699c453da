// Particle effects: burst count, streaming, lifetime expiry, colour over life, world space.
#include <gtest/gtest.h>

#include "platform/anim/particle_effect.h"
#include "scene_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

// Plays particle effects on the fixture's clock and checks both the live particles and what the
// scene draws for them. SetUp leaves an idle effect configured as a burst; the streaming tests
// turn the burst off and set a rate before they call play(). Emission, ageing and expiry then
// follow from stepping frames. Order matters, since some settings are read when a particle is born
// and others while it lives.
struct ParticlesTest : ::testing::Test {
  SceneFixture f;
  Node* node = nullptr;
  ParticleEffect* fx = nullptr;
  void SetUp() override {
    node = &f.root().add_child("fx");
    node->local_position = {100, 200, 0};
    fx = &node->add_component<ParticleEffect>();
    fx->lifetime = 1;
    fx->burst_count = 12;
    fx->speed_min = 50;
    fx->speed_max = 100;
    fx->start_color = {1, 0, 0, 1};
    fx->end_color = {0, 0, 1, 0};
    f.frames();
  }
  // Counts the draw items that belong to the effect's node, so anything else in the scene leaves
  // the result alone.
  std::size_t drawn() {
    std::size_t n = 0;
    for (const auto& it : f.scene->build_draw_list().items) n += it.node == node;
    return n;
  }
};

TEST_F(ParticlesTest, BurstEmitsItsCountWhichFadesAndExpiresWithItsLifetime) {
  EXPECT_FALSE(fx->is_playing());
  fx->play();
  EXPECT_TRUE(fx->is_playing());
  // The burst is already there when play() returns, with no frame stepped in between.
  ASSERT_EQ(fx->particles().size(), 12u);
  for (const auto& p : fx->particles()) {
    EXPECT_EQ(p.position, (Vec2{100, 200})) << "emitted at the node's world position";
    const float speed = std::hypot(p.velocity.x, p.velocity.y);
    EXPECT_GE(speed, 50 - 1e-3);
    EXPECT_LE(speed, 100 + 1e-3);
  }
  EXPECT_EQ(drawn(), 12u);

  // 30 frames are 0.5 s of a 1 s life, so each colour channel is half way: red 1 to 0.5, blue 0 to
  // 0.5, alpha 1 to 0.5.
  f.frames(30);  // half the lifetime
  ASSERT_EQ(fx->particles().size(), 12u);
  const Color mid = fx->color_of(fx->particles()[0]);
  EXPECT_NEAR(mid.r, 0.5f, 0.01f);
  EXPECT_NEAR(mid.b, 0.5f, 0.01f);
  EXPECT_NEAR(mid.a, 0.5f, 0.01f);
  const auto& items = f.scene->build_draw_list().items;
  ASSERT_FALSE(items.empty());
  EXPECT_NEAR(items[0].color.a, 0.5f, 0.01f) << "the drawn colour follows the particle's age";

  node->local_position = {-500, -500, 0};
  f.frames();
  const DrawItem& moved = f.scene->build_draw_list().items[0];
  // Maps the centre of the drawn rectangle through the item's transform, so it can be compared
  // with the particle's own position although the node has moved away.
  const Vec2 centre = moved.transform.apply({moved.local.x + moved.local.w / 2, moved.local.y + moved.local.h / 2});
  EXPECT_NEAR(centre.x, fx->particles()[0].position.x, 1e-2) << "particles stay in world space";
  EXPECT_NEAR(centre.y, fx->particles()[0].position.y, 1e-2);
  // At 50 units a second or more, half a second of flight covers about 25 units, which clears the
  // limit of 20.
  EXPECT_GT(std::hypot(centre.x - 100, centre.y - 200), 20) << "and have flown away from where they were born";

  f.frames(30);
  EXPECT_TRUE(fx->particles().empty()) << "all expire after their lifetime";
  EXPECT_FALSE(fx->is_playing());
  EXPECT_EQ(drawn(), 0u);
}

TEST_F(ParticlesTest, StreamEmitsAtItsRateForItsDurationUsingTheSceneRandomEngine) {
  fx->burst_count = 0;
  fx->rate = 30;
  fx->duration = 1;
  // Outlasts the 1.5 s this stream is stepped, so no particle expires and the count shows emission
  // alone: 15 after half a second, 30 once the duration is over.
  fx->lifetime = 5;
  fx->start_size = 4;
  fx->gravity = {0, -100};
  fx->direction = 0;  // straight to the right, so any vertical speed comes from gravity
  fx->spread = 0;
  fx->play();
  f.frames(30);
  EXPECT_NEAR(static_cast<double>(fx->particles().size()), 15, 1);
  fx->start_size = 9;  // read for new particles
  f.frames(60);
  EXPECT_FALSE(fx->is_emitting());
  EXPECT_NEAR(static_cast<double>(fx->particles().size()), 30, 1);
  // The size is fixed at birth. The front particle is the oldest and keeps 4, the back one was
  // born after the change and has 9.
  EXPECT_EQ(fx->particles().front().size, 4);
  EXPECT_EQ(fx->particles().back().size, 9);
  const auto& oldest = fx->particles().front();
  EXPECT_NEAR(oldest.velocity.y, -100 * oldest.age, 1e-2) << "gravity has pulled it down for its whole age";
  EXPECT_LT(oldest.velocity.y, fx->particles().back().velocity.y);

  // The same seed gives the same particles.
  auto velocities = [&] {
    f.scene->seed(7);
    // Clears the live particles first. Otherwise the second run would also list the first run's
    // burst and the two lists would differ.
    fx->stop(true);
    fx->burst_count = 3;
    fx->rate = 0;
    fx->spread = 360;
    fx->play();
    std::vector<Vec2> v;
    for (const auto& p : fx->particles()) v.push_back(p.velocity);
    return v;
  };
  EXPECT_EQ(velocities(), velocities());
  fx->stop();
  EXPECT_TRUE(fx->is_playing()) << "stopping lets live particles finish";
  node->set_active(false);
  EXPECT_TRUE(fx->particles().empty()) << "hiding the effect clears it";
}

TEST_F(ParticlesTest, AHugeRateFillsUpToMaxParticles) {
  fx->burst_count = 0;
  // At 60 frames a second this asks for more than 1e28 particles in one frame, far beyond what an
  // integer count can hold, so the cap has to apply before the request becomes a count. The second
  // frame shows that a full effect stays at 50.
  fx->rate = 1e30f;
  fx->loop = true;
  fx->max_particles = 50;
  fx->play();
  f.frames();
  EXPECT_EQ(fx->particles().size(), 50u);
  f.frames();
  EXPECT_EQ(fx->particles().size(), 50u);
}

}  // namespace
}  // namespace corv::testing
