// Tweens: easing, delays, loops, kept tweens, sequences, killing, destroyed targets, shakes, errors.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/content/content_error.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Runs tweens and sequences through the scene's manager by stepping the fixture's clock, then
// compares node values, completion counts and the number of active tweens. Expected values are
// worked out by hand, mostly with linear easing, so elapsed time maps straight to progress.
// Table-driven tests reset the fixture for each case and create their nodes afterwards. Tween
// handles are kept past the end of their tweens on purpose, to check what a call on a finished or
// dropped one does.
constexpr float kTol = 1e-4f;

struct TweenTest : ::testing::Test {
  SceneFixture f;
  // Looks the manager up on each call, so it follows the scene the fixture holds at that moment,
  // also after a reset.
  TweenManager& tw() { return f.scene->tweens(); }
  Node& node(const char* name = "n") { return f.root().add_child(name); }
};

TEST(EaseTest, KnownPointsAndEnds) {
  struct Case { Ease ease; double t, expected; };
  // Most InOut rows at 0.25 are half the In value at 0.5: InQuad gives 0.25, so InOutQuad gives
  // 0.125. InOutBack and InOutElastic do not follow this. InOutBack has -0.0996818, not half of
  // -0.0876975, so they cannot be built by simply halving the In curve.
  const Case cases[] = {
      {Ease::Linear, 0.25, 0.25},       {Ease::InSine, 0.5, 0.2928932},   {Ease::OutSine, 0.5, 0.7071068},
      {Ease::InOutSine, 0.25, 0.1464466}, {Ease::InQuad, 0.5, 0.25},      {Ease::OutQuad, 0.5, 0.75},
      {Ease::InOutQuad, 0.25, 0.125},   {Ease::InOutQuad, 0.75, 0.875},   {Ease::InCubic, 0.5, 0.125},
      {Ease::OutCubic, 0.5, 0.875},     {Ease::InOutCubic, 0.25, 0.0625}, {Ease::InQuart, 0.5, 0.0625},
      {Ease::OutQuart, 0.5, 0.9375},    {Ease::InOutQuart, 0.75, 0.96875}, {Ease::InQuint, 0.5, 0.03125},
      {Ease::OutQuint, 0.5, 0.96875},   {Ease::InOutQuint, 0.25, 0.015625}, {Ease::InExpo, 0.5, 0.03125},
      {Ease::OutExpo, 0.5, 0.96875},    {Ease::InOutExpo, 0.25, 0.015625}, {Ease::InCirc, 0.5, 0.1339746},
      {Ease::OutCirc, 0.5, 0.8660254},  {Ease::InOutCirc, 0.25, 0.0669873}, {Ease::InBack, 0.5, -0.0876975},
      {Ease::OutBack, 0.5, 1.0876975},  {Ease::InOutBack, 0.25, -0.0996818}, {Ease::InElastic, 0.5, -0.015625},
      {Ease::OutElastic, 0.5, 1.015625}, {Ease::InOutElastic, 0.25, 0.0119694}, {Ease::InBounce, 0.5, 0.234375},
      {Ease::OutBounce, 0.5, 0.765625}, {Ease::InOutBounce, 0.25, 0.1171875},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease_value(c.ease, c.t), c.expected, 1e-6) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  // Walks the enum by number from 0 to InOutBounce, so an ease added after that one needs a new
  // upper bound here. The tight tolerance matters at the ends: the plain InExpo formula, 2^(10t -
  // 10), gives about 0.001 at 0 and would fail.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(ease_value(static_cast<Ease>(e), 0), 0, 1e-9) << "ease " << e;
    EXPECT_NEAR(ease_value(static_cast<Ease>(e), 1), 1, 1e-9) << "ease " << e;
  }
}

TEST_F(TweenTest, EveryTargetReachesItsValuesOnTheWayAndAtTheEnd) {
  // make starts the tween on a given node and read returns the property it drives. Single numbers
  // are put in x with the rest at 0, so one comparison serves all the rows.
  struct Case {
    const char* name;
    std::function<Tween(TweenManager&, Node&)> make;
    std::function<Vec3(const Node&)> read;
    Vec3 mid, end;
  };
  // Stands in for a node property in the value row, where the setter writes it and read returns
  // it.
  float seen = 0;
  const Case cases[] = {
      {"local_move", [](TweenManager& m, Node& n) { return m.local_move(n, {10, 20, 2}, 1); },
       [](const Node& n) { return n.local_position; }, {5, 10, 1}, {10, 20, 2}},
      {"move", [](TweenManager& m, Node& n) { return m.move(n, {120, 20, 0}, 1); },
       [](const Node& n) { return n.world_position(); }, {110, 10, 0}, {120, 20, 0}},
      {"local_move_x", [](TweenManager& m, Node& n) { return m.local_move_x(n, 4, 1); },
       [](const Node& n) { return n.local_position; }, {2, 0, 0}, {4, 0, 0}},
      {"local_move_y", [](TweenManager& m, Node& n) { return m.local_move_y(n, 4, 1); },
       [](const Node& n) { return n.local_position; }, {0, 2, 0}, {0, 4, 0}},
      {"move_x", [](TweenManager& m, Node& n) { return m.move_x(n, 140, 1); },
       [](const Node& n) { return n.world_position(); }, {120, 0, 0}, {140, 0, 0}},
      {"move_y", [](TweenManager& m, Node& n) { return m.move_y(n, -40, 1); },
       [](const Node& n) { return n.world_position(); }, {100, -20, 0}, {100, -40, 0}},
      {"scale", [](TweenManager& m, Node& n) { return m.scale(n, {3, 0, 1}, 1); },
       [](const Node& n) { return n.local_scale; }, {2, 0.5f, 1}, {3, 0, 1}},
      {"rotate", [](TweenManager& m, Node& n) { return m.rotate(n, {0, 0, 90}, 1); },
       [](const Node& n) { return n.local_rotation; }, {0, 0, 45}, {0, 0, 90}},
      {"fade", [](TweenManager& m, Node& n) { return m.fade(n, 0, 1); },
       [](const Node& n) { return Vec3{n.color.a, 0, 0}; }, {0.5f, 0, 0}, {0, 0, 0}},
      {"value", [&seen](TweenManager& m, Node&) { return m.value(2.0f, 4.0f, 1, [&seen](float v) { seen = v; }); },
       [&seen](const Node&) { return Vec3{seen, 0, 0}; }, {3, 0, 0}, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.reset();
    // The node sits under a moved, scaled parent, so world and local positions differ.
    Node& parent = f.root().add_child("parent");
    // World x starts at 100 here, so a world move to 120 is at 110 half way, while the node's
    // local x only goes from 0 to 10. A tween that mixed up the two spaces would miss the expected
    // values.
    parent.local_position = {100, 0, 0};
    parent.local_scale = {2, 2, 1};
    Node& n = parent.add_child("n");
    int completed = 0;
    // Linear is set explicitly because the default ease would already be at three quarters half
    // way through.
    c.make(tw(), n).ease(Ease::Linear).on_complete([&] { ++completed; });
    f.seconds(0.5);
    const Vec3 mid = c.read(n);
    EXPECT_NEAR(mid.x, c.mid.x, kTol);
    EXPECT_NEAR(mid.y, c.mid.y, kTol);
    EXPECT_NEAR(mid.z, c.mid.z, kTol);
    // Runs to 1.1 s, past the 1 s duration, so overshooting the end value or completing twice
    // would show.
    f.seconds(0.6);
    const Vec3 end = c.read(n);
    EXPECT_NEAR(end.x, c.end.x, kTol);
    EXPECT_NEAR(end.y, c.end.y, kTol);
    EXPECT_NEAR(end.z, c.end.z, kTol);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw().active_count(), 0u) << "a finished tween is dropped";
  }
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreTakenWhenTheTweenStarts) {
  Node& n = node();
  auto t = tw().local_move_x(n, 10, 1).ease(Ease::Linear).delay(0.5);
  f.frames(10);
  n.local_position.x = 2;  // moved by game code during the delay
  f.frames(10);
  EXPECT_FLOAT_EQ(n.local_position.x, 2) << "a waiting tween leaves the node alone";
  // Brings the total to 1 s: 0.5 s of delay and half of the one-second move. From 2 to 10 the
  // middle is 6; a start value taken when the tween was created would give 5.
  f.seconds(0.5 + 0.5 - 20.0 / 60);
  EXPECT_NEAR(n.local_position.x, 6, kTol) << "half way from 2, where the node was at the start";
  EXPECT_TRUE(t.playing());
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  struct Case { LoopType type; float at_quarter, at_one_and_quarter, at_end; };
  // At 1.25 s the second pass is a quarter done. Restart begins again from 0 and reads 2.5, yoyo
  // comes back from 10 and reads 7.5. After two passes yoyo is back at 0.
  const Case cases[] = {{LoopType::restart, 2.5f, 2.5f, 10}, {LoopType::yoyo, 2.5f, 7.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    f.reset();
    Node& n = node();
    int completed = 0;
    tw().local_move_x(n, 10, 1).ease(Ease::Linear).loops(2, c.type).on_complete([&] { ++completed; });
    f.seconds(0.25);
    EXPECT_NEAR(n.local_position.x, c.at_quarter, kTol);
    f.seconds(1.0);
    EXPECT_NEAR(n.local_position.x, c.at_one_and_quarter, kTol);
    // One pass is already over here, so completion belongs to the whole set of loops and not to a
    // single pass.
    EXPECT_EQ(completed, 0);
    f.seconds(1.0);
    EXPECT_NEAR(n.local_position.x, c.at_end, kTol);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw().active_count(), 0u);
  }
}

TEST_F(TweenTest, EndlessYoyoKeepsSwingingUntilKilled) {
  Node& n = node();
  int completed = 0;
  auto t = tw().local_move_y(n, 1.21f, 0.5).ease(Ease::Linear).delay(0.1).loops(-1, LoopType::yoyo)
               .on_complete([&] { ++completed; });
  // The delay takes 6 frames and each pass 30, so 600 frames are 20 passes. An even number means
  // the next pass goes up again, and 10 of its 30 frames are a third of the way.
  f.frames(6 + 600 + 10);  // 20 passes, then a third of the way up
  EXPECT_NEAR(n.local_position.y, 1.21f / 3, kTol);
  f.frames(30);  // a third of the way back down
  EXPECT_NEAR(n.local_position.y, 1.21f * 2 / 3, kTol);
  EXPECT_EQ(tw().active_count(), 1u);
  // An endless tween has no last pass to jump to, so the far value is used. Both the value and the
  // callback are checked before another frame runs.
  t.complete();
  EXPECT_NEAR(n.local_position.y, 1.21f, kTol) << "completing an endless yoyo ends on its far value";
  EXPECT_EQ(completed, 1);
  f.frames();
  EXPECT_EQ(tw().active_count(), 0u);
  EXPECT_FALSE(t.active());
}

TEST_F(TweenTest, KeptTweenCanBeRestartedAndPlayedBackwards) {
  Node& n = node();
  int completed = 0;
  // kept() holds the finished tween in the manager, so it still counts as active and its handle
  // can start it again.
  auto t = tw().scale(n, {2, 2, 1}, 0.5).kept().on_complete([&] { ++completed; });
  auto dropped = tw().local_move_x(n, 5, 0.5);
  f.seconds(1);
  EXPECT_FLOAT_EQ(n.local_scale.x, 2);
  EXPECT_TRUE(t.active() && t.is_complete());
  EXPECT_FALSE(dropped.active()) << "not kept: dropped when it finished";
  EXPECT_EQ(tw().active_count(), 1u);

  t.restart();
  // Read before any frame, so restart itself writes the start value back. Taking the start anew
  // from the node would give 2, and the tween would then have nowhere to go.
  EXPECT_FLOAT_EQ(n.local_scale.x, 1) << "restart goes back to the start values taken the first time";
  f.seconds(0.25);
  EXPECT_NEAR(n.local_scale.x, 1.75f, kTol);  // OutQuad by default
  f.seconds(0.5);
  EXPECT_FLOAT_EQ(n.local_scale.x, 2);
  EXPECT_EQ(completed, 2);

  // The playhead moves back along the same curve. Half way it reads OutQuad at 0.5, which is 0.75,
  // so the scale is 1.75 again; easing afresh from 2 down to 1 would give 1.25.
  t.play_backwards();
  f.seconds(0.25);
  EXPECT_NEAR(n.local_scale.x, 1.75f, kTol);
  f.seconds(0.5);
  EXPECT_FLOAT_EQ(n.local_scale.x, 1);
  EXPECT_FALSE(t.playing()) << "pauses at the start";
  EXPECT_EQ(tw().active_count(), 1u);

  // The dropped tween had left x at 5. Setting it to 0 makes a movement in the next frame visible
  // if the old handle still reached a live tween.
  n.local_position.x = 0;
  dropped.restart();
  f.frames();
  EXPECT_FLOAT_EQ(n.local_position.x, 0) << "a dropped tween stays dead";
}

TEST_F(TweenTest, KeptSequenceCanBeRestartedAfterItFinished) {
  Node& n = node();
  int calls = 0;
  auto seq = tw().sequence()
                 .append(tw().local_move_x(n, 10, 0.5).ease(Ease::Linear))
                 .append_callback([&] { ++calls; })
                 .kept();
  f.seconds(1);
  EXPECT_FLOAT_EQ(n.local_position.x, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seq.active());
  seq.restart();
  // Restarting the sequence rewinds the nested tween at once, before a frame is stepped. The
  // callback is armed again too, which the final count of 2 confirms.
  EXPECT_FLOAT_EQ(n.local_position.x, 0);
  f.seconds(0.25);
  EXPECT_NEAR(n.local_position.x, 5, kTol);
  f.seconds(0.5);
  EXPECT_FLOAT_EQ(n.local_position.x, 10);
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertIntervalAndCallbacks) {
  Node& n = node();
  std::vector<std::pair<std::string, double>> calls;
  // Makes a callback that records a label with the scene time. That time includes the sequence's
  // delay, so the expected times lie 0.5 above the positions within the sequence.
  auto mark = [&](const char* what) { return [&calls, what, this] { calls.emplace_back(what, f.scene->time()); }; };
  auto seq = tw().sequence()
                 .append(tw().local_move_x(n, 10, 1).ease(Ease::Linear))  // 0 .. 1
                 .join(tw().local_move_y(n, 5, 0.5).ease(Ease::Linear))   // 0 .. 0.5
                 .append_interval(0.5)                                    // 1 .. 1.5
                 .append_callback(mark("after interval"))                 // 1.5
                 .append(tw().local_move_x(n, 20, 1).ease(Ease::Linear))  // 1.5 .. 2.5, from where x is then
                 .insert(0.25, tw().fade(n, 0, 0.5).ease(Ease::Linear))   // 0.25 .. 0.75
                 .insert_callback(0.5, mark("inserted"))
                 .delay(0.5)
                 .on_complete(mark("complete"));
  // The appended parts add up to 1 + 0.5 + 1. The joined and inserted tweens end inside that span
  // and do not lengthen it, and the delay is not counted.
  EXPECT_DOUBLE_EQ(seq.duration(), 2.5);
  EXPECT_EQ(tw().active_count(), 1u) << "nested tweens belong to the sequence";
  f.seconds(0.25);
  EXPECT_EQ(n.local_position, (Vec3{0, 0, 0})) << "nested tweens wait for the sequence's delay";
  f.seconds(0.75);  // 0.5 into the sequence
  EXPECT_NEAR(n.local_position.x, 5, kTol);
  EXPECT_NEAR(n.local_position.y, 5, kTol);
  EXPECT_NEAR(n.color.a, 0.5f, kTol);
  f.seconds(0.75);  // 1.25: in the interval
  EXPECT_NEAR(n.local_position.x, 10, kTol);
  EXPECT_NEAR(n.color.a, 0, kTol);
  f.seconds(0.75);  // 2.0
  // Half way from 10 to 20. The second x tween takes its start when its turn comes; a start of 0,
  // taken while the sequence was being built, would give 10 here.
  EXPECT_NEAR(n.local_position.x, 15, kTol);
  f.seconds(1);
  EXPECT_NEAR(n.local_position.x, 20, kTol);
  ASSERT_EQ(calls.size(), 3u);
  // Callbacks run by their place in time and not in the order they were added: the inserted one
  // was added after the interval's callback but comes first.
  const std::pair<const char*, double> expected[] = {{"inserted", 1.0}, {"after interval", 2.0}, {"complete", 3.0}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].first, expected[i].first);
    EXPECT_NEAR(calls[i].second, expected[i].second, 1.0 / 60 + 1e-9) << calls[i].first;
  }
  EXPECT_EQ(tw().active_count(), 0u);
}

TEST_F(TweenTest, LoopedSequenceReplaysOrPlaysBackItsTweensAndCallbacks) {
  struct Case { LoopType type; float at_1_5, at_2_5, at_3_5, at_end; };
  // One pass lasts 2 s. At 2.5 s restart is 0.5 into its second pass and reads 5, while yoyo has
  // come back to 1.5 and reads 15. At 3.5 s they read 15 and 5. Going back, each nested tween must
  // return to its own start, 10 for the second and 0 for the first.
  const Case cases[] = {{LoopType::restart, 15, 5, 15, 20}, {LoopType::yoyo, 15, 15, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    f.reset();
    Node& n = node();
    int passed = 0;
    tw().sequence()
        .append(tw().local_move_x(n, 10, 1).ease(Ease::Linear))
        .append_callback([&] { ++passed; })
        .append(tw().local_move_x(n, 20, 1).ease(Ease::Linear))
        .loops(2, c.type);
    f.seconds(1.5);
    EXPECT_NEAR(n.local_position.x, c.at_1_5, kTol);
    f.seconds(1.0);
    EXPECT_NEAR(n.local_position.x, c.at_2_5, kTol);
    f.seconds(1.0);
    EXPECT_NEAR(n.local_position.x, c.at_3_5, kTol);
    f.seconds(1.0);
    EXPECT_NEAR(n.local_position.x, c.at_end, kTol);
    // The callback sits at 1 s in the pass, so yoyo meets it once going forward and once coming
    // back.
    EXPECT_EQ(passed, 2) << "the callback runs once each time the playhead passes it";
    EXPECT_EQ(tw().active_count(), 0u);
  }
}

TEST_F(TweenTest, KillOneTweenWithOrWithoutCompleting) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    f.reset();
    Node& n = node();
    int completed = 0;
    auto t = tw().local_move_x(n, 10, 1).ease(Ease::Linear).on_complete([&] { ++completed; });
    auto other = tw().local_move_y(n, 10, 1).ease(Ease::Linear);
    f.seconds(0.5);
    // Without completing, x stays at the 5 it had reached and the callback is not called. With
    // completing, x jumps to 10 and the callback runs.
    t.kill(complete);
    f.seconds(0.25);
    EXPECT_NEAR(n.local_position.x, complete ? 10 : 5, kTol);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_NEAR(n.local_position.y, 7.5f, kTol) << "the other tween plays on";
    EXPECT_FALSE(t.active());
    EXPECT_EQ(tw().active_count(), 1u);
  }
}

TEST_F(TweenTest, KillByTargetFindsTopLevelValueAndNestedTweens) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    f.reset();
    Node& a = node("a");
    Node& b = node("b");
    int completed = 0;
    float value = 0;
    auto done = [&] { ++completed; };
    tw().local_move_x(a, 10, 1).ease(Ease::Linear).on_complete(done);
    // A value tween drives no node by itself. Passing a as the last argument ties it to that node,
    // which is how the kill by target finds it.
    tw().value(0.0f, 1.0f, 1, [&](float v) { value = v; }, &a).ease(Ease::Linear).on_complete(done);
    tw().local_move_x(b, 10, 1).ease(Ease::Linear);
    tw().sequence()
        .append(tw().local_move_y(a, 10, 1).ease(Ease::Linear).on_complete(done))
        .join(tw().local_move_y(b, 10, 1).ease(Ease::Linear));
    f.seconds(0.5);
    // The three are the x move, the value tween and the y move inside the sequence. The sequence
    // itself is not counted and goes on, because it still has a tween on b.
    EXPECT_EQ(tw().kill(a, complete), 3);
    EXPECT_FALSE(tw().is_tweening(a));
    EXPECT_TRUE(tw().is_tweening(b));
    f.seconds(0.25);
    const float left_at = complete ? 10.0f : 5.0f;
    EXPECT_NEAR(a.local_position.x, left_at, kTol);
    EXPECT_NEAR(a.local_position.y, left_at, kTol);
    EXPECT_NEAR(value, left_at / 10, kTol);
    EXPECT_EQ(completed, complete ? 3 : 0);
    EXPECT_NEAR(b.local_position.x, 7.5f, kTol);
    EXPECT_NEAR(b.local_position.y, 7.5f, kTol) << "the sequence plays its other tweens on";
  }
}

TEST_F(TweenTest, DestroyedTargetIsNeverTouchedAgain) {
  Node& doomed = node("doomed");
  Node& other = node("other");
  int completed = 0;
  auto done = [&] { ++completed; };
  tw().local_move_x(doomed, 10, 1).on_complete(done);
  tw().shake_position(doomed, 1).on_complete(done);
  // Finishes after 0.1 s but is kept, so at the time of destruction it is an idle tween that still
  // refers to the node. The later restart must find it dead.
  auto kept = tw().scale(doomed, {2, 2, 2}, 0.1).kept();
  auto seq = tw().sequence()
                 .append(tw().fade(doomed, 0, 1).on_complete(done))
                 .join(tw().local_move_x(other, 10, 1).ease(Ease::Linear));
  f.seconds(0.5);
  f.scene->destroy(doomed);
  f.seconds(0.25);  // the node's memory is gone now; the sanitizers catch any write
  kept.restart();
  f.seconds(0.5);
  // Losing the target ends a tween without completing it, so none of the callbacks run, even for
  // the tween nested in a sequence that plays on for the other node.
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(kept.active());
  EXPECT_FLOAT_EQ(other.local_position.x, 10);
  EXPECT_EQ(tw().active_count(), 0u);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
  auto run = [this](std::uint32_t seed) {
    f.reset();
    Node& n = node();
    n.local_position = {3, 4, 0};
    // Seeded after the reset and before the shake is created, so that each run draws from the same
    // starting point.
    tw().seed(seed);
    tw().shake_position(n, 0.5, {0.1f, 0.2f, 0}, 10, 90, false, true);
    std::vector<Vec3> path;
    float furthest = 0;
    // 40 frames are about 0.67 s, longer than the 0.5 s shake, so the path includes frames at
    // rest. The exact comparison after the loop means the start position is put back and not
    // merely approached.
    for (int i = 0; i < 40; ++i) {
      f.frames();
      path.push_back(n.local_position);
      const Vec3 d = n.local_position - Vec3{3, 4, 0};
      EXPECT_LE(std::fabs(d.x), 0.1f + kTol);
      EXPECT_LE(std::fabs(d.y), 0.2f + kTol);
      EXPECT_FLOAT_EQ(d.z, 0);
      furthest = std::max(furthest, std::hypot(d.x, d.y));
    }
    // Without this lower bound, a shake that never moved the node would pass the limits above.
    EXPECT_GT(furthest, 0.05f) << "it does shake";
    EXPECT_EQ(n.local_position, (Vec3{3, 4, 0}));
    return path;
  };
  const auto first = run(7);
  EXPECT_EQ(run(7), first) << "the same seed shakes the same way";
  EXPECT_NE(run(8), first);
}

TEST_F(TweenTest, CallbackExceptionsAreLoggedAndOtherTweensContinue) {
  Node& n = node();
  int steps = 0;
  // Thrown on completion, after the end value was written, so x is still expected to be 1. A
  // content_error is logged with its own prefix, unlike the two runtime errors below.
  tw().local_move_x(n, 1, 0.1).on_complete([] { throw content_error("index 7 outside 0..3"); });
  tw().value(0.0f, 1.0f, 0.1, [](float v) { if (v > 0.5f) throw std::runtime_error("setter failed"); });
  auto seq = tw().sequence()
                 .append_callback([] { throw std::runtime_error("callback failed"); })
                 .append(tw().local_move_y(n, 10, 0.5).ease(Ease::Linear).on_step([&] { ++steps; }));
  f.seconds(1);
  EXPECT_TRUE(f.log.contains("content error in tween callback: index 7 outside 0..3"));
  EXPECT_TRUE(f.log.contains("error in tween callback: setter failed"));
  EXPECT_TRUE(f.log.contains("error in tween callback: callback failed"));
  EXPECT_FLOAT_EQ(n.local_position.x, 1);
  EXPECT_FLOAT_EQ(n.local_position.y, 10) << "the sequence plays on after its callback threw";
  // 0.5 s is 30 frames with a step in each; 29 leaves room for one frame at the boundary.
  EXPECT_GE(steps, 29);
  EXPECT_EQ(tw().active_count(), 0u);
}

}  // namespace
}  // namespace corv::testing
