/*
 * Loads small scenes from disk and checks which component values are there right after loading and
 * which appear only once the component goes live. Property has its scene fields and node
 * references from the load itself, but records position, scale, rotation and sort order in its
 * first live frame. CanvasScaler passes its settings on to the scene's scaler at that same point.
 * Both tests follow the same order: register the engine components, load, check, run a frame,
 * check again. Each has its own fixture, so they share no scene state.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/property.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

TEST(PropertyTest, ReadsSceneValuesAndRecordsTheStartingLookWhenFirstLive) {
  testing::SceneFixture fx;
  register_engine_components(fx.registry);
  const LoadResult r = load_scene(*fx.scene, {CORV_TEST_DATA "/property"});
  // The list is tested for being empty first, because indexing it while building the message would
  // be undefined if the load failed without a problem entry.
  ASSERT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0].format());

  Node& b1 = fx.root().require("b1");
  auto* p1 = b1.get_component<Property>();
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->class_name(), "Property");
  EXPECT_EQ((std::array{p1->val, p1->pro, p1->pos, p1->row, p1->col, p1->have_box}), (std::array{3, -1, 90, 2, 4, 1}));
  EXPECT_EQ(p1->id, "button");
  EXPECT_EQ(p1->clip_mc, &b1.require("glow"));
  EXPECT_EQ(p1->position, Vec3{});  // nothing recorded before it is live

  // Moved after loading but before the first frame: the record is the look at its first frame.
  b1.local_position = {11, 21, 0};
  fx.frames(1);
  EXPECT_EQ(p1->position, (Vec3{11, 21, 0}));
  EXPECT_EQ(p1->scale, (Vec3{2, 2, 1}));
  EXPECT_EQ(p1->rotation, (Vec3{0, 0, 30}));
  EXPECT_EQ(p1->sort_order, 7);  // the object draws

  auto* p2 = fx.root().require("b2").get_component<Property>();
  EXPECT_EQ(p2->position, (Vec3{5, 6, 0}));
  EXPECT_EQ(p2->sort_order, 0);  // nothing draws on b2

  // Later changes leave the record alone; an inactive object records when it first becomes active.
  b1.local_position = {0, 0, 0};
  Node& later = fx.root().require("later");
  later.local_position = {8, 9, 0};
  fx.frames(2);
  EXPECT_EQ(p1->position, (Vec3{11, 21, 0}));
  // "later" was moved while inactive and two frames have passed, yet its record is still zero.
  // Activating it must record where it is now, (8, 9), not where it was loaded.
  auto* p3 = later.get_component<Property>();
  EXPECT_EQ(p3->position, Vec3{});
  later.set_active(true);
  fx.frames(1);
  EXPECT_EQ(p3->position, (Vec3{8, 9, 0}));
  EXPECT_EQ(p3->clip_mc, &b1);
}

TEST(CanvasScalerTest, SceneSettingsReachTheScalerWhenCreated) {
  testing::SceneFixture fx;
  register_engine_components(fx.registry);
  // The process id keeps test processes running side by side out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("corv_scaler_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // load_scene reads the file.
  std::ofstream(dir / "scene.json") << R"({"root": {"components": [{"type": "CanvasScaler", "reference": [800, 600], "match": 1}]}})";
  const LoadResult r = load_scene(*fx.scene, {dir.string()});
  // Removed before the assertion, which would otherwise leave the directory behind when it fails.
  fs::remove_all(dir);
  ASSERT_TRUE(r.problems.empty()) << r.problems[0].format();
  // Loading alone leaves the scaler at its default size. The scene's values arrive with the first
  // frame, when the component is created.
  EXPECT_EQ(fx.scene->scaler().reference_size, (Vec2{1280, 720}));
  fx.frames(1);
  EXPECT_EQ(fx.scene->scaler().reference_size, (Vec2{800, 600}));
  EXPECT_EQ(fx.scene->scaler().match, 1);
}

}  // namespace
}  // namespace corv
