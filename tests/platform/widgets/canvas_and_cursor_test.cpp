// The canvas scaler component and the pointer cursor facility.
#include <gtest/gtest.h>

#include "platform/widgets/canvas_scaler_component.h"
#include "scene_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

// Turns the latest cursor call into one line, so a test can compare image, hot spot and mode at
// once. Coordinates are cut to whole numbers, and a null image reads as "none".
class CursorRenderer : public HeadlessRenderer {
 public:
  void set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) override {
    last = (image ? image->path() : "none") + " " + std::to_string(static_cast<int>(hot_spot.x)) + "," +
           std::to_string(static_cast<int>(hot_spot.y)) + (force_software ? " software" : "");
  }
  std::string last;
};

TEST(CanvasScalerComponent, AppliesToTheSceneWhenCreatedAndWhenMatchChanges) {
  SceneFixture f;
  // Against the reference of 1280 x 720 the width ratio is 640 / 1280 = 0.5 and the height ratio
  // 720 / 720 = 1, so the two match values give clearly different scales.
  f.renderer.set_window_size({640, 720});  // half the width, the full height
  auto& scaler = f.root().add_component<CanvasScalerComponent>();
  // Plain field writes wait for the component to be created in `frames`; after that the setters
  // reach the scene at once, with no further frame.
  scaler.reference = {1280, 720};
  scaler.match = 1;
  EXPECT_EQ(f.scene->scaler().match, 0) << "nothing applies before the component is created";
  f.frames();
  EXPECT_FLOAT_EQ(f.scene->scaler().scale_for(f.scene->window_size()), 1) << "matched by height";
  // World x is measured from the window's centre at pixel 320: (640 - 320) / 1 = 320. After the
  // match changes to width, the same pixel gives 320 / 0.5 = 640.
  EXPECT_EQ(f.scene->screen_to_world({640, 360}), (Vec2{320, 0}));
  scaler.set_match(0);
  EXPECT_FLOAT_EQ(f.scene->scaler().scale_for(f.scene->window_size()), 0.5f) << "matched by width";
  EXPECT_EQ(f.scene->screen_to_world({640, 360}), (Vec2{640, 0}));
  scaler.set_reference({640, 360});
  EXPECT_EQ(f.scene->scaler().reference_size, (Vec2{640, 360}));
}

TEST(Cursor, SceneKeepsTheCurrentCursorAndPassesItToTheRenderer) {
  SceneFixture f;
  CursorRenderer renderer;
  // A second scene is built around the recording renderer and borrows the other services from the
  // fixture. It is declared last, so it is destroyed before everything it points to.
  Scene scene(Services{.log = &f.log,
                       .clock = &f.clock,
                       .input = &f.input,
                       .renderer = &renderer,
                       .audio = &f.audio,
                       .http = &f.http,
                       .app = &f.app},
              &f.registry);
  EXPECT_FALSE(scene.cursor().image);
  const SpriteRef hand = make_sprite("art/hand.png", 32, 32);
  scene.set_cursor(&hand, {4, 2}, true);
  EXPECT_EQ(scene.cursor().image.path(), "art/hand.png");
  EXPECT_EQ(scene.cursor().hot_spot, (Vec2{4, 2}));
  EXPECT_TRUE(scene.cursor().force_software);
  EXPECT_EQ(renderer.last, "art/hand.png 4,2 software");
  // A null image clears the stored cursor, and the renderer is told as well, so that the old
  // picture does not stay on screen.
  scene.set_cursor(nullptr, {}, false);
  EXPECT_FALSE(scene.cursor().image);
  EXPECT_EQ(renderer.last, "none 0,0");
}

}  // namespace
}  // namespace corv::testing
