// SVG rasters kept on disk: a warm cache draws what the rasteriser drew, without it; a stale or
// damaged cache file is ignored and replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "backends/sdl/sdl_raster_cache.h"
#include "sdl_fixture.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a caller that compares two results
// must first check that they are not empty.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder with a copy of the test SVG.
struct Scratch {
  // The process id keeps test processes that run at the same time out of each other's folder. The
  // two paths below are built from this one, so it must stay declared first.
  std::string dir = ::testing::TempDir() + "raster_cache_" + std::to_string(::getpid());
  std::string svg = dir + "/square.svg";
  std::string cache = dir + "/cache";
  Scratch() {
    // Clears what an earlier run with the same process id may have left. The cache folder is not
    // created here, so the first store starts without one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(CORV_TEST_DATA "/sdl/square.svg", svg);
  }
  ~Scratch() { fs::remove_all(dir); }
};

// Makes an opaque surface that the caller frees. At the sizes used here x * 7 stays below 131, so
// no two pixels are equal and a shifted or swapped row shows up in a comparison.
SDL_Surface* test_surface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>(x * 7 + y * 131);
  return s;
}

TEST(SdlRasterCache, StoredRasterReadsBackOnlyForTheSameSourceAndSize) {
  Scratch s;
  SdlRasterCache cache(s.cache);
  SDL_Surface* raster = test_surface(6, 5);
  ASSERT_TRUE(cache.store(s.svg, 6, 5, raster));
  SDL_Surface* back = cache.load(s.svg, 6, 5);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->format->format, raster->format->format);
  // Rows are compared one at a time because the two surfaces may have different pitches; only the
  // 6 * 4 bytes of pixels count, not any padding after them.
  for (int y = 0; y < 5; ++y)
    EXPECT_EQ(std::memcmp(static_cast<char*>(back->pixels) + y * back->pitch,
                          static_cast<char*>(raster->pixels) + y * raster->pitch, 6 * 4), 0) << "row " << y;
  SDL_FreeSurface(back);
  // 5 x 6 has as many pixels as 6 x 5, so a match on the amount of data alone would not pass.
  EXPECT_EQ(cache.load(s.svg, 5, 6), nullptr) << "another size";

  // The source changed: its modification time is part of the key.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  // Only the modification time moves; the access time and the contents of the SVG stay as they
  // were.
  ASSERT_EQ(::utimensat(AT_FDCWD, s.svg.c_str(), times, 0), 0);
  EXPECT_EQ(cache.load(s.svg, 6, 5), nullptr) << "a stale raster";
  SDL_FreeSurface(raster);
  EXPECT_EQ(SdlRasterCache("").load(s.svg, 6, 5), nullptr) << "no folder keeps nothing";
}

TEST(SdlRasterCache, DamagedFilesAreIgnoredAndReplaced) {
  Scratch s;
  SdlRasterCache cache(s.cache);
  SDL_Surface* raster = test_surface(4, 4);
  const std::string entry = cache.entry_path(s.svg, 4, 4);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  // Each entry turns the bytes of a good file into a damaged one. The pixels are the last 4 * 4 *
  // 4 = 64 bytes, so the path case flips a bit in the byte just before them and leaves the length
  // alone.
  const Damage damages[] = {
      {"cut short", [](std::string b) { return b.substr(0, b.size() - 3); }},
      {"one byte more", [](std::string b) { return b + "x"; }},
      {"empty", [](std::string) { return std::string(); }},
      {"another magic", [](std::string b) { b[0] = 'X'; return b; }},
      {"another path", [](std::string b) { b[b.size() - 4 * 4 * 4 - 1] ^= 1; return b; }},
      {"a size it does not have", [](std::string b) { b[8] = 9; return b; }},
  };
  for (const Damage& d : damages) {
    ASSERT_TRUE(cache.store(s.svg, 4, 4, raster)) << d.what;
    const std::string good = read_bytes(entry);
    // The temporary stream closes at the end of this statement, so the damaged bytes are on file
    // before the load below reads them.
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << d.apply(good);
    EXPECT_EQ(cache.load(s.svg, 4, 4), nullptr) << d.what;
    ASSERT_TRUE(cache.store(s.svg, 4, 4, raster)) << d.what;
    EXPECT_EQ(read_bytes(entry), good) << d.what << ": replaced";
  }
  SDL_FreeSurface(raster);
}

// A sprite of the test SVG, drawn at 200 x 200 units.
class SvgSprite : public Component {
 public:
  SvgSprite() { renders_ = true; }
  void emit_draw(DrawItems& out) const override {
    DrawItem& item = out.emplace_back();
    item.kind = DrawItem::Kind::sprite;
    item.image = "square.svg";
    item.local = {-100, -100, 200, 200};
  }
};

// Each call builds its own fixture, so the counts cover this run alone and only the cache folder
// carries rasters from one call to the next.
std::string draw_once(const std::string& cache, const std::string& shot, std::size_t& rasterised, std::size_t& hits) {
  SdlFixture f(1280, 720, true, cache);
  f.root().add_child("sprite").add_component<SvgSprite>();
  f.frames();
  std::string error;
  EXPECT_TRUE(f.backend->save_screenshot(shot, error)) << error;
  rasterised = f.backend->renderer().images().rasterisations();
  hits = f.backend->renderer().images().disk_hits();
  return read_bytes(shot);
}

TEST(SdlRasterCache, WarmCacheDrawsTheSamePixelsWithoutRasterising) {
  Scratch s;
  std::size_t rasterised = 0, hits = 0;
  const std::string uncached = draw_once("", s.dir + "/none.png", rasterised, hits);
  EXPECT_EQ(rasterised, 1u);
  const std::string cold = draw_once(s.cache, s.dir + "/cold.png", rasterised, hits);
  EXPECT_EQ(rasterised, 1u);
  EXPECT_EQ(hits, 0u);
  const std::string warm = draw_once(s.cache, s.dir + "/warm.png", rasterised, hits);
  EXPECT_EQ(rasterised, 0u);
  EXPECT_EQ(hits, 1u);
  // Without this check, screenshots that were never written would compare as equal.
  ASSERT_FALSE(uncached.empty());
  EXPECT_EQ(cold, uncached);
  EXPECT_EQ(warm, uncached);

  // Every cache file damaged: drawn right again, by the rasteriser.
  for (const auto& e : fs::directory_iterator(s.cache)) std::ofstream(e.path(), std::ios::trunc) << "junk";
  // Equal pixels do not tell where the raster came from; the two counts below show that the junk
  // was passed over.
  EXPECT_EQ(draw_once(s.cache, s.dir + "/damaged.png", rasterised, hits), uncached);
  EXPECT_EQ(rasterised, 1u);
  EXPECT_EQ(hits, 0u);
}

}  // namespace
}  // namespace corv::testing
