// A scene file's drawables reach the draw list with their positions, order, masks and texts.
#include <gtest/gtest.h>

#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

TEST(DrawSceneFileTest, FixtureSceneRendersIntoTheDrawList) {
  SceneFixture f;
  register_engine_components(f.registry);
  AssetLibrary assets(CORV_TEST_DATA "/draw_fixture");
  Services s = f.scene->services();
  s.assets = &assets;
  // The Scene takes its services when constructed, so the asset library has to be set in the copy
  // first. The Engine is built from the scene and is therefore replaced after it.
  f.scene = std::make_unique<Scene>(s, &f.registry);
  f.engine = std::make_unique<Engine>(*f.scene);
  LoadOptions options;
  options.content_dir = CORV_TEST_DATA "/draw_fixture";
  const LoadResult r = load_scene(*f.scene, options);
  // ADD_FAILURE does not end the test, so a broken fixture lists all its problems at once.
  for (const auto& p : r.problems) ADD_FAILURE() << p.format();
  f.frames();
  const DrawList& list = f.scene->build_draw_list();

  std::vector<std::string> order;
  for (const auto& item : list.items) order.push_back(item.node->name);
  EXPECT_EQ(order, (std::vector<std::string>{"back", "inside", "c1", "c2", "c3", "above", "title"}));

  // Returns a reference into the draw list; an unknown name throws, which fails the test with that
  // name.
  auto item_of = [&](const std::string& name) -> const DrawItem& {
    for (const auto& item : list.items)
      if (item.node->name == name) return item;
    throw std::runtime_error("no item " + name);
  };
  const DrawItem& c2 = item_of("c2");
  EXPECT_EQ(c2.kind, DrawItem::Kind::sprite);
  EXPECT_EQ(c2.image, "art/card.svg");
  // The pivot is the local origin: a card 80 wide and centred on it starts at x = -40, and one
  // standing on it runs from y = 0 to 120.
  EXPECT_EQ(c2.local, (Rect{-40, 0, 80, 120})) << "size from the SVG, pivot at the bottom centre";
  EXPECT_EQ(c2.transform.apply({0, 0}), (Vec2{200, 0}));

  const DrawItem& inside = item_of("inside");
  ASSERT_TRUE(inside.clip.has_value()) << "sort 2 lies in (0, 2]";
  EXPECT_EQ(*inside.clip, (Rect{-400, -50, 200, 100}));
  EXPECT_FALSE(item_of("above").clip.has_value()) << "sort 3 is in front of the mask's range";
  EXPECT_FALSE(item_of("c1").clip.has_value()) << "outside the mask's subtree";

  const DrawItem& title = item_of("title");
  EXPECT_EQ(title.kind, DrawItem::Kind::text);
  EXPECT_EQ(title.text, "Corvanth");
  EXPECT_EQ(title.font_size, 48);
  EXPECT_EQ(title.align, TextAlign::center);
  EXPECT_NEAR(title.color.r, 1.0f, 1e-3);
  // Colour bytes are divided by 255: 0xb0 is 176, about 0.690.
  EXPECT_NEAR(title.color.b, 0xb0 / 255.0f, 1e-3);
}

}  // namespace
}  // namespace corv::testing
