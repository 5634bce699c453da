// The desktop renderer draws the draw list: rectangles in sort order, clips, rotation, letterboxing,
// sprites from SVG and PNG with tint and mirroring, text; taps through the scripted pointer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/scene/collision.h"
#include "platform/services/screen_capture.h"
#include "sdl_fixture.h"

namespace corv::testing {
namespace {

const Rgba kBlack{0, 0, 0}, kGrey{128, 128, 128}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0}, kWhite{255, 255, 255};
const Color kGreyFill{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

// A rectangle drawn only inside a world-space clip, as a sprite mask does.
class ClippedRect : public Component {
 public:
  ClippedRect() { renders_ = true; }
  Vec2 size{100, 100};
  Color fill;
  Rect clip;
  void emit_draw(DrawItems& out) const override {
    DrawItem item;
    item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
    item.color = fill;
    item.clip = clip;
    out.push_back(item);
  }
};

// A sprite or text item centred on its node.
class TestDrawable : public Component {
 public:
  TestDrawable() { renders_ = true; }
  DrawItem item;
  void emit_draw(DrawItems& out) const override { out.push_back(item); }
};

Node& add_sprite(Node& parent, const std::string& name, const std::string& image, Vec2 pos, Vec2 size,
                 Color tint = {}) {
  Node& n = parent.add_child(name);
  n.local_position = {pos.x, pos.y, 0};
  auto& d = n.add_component<TestDrawable>();
  d.item.kind = DrawItem::Kind::sprite;
  d.item.image = image;
  d.item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
  d.item.color = tint;
  return n;
}

// Toggles another node on each release of the pointer over its collider.
class Toggler : public Component {
 public:
  explicit Toggler(Node* target) : target_(target) {}
  void on_pointer_up(const PointerEvent&) override { target_->set_active(!target_->active_self()); }

 private:
  Node* target_;
};

struct SdlRendererTest : ::testing::Test {
  SdlFixture f;
  void backdrop() { add_rect(f.root(), "backdrop", {0, 0}, {1280, 720}, kGreyFill, -10); }
};

TEST_F(SdlRendererTest, RectanglesSortOrderClipRotationAndLetterbox) {
  ASSERT_TRUE(f.backend);
  backdrop();
  // Green is earlier in the tree but sorts above red.
  add_rect(f.root(), "green", {-200, 0}, {200, 200}, {0, 1, 0, 1}, 1);
  add_rect(f.root(), "red", {-300, 0}, {200, 200}, {1, 0, 0, 1}, 0);
  Node& clipped = f.root().add_child("clipped");
  clipped.local_position = {300, 0, 0};
  auto& c = clipped.add_component<ClippedRect>();
  c.size = {200, 200};
  c.fill = {0, 0, 1, 1};
  c.clip = {300, -500, 500, 1000};
  Node& bar = add_rect(f.root(), "bar", {0, -250}, {200, 40}, {1, 1, 1, 1});
  bar.local_rotation = {0, 0, 90};
  add_rect(f.root(), "offcanvas", {0, 500}, {4000, 100}, {1, 1, 1, 1});  // above the canvas

  f.frames();
  auto p = f.shot();
  ASSERT_TRUE(p->loaded());
  EXPECT_EQ(p->width(), 1280);
  EXPECT_EQ(p->height(), 720);
  struct Spot {
    Vec2 world;
    Rgba expected;
  } spots[] = {
      {{-350, 0}, kRed},   {{-250, 0}, kGreen}, {{-150, 0}, kGreen}, {{-450, 0}, kGrey},
      {{250, 0}, kGrey},   {{350, 0}, kBlue},   {{0, -170}, kWhite}, {{0, -330}, kWhite},
      {{60, -250}, kGrey}, {{0, 300}, kGrey},
  };
  for (const Spot& s : spots) EXPECT_TRUE(f.pixel(*p, s.world).near(s.expected)) << s.world.x << "," << s.world.y << " " << f.pixel(*p, s.world);

  // A square window: the canvas is scaled to the width and the rest is black bars, even where a
  // node reaches beyond the canvas.
  f.backend->set_window_size(1000, 1000);
  f.frames();
  p = f.shot();
  ASSERT_EQ(p->width(), 1000);
  ASSERT_EQ(p->height(), 1000);
  const int bar_height = static_cast<int>((1000 - 720 * 1000.0 / 1280) / 2);  // 218
  EXPECT_TRUE(p->at(500, bar_height - 4).near(kBlack)) << p->at(500, bar_height - 4);
  EXPECT_TRUE(p->at(500, 1000 - bar_height + 4).near(kBlack));
  EXPECT_TRUE(p->at(10, 10).near(kBlack));
  EXPECT_TRUE(p->at(500, 110).near(kBlack)) << "the node above the canvas shows in the bar";
  EXPECT_TRUE(p->at(500, bar_height + 4).near(kGrey)) << p->at(500, bar_height + 4);
  EXPECT_TRUE(f.pixel(*p, {-350, 0}).near(kRed));
  EXPECT_TRUE(f.pixel(*p, {-250, 0}).near(kGreen));
  EXPECT_NEAR(f.screen_of({-350, 0}).x, 500 - 350 * 1000.0 / 1280, 0.01);
}

TEST_F(SdlRendererTest, SpritesFromSvgAndPngWithTintMirrorAndRotation) {
  ASSERT_TRUE(f.backend);
  backdrop();
  add_sprite(f.root(), "svg", "square.svg", {-400, 150}, {128, 128});
  add_sprite(f.root(), "svg-turned", "square.svg", {-400, -150}, {128, 128}).local_rotation = {0, 0, 180};
  add_sprite(f.root(), "png", "halves.png", {0, 150}, {160, 160});
  add_sprite(f.root(), "png-mirrored", "halves.png", {0, -150}, {160, 160}).local_scale = {-1, 1, 1};
  add_sprite(f.root(), "png-tinted", "halves.png", {400, 150}, {160, 160}, {1, 0, 0, 0.5f});
  add_sprite(f.root(), "missing", "nowhere.png", {400, -150}, {160, 160});
  add_sprite(f.root(), "missing-again", "nowhere.png", {400, -150}, {160, 160});

  f.frames(2);
  auto p = f.shot();
  ASSERT_TRUE(p->loaded());
  struct Spot {
    Vec2 world;
    Rgba expected;
  } spots[] = {
      {{-400, 190}, kGreen},  {{-400, 110}, kYellow},   // the image's top is up
      {{-400, -110}, kYellow}, {{-400, -190}, kGreen},  // turned half a circle
      {{-40, 150}, kRed},     {{40, 150}, kBlue},
      {{-40, -150}, kBlue},   {{40, -150}, kRed},       // mirrored
      {{360, 150}, {191, 64, 64}},                      // red at half alpha over grey
      {{440, 150}, {64, 64, 64}},                       // blue tinted red is black, at half alpha
      {{400, -150}, kGrey},                             // nothing drawn for a missing file
      {{-400, 250}, kGrey},
  };
  for (const Spot& s : spots)
    EXPECT_TRUE(f.pixel(*p, s.world).near(s.expected, 10)) << s.world.x << "," << s.world.y << " " << f.pixel(*p, s.world);
  int errors = 0;
  for (const LogLine& l : f.backend->log().lines())
    if (l.level == LogLevel::error && l.text.find("nowhere.png") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1) << "one error per missing file";

  // The SVG is rasterised at the drawn size, once, and again when the window scale changes.
  const std::size_t before = f.backend->renderer().images().rasterisations();
  f.frames(3);
  EXPECT_EQ(f.backend->renderer().images().rasterisations(), before);
  f.backend->set_window_size(640, 360);
  f.frames();
  EXPECT_GT(f.backend->renderer().images().rasterisations(), before);
  p = f.shot();
  EXPECT_TRUE(f.pixel(*p, {-400, 190}).near(kGreen, 10));
}

// A sprite a unit or so wide inside a panel of scale 100 (a hundred pixels a unit) is rasterised at
// its drawn size, not stretched from a few pixels: its edge stays sharp.
TEST_F(SdlRendererTest, SvgInAPanelOfScaleHundredStaysSharp) {
  ASSERT_TRUE(f.backend);
  backdrop();
  Node& panel = f.root().add_child("panel");
  panel.local_scale = {100, 100, 1};
  add_sprite(panel, "svg", "square.svg", {0, 1.5f}, {1.28f, 1.28f});
  // The sprite's own mirror flags: upside down, and mirrored sideways (the halves do not change).
  Node& flipped = add_sprite(panel, "flipped", "square.svg", {0, -1.5f}, {1.28f, 1.28f});
  flipped.get_component<TestDrawable>()->item.flip_y = true;
  Node& mirrored = add_sprite(panel, "mirrored", "halves.png", {3, 0}, {1.6f, 1.6f});
  mirrored.get_component<TestDrawable>()->item.flip_x = true;
  f.frames(2);
  auto p = f.shot();
  ASSERT_TRUE(p->loaded());
  // The halves meet at world y 150; 5 reference pixels either side is already the pure colour.
  EXPECT_TRUE(f.pixel(*p, {0, 155}).near(kGreen, 10)) << f.pixel(*p, {0, 155});
  EXPECT_TRUE(f.pixel(*p, {0, 145}).near(kYellow, 10)) << f.pixel(*p, {0, 145});
  EXPECT_TRUE(f.pixel(*p, {-60, 210}).near(kGreen, 10)) << f.pixel(*p, {-60, 210});
  EXPECT_TRUE(f.pixel(*p, {0, -110}).near(kYellow, 10)) << f.pixel(*p, {0, -110});
  EXPECT_TRUE(f.pixel(*p, {0, -190}).near(kGreen, 10)) << f.pixel(*p, {0, -190});
  EXPECT_TRUE(f.pixel(*p, {260, 0}).near(kBlue, 10)) << f.pixel(*p, {260, 0});
  EXPECT_TRUE(f.pixel(*p, {340, 0}).near(kRed, 10)) << f.pixel(*p, {340, 0});
}

// Turning and scaling an SVG sprite reuses its raster: no rasterisation per frame, and rounding in a
// turned transform does not pick the raster of twice the size.
TEST_F(SdlRendererTest, SpinningOrScaledSvgIsRasterisedOnce) {
  ASSERT_TRUE(f.backend);
  struct Case {
    const char* name;
    Vec2 parent_scale;
    std::vector<float> angles, scales;
  };
  const Case cases[] = {
      {"spin", {1, 1}, {0, 7, 33, 45, 90, 135, 200, 271, 333}, {1}},
      {"spin in a scaled panel", {0.5f, 0.5f}, {0, 13, 45, 77, 180, 301}, {2}},
      {"spin in a panel of scale 0.3", {0.3f, 0.3f}, {0, 13, 45, 77, 180, 301}, {1 / 0.3f}},
      {"spin in a panel of scale 0.7", {0.7f, 0.7f}, {0, 10, 20, 30, 40, 50, 60, 70, 80}, {1 / 0.7f}},
      {"spin in a panel of scale 0.1", {0.1f, 0.1f}, {0, 10, 20, 30, 40, 50, 60, 70, 80}, {1 / 0.1f}},
      {"shrink", {1, 1}, {0}, {1, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f}},
      {"grow within a step", {1, 1}, {0, 30}, {1.2f, 1.5f, 1.9f}},
  };
  auto& images = f.backend->renderer().images();
  float size = 100;  // a new size per case, so no case finds the raster of another
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size += 10;
    Node& parent = f.root().add_child(c.name);
    parent.local_scale = {c.parent_scale.x, c.parent_scale.y, 1};
    Node& sprite = add_sprite(parent, "svg", "square.svg", {0, 0}, {size / c.parent_scale.x, size / c.parent_scale.y});
    const std::size_t before = images.rasterisations();
    for (float scale : c.scales)
      for (float angle : c.angles) {
        sprite.local_rotation = {0, 0, angle};
        sprite.local_scale = {scale, scale, 1};
        f.frames();
      }
    EXPECT_EQ(images.rasterisations() - before, 1u);
    f.scene->destroy(parent);
    f.frames();
  }
}

// Resizing the window through many sizes keeps a few rasters of an SVG, not one per size passed.
TEST_F(SdlRendererTest, ResizingKeepsAFewRastersPerSvg) {
  ASSERT_TRUE(f.backend);
  add_sprite(f.root(), "svg", "square.svg", {0, 0}, {1280, 720});
  add_sprite(f.root(), "small", "square.svg", {0, 0}, {64, 64});  // the same file at a second size
  auto& images = f.backend->renderer().images();
  for (int i = 0; i < 12; ++i) {
    f.backend->set_window_size(641 + 37 * i, 361 + 21 * i);
    f.frames();
    EXPECT_LE(images.raster_count(), SdlImageCache::kRastersPerFile) << "size " << i;
  }
  EXPECT_GE(images.rasterisations(), 24u);
  auto p = f.shot();
  for (const auto& [world, colour] : {std::pair{Vec2{0, 300}, kGreen}, {Vec2{0, 20}, kGreen}, {Vec2{0, -20}, kYellow},
                                      {Vec2{0, -300}, kYellow}})
    EXPECT_TRUE(f.pixel(*p, world).near(colour, 10)) << world.y << " " << f.pixel(*p, world);
}

// At window sizes that put item edges between pixels, items that meet leave no seam and the canvas
// edge is where the scaler puts it.
TEST_F(SdlRendererTest, ItemsThatMeetLeaveNoSeamAtOddWindowSizes) {
  ASSERT_TRUE(f.backend);
  add_rect(f.root(), "top", {0, 180}, {1280, 360}, {1, 1, 1, 1});
  add_rect(f.root(), "bottom", {0, -180}, {1280, 360}, {1, 1, 1, 1});
  add_rect(f.root(), "left", {-320, 0}, {640, 100}, {1, 0, 0, 1}, 1);
  add_rect(f.root(), "right", {320, 0}, {640, 100}, {1, 0, 0, 1}, 1);
  add_sprite(f.root(), "png-left", "halves.png", {-15, -200}, {30, 30});
  add_sprite(f.root(), "png-right", "halves.png", {15, -200}, {30, 30});
  const std::pair<int, int> sizes[] = {{333, 1001}, {801, 601}, {1279, 719}, {997, 563}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    f.backend->set_window_size(w, h);
    f.frames();
    auto p = f.shot();
    ASSERT_EQ(p->width(), w);
    const int top = static_cast<int>(std::lround(f.screen_of({0, 360}).y));
    const int bottom = static_cast<int>(std::lround(f.screen_of({0, -360}).y));
    for (int y = std::max(0, top); y < std::min(h, bottom); ++y)
      ASSERT_FALSE(p->at(w / 4, y).near(kBlack)) << "row " << y << " of " << top << ".." << bottom;
    if (top > 0) {
      EXPECT_TRUE(p->at(w / 4, top - 1).near(kBlack));
    }
    const int mid_y = static_cast<int>(f.screen_of({0, 0}).y), png_y = static_cast<int>(f.screen_of({0, -200}).y);
    const int cx = static_cast<int>(std::lround(f.screen_of({0, 0}).x));
    for (int x = cx - 2; x <= cx + 2; ++x) {
      EXPECT_TRUE(p->at(x, mid_y).near(kRed)) << "column " << x << " " << p->at(x, mid_y);
      EXPECT_FALSE(p->at(x, png_y).near(kBlack)) << "column " << x << " " << p->at(x, png_y);
    }
  }
}

TEST_F(SdlRendererTest, TextDrawsInkInsideItsRectangle) {
  ASSERT_TRUE(f.backend);
  backdrop();
  Node& label = f.root().add_child("label");
  auto& d = label.add_component<TestDrawable>();
  d.item.kind = DrawItem::Kind::text;
  d.item.text = "Corvanth 123";
  d.item.font_size = 48;
  d.item.local = {-300, -40, 600, 80};
  d.item.color = {1, 1, 1, 1};
  f.frames();
  auto p = f.shot();
  int ink = 0, outside = 0;
  for (int y = 0; y < 720; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      const bool inside = x >= 340 && x < 940 && y >= 320 && y < 400;
      const bool background = p->at(x, y).near(kGrey, 2);
      if (inside && !background) ++ink;
      if (!inside && !background) ++outside;
    }
  EXPECT_GT(ink, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(SdlRendererTest, ScriptedTapsChangeWhatIsDrawn) {
  ASSERT_TRUE(f.backend);
  backdrop();
  Node& lamp = add_rect(f.root(), "lamp", {300, 0}, {100, 100}, {1, 1, 0, 1});
  Node& button = add_rect(f.root(), "button", {-300, 0}, {120, 120}, {0, 0, 1, 1});
  button.add_component<BoxCollider>().size = {120, 120};
  button.add_component<Toggler>(&lamp);

  f.frames();
  EXPECT_TRUE(f.pixel(*f.shot(), {300, 0}).near(kYellow));
  f.tap({-300, 0});
  EXPECT_TRUE(f.pixel(*f.shot(), {300, 0}).near(kGrey));
  f.tap({0, 0});  // misses the button
  EXPECT_TRUE(f.pixel(*f.shot(), {300, 0}).near(kGrey));
  f.tap({-250, 40});
  EXPECT_TRUE(f.pixel(*f.shot(), {300, 0}).near(kYellow));
}

TEST_F(SdlRendererTest, CaptureIsDrawnAsAnImageAndSaved) {
  ASSERT_TRUE(f.backend);
  ScreenCapture& capture = *f.backend->services().capture;
  backdrop();
  Node& red = add_rect(f.root(), "red", {-320, 0}, {640, 720}, {1, 0, 0, 1});
  Node& shown = add_sprite(f.root(), "photo", ScreenCapture::image_name, {320, 0}, {640, 360});
  shown.set_active(false);
  EXPECT_FALSE(capture.available());
  std::string error;
  EXPECT_FALSE(capture.save_png(f.dir + "/none.png", error));

  int ended = 0;
  capture.request([&] { ++ended; });
  EXPECT_FALSE(capture.ended());
  f.frames();
  EXPECT_TRUE(capture.ended());
  EXPECT_TRUE(capture.available());
  EXPECT_EQ(ended, 1);

  // The capture (left half red, right half grey) drawn at half size in the right half of the canvas.
  red.set_active(false);
  shown.set_active(true);
  f.frames();
  auto p = f.shot();
  EXPECT_TRUE(f.pixel(*p, {160, 0}).near(kRed)) << f.pixel(*p, {160, 0});
  EXPECT_TRUE(f.pixel(*p, {480, 0}).near(kGrey)) << f.pixel(*p, {480, 0});
  EXPECT_TRUE(f.pixel(*p, {-320, 0}).near(kGrey));

  ASSERT_TRUE(capture.save_png(f.dir + "/capture.png", error)) << error;
  Picture saved(f.dir + "/capture.png");
  ASSERT_TRUE(saved.loaded());
  EXPECT_EQ(saved.width(), 1280);
  EXPECT_EQ(saved.height(), 720);
  EXPECT_TRUE(saved.at(100, 360).near(kRed));
  EXPECT_TRUE(saved.at(1000, 360).near(kGrey));
  EXPECT_EQ(ended, 1) << "a capture ends once";
}

// Pictures whose every pixel is opaque are copied without blending when drawn whole at their own size;
// tinted with alpha, or with transparent pixels, they blend.
TEST_F(SdlRendererTest, OpaquePicturesAreCopiedTheRestBlended) {
  ASSERT_TRUE(f.backend);
  backdrop();
  add_sprite(f.root(), "opaque", "square.svg", {-400, 0}, {128, 128});
  add_sprite(f.root(), "faded", "square.svg", {0, 0}, {128, 128}, {1, 1, 1, 0.5f});
  add_sprite(f.root(), "dot", "dot.svg", {400, 0}, {128, 128});
  f.frames();
  auto p = f.shot();
  const struct {
    Vec2 world;
    Rgba expected;
  } spots[] = {
      {{-400, 40}, kGreen},    {{-400, -40}, kYellow},
      {{0, 40}, {64, 191, 64}},                        // green at half alpha over grey
      {{400, 0}, kBlue},       {{340, 60}, kGrey},     // the dot's transparent corner shows the backdrop
  };
  for (const auto& s : spots)
    EXPECT_TRUE(f.pixel(*p, s.world).near(s.expected, 10)) << s.world.x << "," << s.world.y << " " << f.pixel(*p, s.world);
  SdlImageCache& images = f.backend->renderer().images();
  EXPECT_TRUE(images.opaque(images.get(CORV_TEST_DATA "/sdl/square.svg", 128, 128, f.backend->renderer().frames())));
  EXPECT_FALSE(images.opaque(images.get(CORV_TEST_DATA "/sdl/dot.svg", 128, 128, f.backend->renderer().frames())));
}

// Asks for a capture every frame, as a room does while it is shown.
class CaptureEachFrame : public Component {
 public:
  void on_update() override { scene().services().capture->request(); }
};

// A capture asked for every frame copies pixels only when the picture changed, and always holds the
// picture last drawn: the zoom view's backdrop shows the room as it was when the room was left.
TEST_F(SdlRendererTest, CapturesEveryFrameCopyOnlyWhatChanged) {
  ASSERT_TRUE(f.backend);
  SdlCapture& capture = f.backend->renderer().capture();
  std::vector<std::shared_ptr<Image>> icons;
  for (const std::uint8_t blue : {0, 255}) {
    auto icon = std::make_shared<Image>();
    icon->width = icon->height = 2;
    for (int i = 0; i < 4; ++i) icon->rgba.insert(icon->rgba.end(), {std::uint8_t(255 - blue), 0, blue, 255});
    icons.push_back(icon);
  }
  f.backend->renderer().add_image("@icon", icons[0]);
  Node& room = f.root().add_child("room");
  add_rect(room, "backdrop", {0, 0}, {1280, 720}, kGreyFill, -10);
  Node& lamp = add_rect(room, "lamp", {300, 0}, {100, 100}, {1, 1, 0, 1});
  add_sprite(room, "icon", "@icon", {-300, 0}, {100, 100});
  room.add_component<CaptureEachFrame>();
  Node& zoom = add_sprite(f.root(), "zoom", ScreenCapture::image_name, {0, 0}, {1280, 720});
  zoom.set_active(false);
  EXPECT_FALSE(f.backend->renderer().uses_frame_texture()) << "the software renderer draws into the window";

  auto captured = [&](Vec2 world) {
    std::string error;
    const std::string path = f.dir + "/capture" + std::to_string(capture.captures()) + ".png";
    EXPECT_TRUE(capture.save_png(path, error)) << error;
    Picture pic(path);
    return pic.at(static_cast<int>(f.screen_of(world).x), static_cast<int>(f.screen_of(world).y));
  };
  f.frames(5);
  EXPECT_EQ(capture.copies(), 1) << "a still room is copied once";
  EXPECT_GE(capture.captures(), 4);
  EXPECT_TRUE(captured({300, 0}).near(kYellow));

  const struct {
    const char* what;
    std::function<void()> change;
    Vec2 where;
    Rgba expected;
  } changes[] = {
      {"the lamp changes colour", [&] { lamp.color = {0, 1, 0, 1}; }, {300, 0}, {0, 255, 0}},
      {"the lamp moves", [&] { lamp.local_position.x = 200; }, {330, 0}, kGrey},
      {"a runtime picture is replaced", [&] { f.backend->renderer().add_image("@icon", icons[1]); }, {-300, 0}, kBlue},
      {"the window is resized", [&] { f.backend->set_window_size(640, 360); }, {200, 0}, {0, 255, 0}},
  };
  for (const auto& c : changes) {
    const int before = capture.copies();
    c.change();
    f.frames(3);
    EXPECT_EQ(capture.copies(), before + 1) << c.what;
    EXPECT_TRUE(captured(c.where).near(c.expected)) << c.what << ": " << captured(c.where);
  }
  EXPECT_EQ(capture.width(), 640);

  // Leaving the room for the zoom view: its backdrop is the room as last drawn.
  lamp.color = {1, 0, 0, 1};
  f.frames();
  room.set_active(false);
  zoom.set_active(true);
  f.frames(2);
  auto p = f.shot();
  EXPECT_TRUE(f.pixel(*p, {200, 0}).near(kRed)) << f.pixel(*p, {200, 0});
  EXPECT_TRUE(f.pixel(*p, {-300, 0}).near(kBlue)) << f.pixel(*p, {-300, 0});
  EXPECT_TRUE(f.pixel(*p, {0, 200}).near(kGrey)) << f.pixel(*p, {0, 200});
}

// A window frame that would draw what the window shows is not drawn; a room's capture of every frame
// ends without drawing; whatever changes the picture (or loses the window's pixels) draws once.
TEST_F(SdlRendererTest, UnchangedFramesAreNotDrawnAgain) {
  ASSERT_TRUE(f.backend);
  SdlRenderer& renderer = f.backend->renderer();
  SdlCapture& capture = renderer.capture();
  f.engine->set_skip_unchanged(true);
  Node& room = f.root().add_child("room");
  add_rect(room, "backdrop", {0, 0}, {1280, 720}, kGreyFill, -10);
  Node& lamp = add_rect(room, "lamp", {300, 0}, {100, 100}, {1, 1, 0, 1});
  room.add_component<CaptureEachFrame>();
  f.frames(5);
  EXPECT_EQ(renderer.draws(), 1u);
  EXPECT_EQ(f.engine->drawn_frames(), 1u);
  EXPECT_GE(capture.captures(), 5) << "captures of the unchanged picture end";
  EXPECT_EQ(capture.copies(), 1);
  EXPECT_TRUE(f.pixel(*f.shot(), {300, 0}).near(kYellow));

  const struct {
    const char* what;
    std::function<void()> change;
    Vec2 where;
    Rgba expected;
  } changes[] = {
      {"the lamp changes colour", [&] { lamp.color = {0, 1, 0, 1}; }, {300, 0}, {0, 255, 0}},
      {"the lamp moves", [&] { lamp.local_position.x = 200; }, {330, 0}, kGrey},
      {"the window's pixels are lost", [&] { renderer.window_damaged(); }, {200, 0}, {0, 255, 0}},
      {"the window is resized", [&] { f.backend->set_window_size(640, 360); }, {200, 0}, {0, 255, 0}},
  };
  for (const auto& c : changes) {
    const std::uint64_t before = renderer.draws();
    const int copies = capture.copies();
    c.change();
    f.frames(4);
    EXPECT_EQ(renderer.draws(), before + 1) << c.what;
    EXPECT_LE(capture.copies(), copies + 1) << c.what;
    EXPECT_TRUE(f.pixel(*f.shot(), c.where).near(c.expected)) << c.what;
  }

  renderer.set_plain_drawing(true);
  const std::uint64_t before = renderer.draws();
  f.frames(3);
  EXPECT_EQ(renderer.draws(), before + 3) << "plain drawing takes no shortcut";
}

}  // namespace
}  // namespace corv::testing
