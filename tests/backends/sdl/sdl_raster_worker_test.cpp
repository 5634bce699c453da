// SVG rasters made ahead of their first use on a thread of their own, and backdrops of hidden rooms
// drawn from them without the frame rasterising.
#include <gtest/gtest.h>

#include "backends/sdl/sdl_raster_worker.h"
#include "platform/widgets/sprite_renderer.h"
#include "binary_run.h"
#include "sdl_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

const std::string kSquare = CORV_TEST_DATA "/sdl/square.svg";

TEST(SdlRasterWorker, MakesWhatWasRequestedOnceAndReportsWhatCannotBeMade) {
  SdlRasterWorker worker{SdlRasterCache("")};
  std::string error;
  EXPECT_EQ(worker.take(kSquare, 32, 32, error), nullptr) << "never requested";
  EXPECT_TRUE(error.empty());
  worker.request(kSquare, 32, 32);
  worker.request(kSquare, 32, 32);  // the same size again: one raster
  worker.request(kSquare, 16, 16);
  worker.request(CORV_TEST_DATA "/sdl/missing.svg", 32, 32);
  worker.request(kSquare, 64, 64);  // never taken: freed with the worker
  EXPECT_TRUE(worker.requested(kSquare, 32, 32));

  SDL_Surface* s = worker.take(kSquare, 32, 32, error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->w, 32);
  EXPECT_EQ(s->h, 32);
  SDL_FreeSurface(s);
  EXPECT_FALSE(worker.requested(kSquare, 32, 32)) << "taken";
  EXPECT_EQ(worker.take(kSquare, 32, 32, error), nullptr);

  s = worker.take(kSquare, 16, 16, error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->w, 16);
  EXPECT_EQ(s->h, 16);
  SDL_FreeSurface(s);

  EXPECT_EQ(worker.take(CORV_TEST_DATA "/sdl/missing.svg", 32, 32, error), nullptr);
  EXPECT_EQ(error, "file not found");
  EXPECT_GE(worker.rasterisations(), 2u);
}

// A room that is hidden when the game starts: its backdrop is rasterised after the first frame, off
// the frame, and the frame that shows the room draws it from that raster: handed over in memory, or
// read back from the disk cache where there is one.
TEST(SdlRasterWorker, AHiddenRoomsBackdropIsReadyWhenTheRoomIsShown) {
  ScratchFolder cache{"corv-raster-ahead"};
  for (const bool on_disk : {false, true}) {
    SCOPED_TRACE(on_disk ? "with a disk cache" : "without a disk cache");
    SdlFixture f(1280, 720, true, on_disk ? cache.path().string() : std::string());
    ASSERT_TRUE(f.backend);
    Node& room = f.root().add_child("room");
    room.add_component<SpriteRenderer>().sprite = make_sprite("wide.svg", 1280, 720);
    room.set_active(false);
    Node& prop = room.add_child("prop");
    prop.add_component<SpriteRenderer>().sprite = make_sprite("dot.svg", 100, 100);  // not a backdrop
    f.frames();
    room.set_active(true);
    f.frames();

    SdlImageCache& images = f.backend->renderer().images();
    EXPECT_EQ(images.prepared(), 1u) << "the backdrop came ready-made";
    EXPECT_EQ(images.disk_hits(), on_disk ? 1u : 0u);
    EXPECT_EQ(images.rasterisations(), 1u) << "the frame rasterised only the prop";
    auto p = f.shot();
    EXPECT_TRUE(f.pixel(*p, {0, 200}).near({0, 255, 0})) << f.pixel(*p, {0, 200});
    EXPECT_TRUE(f.pixel(*p, {-500, -200}).near({255, 255, 0})) << f.pixel(*p, {-500, -200});
  }
}

}  // namespace
}  // namespace corv::testing
