// The backdrops a renderer is told of: sprites of hidden nodes that cover the whole canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/widgets/backdrops.h"
#include "platform/widgets/sprite_renderer.h"
#include "scene_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

// Hides nodes of one scene in several ways and checks that hidden_backdrops lists just the sprites
// that would cover the 1280 by 720 canvas if shown. sprite_on gives a node a renderer with a
// sprite of the stated size and returns it, so that a case can also disable it.
SpriteRenderer& sprite_on(Node& node, const std::string& file, int w, int h) {
  auto& s = node.add_component<SpriteRenderer>();
  s.sprite = make_sprite(file, w, h);
  return s;
}

TEST(Backdrops, HiddenSpritesCoveringTheCanvasAreListedWithTheirTransforms) {
  SceneFixture f;
  Node& rooms = f.root().add_child("rooms");
  Node& bg1 = rooms.add_child("Bg1");
  sprite_on(bg1, "art/bg1.svg", 1280, 720);
  bg1.add_child("prop").add_component<SpriteRenderer>().sprite = make_sprite("art/prop.svg", 200, 100);
  Node& bg2 = rooms.add_child("Bg2");
  sprite_on(bg2, "art/bg2.svg", 1280, 720);
  bg2.set_active(false);
  rooms.set_active(false);  // Bg1 is hidden by its parent
  Node& shown = f.root().add_child("shown");
  sprite_on(shown, "art/title.svg", 1280, 720);
  Node& off = f.root().add_child("off");
  // The renderer itself is disabled, so this full-size sprite is left out although its node is
  // hidden too.
  sprite_on(off, "art/off.svg", 1280, 720).set_enabled(false);
  off.set_active(false);
  Node& panel = f.root().add_child("panel");
  // 640 by 360 at scale 2 makes 1280 by 720; the item's transform carries that 2 in a and d.
  panel.local_scale = {2, 2, 1};
  panel.set_active(false);
  sprite_on(panel, "art/half.svg", 640, 360);  // enlarged to cover the canvas
  Node& narrow = f.root().add_child("narrow");
  narrow.set_active(false);
  sprite_on(narrow, "art/narrow.svg", 1280, 600);
  Node& offset = f.root().add_child("offset");
  offset.local_position = {100, 0, 0};
  offset.set_active(false);
  sprite_on(offset, "art/offset.svg", 1280, 720);  // leaves a strip at the left
  f.frames();

  std::vector<std::string> names;
  for (const DrawItem& item : hidden_backdrops(*f.scene)) {
    EXPECT_EQ(item.kind, DrawItem::Kind::sprite);
    names.push_back(item.image.str());
    if (item.image == "art/half.svg") {
      EXPECT_EQ(item.transform.a, 2);
      EXPECT_EQ(item.transform.d, 2);
    }
  }
  // Sorted because the test does not depend on the order in which backdrops are listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"art/bg1.svg", "art/bg2.svg", "art/half.svg"}));
}

}  // namespace
}  // namespace corv::testing
