/*
 * Makes SVG surfaces on a background thread and hands them to the thread that draws. A request
 * puts a key in asked_ and queue_, run() works through the queue in order and files a result in
 * done_, and take() waits there for its key. The mutex guards these containers and stop_, while
 * one condition variable signals both new work and finished work. Taking a result removes its key
 * from asked_ too, so the same raster can be requested again.
 */
#include "backends/sdl/sdl_raster_worker.h"

#include <SDL_image.h>

#include <fstream>
#include <iterator>

namespace corv {

SDL_Surface* rasterise_svg(const std::string& source, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  // The loader leaves the stream open, so it is closed here whether or not a surface came back.
  SDL_RWclose(rw);
  return surface;
}

SdlRasterWorker::~SdlRasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // The thread has been joined, so done_ is read without the lock; null surfaces are accepted by
  // SDL_FreeSurface.
  for (auto& [key, result] : done_) SDL_FreeSurface(result.surface);
}

void SdlRasterWorker::request(const std::string& svg_path, int width, int height) {
  Key key{svg_path, width, height};
  {
    std::lock_guard lock(mutex_);
    if (!asked_.insert(key).second) return;
    queue_.push_back(std::move(key));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  changed_.notify_all();
}

bool SdlRasterWorker::requested(const std::string& svg_path, int width, int height) {
  std::lock_guard lock(mutex_);
  return asked_.count(Key{svg_path, width, height}) != 0;
}

SDL_Surface* SdlRasterWorker::take(const std::string& svg_path, int width, int height, std::string& error) {
  const Key key{svg_path, width, height};
  std::unique_lock lock(mutex_);
  // Without this test the wait below would never end for a key nobody requested.
  if (!asked_.count(key)) return nullptr;
  changed_.wait(lock, [&] { return done_.count(key) != 0; });
  auto it = done_.find(key);
  Result result = std::move(it->second);
  done_.erase(it);
  asked_.erase(key);
  error = std::move(result.error);
  return result.surface;
}

void SdlRasterWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    // Stop is tested before the queue, so keys still waiting are dropped.
    if (stop_) return;
    const Key key = std::move(queue_.front());
    queue_.pop_front();
    // Loading and rasterising run unlocked, so request() and requested() do not wait for them.
    lock.unlock();
    const auto& [path, width, height] = key;
    Result result;
    bool made = false;
    result.surface = disk_.load(path, width, height);
    if (!result.surface) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        result.error = "file not found";
      } else if (const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                 !(result.surface = rasterise_svg(source, width, height))) {
        result.error = IMG_GetError();
      } else {
        made = true;
        // Kept on disk when it can be, rather than in memory until it is drawn: the frame that takes it
        // reads pixels back without rasterising.
        if (disk_.store(path, width, height, result.surface)) {
          SDL_FreeSurface(result.surface);
          result.surface = nullptr;
        }
      }
    } else if (!disk_.folder().empty()) {
      SDL_FreeSurface(result.surface);  // already on disk: read back when it is drawn
      result.surface = nullptr;
    }
    lock.lock();
    if (made) ++rasterisations_;
    done_[key] = std::move(result);
    changed_.notify_all();
  }
}

}  // namespace corv
