#pragma once
// Rasterises SVG art on a thread of its own, ahead of its first use (room backdrops that are not yet
// shown), so that no frame waits on the rasteriser. The main thread takes each raster when it first
// draws it; one still being made is waited for rather than made twice.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <set>
#include <tuple>

#include "backends/sdl/sdl_raster_cache.h"

namespace corv {

class SdlRasterWorker {
 public:
  explicit SdlRasterWorker(SdlRasterCache disk) : disk_(std::move(disk)) {}
  ~SdlRasterWorker();  // stops after the raster in hand; frees what was not taken
  SdlRasterWorker(const SdlRasterWorker&) = delete;
  SdlRasterWorker& operator=(const SdlRasterWorker&) = delete;

  // Queues `svg_path` at width x height (once per size; the thread starts with the first request).
  void request(const std::string& svg_path, int width, int height);
  // True when the raster was requested and not yet taken.
  bool requested(const std::string& svg_path, int width, int height);
  // The requested raster (the caller frees it), waiting while it is being made; nullptr when it was
  // never requested, was taken already, is in the disk cache (nothing to keep in memory) or could not
  // be made (`error` says why).
  SDL_Surface* take(const std::string& svg_path, int width, int height, std::string& error);
  // Rasters this worker has made (not counting those read from the disk cache).
  std::size_t rasterisations() const { return rasterisations_; }

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Result {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void run();

  SdlRasterCache disk_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Key> queue_;
  std::map<Key, Result> done_;
  std::set<Key> asked_;  // every key requested and not yet taken
  bool stop_ = false;
  std::atomic<std::size_t> rasterisations_ = 0;
  std::thread thread_;
};

// The surface of SVG text rasterised at width x height, or nullptr (IMG_GetError says why).
SDL_Surface* rasterise_svg(const std::string& source, int width, int height);

}  // namespace corv
