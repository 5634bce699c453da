#pragma once
// Textures of content images: PNG loaded once per file, SVG rasterised per file and pixel size.
// A file that cannot be loaded is reported once and then drawn as nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>

#include "backends/sdl/sdl_raster_cache.h"
#include "backends/sdl/sdl_raster_worker.h"
#include "platform/base/log.h"

namespace corv {

class SdlImageCache {
 public:
  SdlImageCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}
  ~SdlImageCache();
  SdlImageCache(const SdlImageCache&) = delete;
  SdlImageCache& operator=(const SdlImageCache&) = delete;

  static bool is_svg(const std::string& path);
  // A texture of the file; SVG art is rasterised at width x height pixels (clamped to 1..4096).
  // nullptr when the file is missing or unreadable.
  SDL_Texture* get(const std::string& full_path, int width, int height, std::uint64_t frame);
  // Rasters kept per SVG file beyond those drawn in the current frame (the least recently drawn go).
  static constexpr std::size_t kRastersPerFile = 4;
  // Drops SVG rasters not drawn for `frames` frames.
  void sweep(std::uint64_t frame, std::uint64_t frames);
  std::size_t raster_count() const { return rasters_.size(); }
  std::size_t rasterisations() const { return rasterisations_; }
  // Keeps SVG rasters in `folder` between runs (empty: nowhere, the default).
  void set_disk_cache(std::string folder) { disk_ = SdlRasterCache(std::move(folder)); }
  std::size_t disk_hits() const { return disk_hits_; }
  // Has the raster `get` would make of an SVG file made on a thread of its own, ahead of its first use.
  void prepare(const std::string& full_path, int width, int height);
  // Rasters that `get` took ready-made from `prepare` (handed over, or from the disk cache).
  std::size_t prepared() const { return prepared_; }
  // True for a texture of this cache whose every pixel is opaque (it may be drawn without blending).
  bool opaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
  // Counts the textures made; a picture drawn from the same names may differ once it has moved.
  std::uint64_t generation() const { return generation_; }
  // Forgets every texture and source read so far (the files changed); the next draw reads them again.
  void forget_files();

 private:
  struct Entry {
    SDL_Texture* texture;
    std::uint64_t last_used;
  };
  void fail(const std::string& path, const std::string& why);
  const std::string* svg_source(const std::string& path);
  // A texture of the surface (freed here), noted when it is opaque; nullptr when it cannot be made.
  SDL_Texture* make_texture(SDL_Surface* surface);
  void destroy(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  Log& log_;
  std::map<std::string, SDL_Texture*, std::less<>> bitmaps_;
  std::map<std::string, std::string> svg_sources_;
  std::map<std::tuple<std::string, int, int>, Entry, std::less<>> rasters_;  // looked up without a copy of the path
  std::set<std::string, std::less<>> failed_;
  std::size_t rasterisations_ = 0;
  SdlRasterCache disk_{""};
  std::size_t disk_hits_ = 0;
  std::unique_ptr<SdlRasterWorker> worker_;  // made with the first `prepare`
  std::size_t prepared_ = 0;
  std::unordered_set<SDL_Texture*> opaque_;
  std::uint64_t generation_ = 0;
};

}  // namespace corv
