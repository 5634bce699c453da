/*
 * Turns image files into SDL textures and keeps them until they are evicted, swept or forgotten.
 * Bitmaps are keyed by path alone, SVG rasters by path and pixel size. For an SVG, get tries the
 * rasters in memory, then one made ahead by the worker, then the disk cache, and only then
 * rasterises the source. Textures are created in make_texture and released in destroy, which keep
 * opaque_ in step with them. The destructor destroys textures, so the cache must go before its
 * renderer.
 */
#include "backends/sdl/sdl_image_cache.h"

#include <SDL_image.h>

#include "backends/curl/curl_http.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <climits>
#include <fstream>
#include <iterator>

namespace corv {

namespace {

// Answers true only when sure, since false merely costs blending. A format without alpha, colour
// key or palette passes at once; otherwise only 4-byte pixels with an alpha mask, readable without
// locking, are scanned.
bool every_pixel_opaque(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(f->format) && !SDL_HasColorKey(surface) && f->palette == nullptr) return true;
  if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_MUSTLOCK(surface)) return false;  // not worth a scan
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}

}  // namespace

// Takes ownership of the surface and frees it even when no texture could be made, so callers must
// not touch it afterwards.
SDL_Texture* SdlImageCache::make_texture(SDL_Surface* surface) {
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (every_pixel_opaque(surface)) opaque_.insert(tex);
    ++generation_;
  }
  SDL_FreeSurface(surface);
  return tex;
}

void SdlImageCache::destroy(SDL_Texture* texture) {
  // SDL may give a later texture the same address, which would then wrongly count as opaque if the
  // entry stayed.
  opaque_.erase(texture);
  SDL_DestroyTexture(texture);
}

SdlImageCache::~SdlImageCache() { forget_files(); }

void SdlImageCache::forget_files() {
  for (auto& [path, tex] : bitmaps_) destroy(tex);
  for (auto& [key, e] : rasters_) destroy(e.texture);
  ++generation_;  // a new texture may reuse a forgotten one's address
  bitmaps_.clear();
  rasters_.clear();
  svg_sources_.clear();
  failed_.clear();
}

// Looks at the last four characters, in either case. The casts matter because tolower is undefined
// for negative char values.
bool SdlImageCache::is_svg(const std::string& path) {
  if (path.size() < 4) return false;
  const char* ext = path.data() + path.size() - 4;
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 's' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'v' && std::tolower(static_cast<unsigned char>(ext[3])) == 'g';
}

// Logs a path only on its first failure. The path stays in failed_ until forget_files, which keeps
// get from trying the file again each frame.
void SdlImageCache::fail(const std::string& path, const std::string& why) {
  if (failed_.insert(path).second) log_.error("image \"" + path + "\" could not be loaded: " + why);
}

// One read serves all sizes of a file. The pointer stays valid while other sources are added,
// because map nodes do not move; forget_files ends it.
const std::string* SdlImageCache::svg_source(const std::string& path) {
  if (auto it = svg_sources_.find(path); it != svg_sources_.end()) return &it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return &svg_sources_.emplace(path, std::move(bytes)).first->second;
}

SDL_Texture* SdlImageCache::get(const std::string& path, int width, int height, std::uint64_t frame) {
  if (!is_svg(path)) {
    if (auto it = bitmaps_.find(path); it != bitmaps_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      fail(path, "file not found");
      return nullptr;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checked from the header, before SDL_image allocates the pixels.
    if (int w = 0, h = 0; image_dimensions(bytes, w, h) && (w > kMaxImageSide || h > kMaxImageSide)) {
      fail(path, "larger than " + std::to_string(kMaxImageSide) + " pixels a side");
      return nullptr;
    }
    // The stream reads straight from bytes without a copy, so bytes must outlive the load; the 1
    // below makes IMG_Load_RW close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
      fail(path, IMG_GetError());
      return nullptr;
    }
    SDL_Texture* tex = make_texture(surface);
    if (!tex) {
      fail(path, SDL_GetError());
      return nullptr;
    }
    bitmaps_[path] = tex;
    return tex;
  }
  // prepare clamps in the same way, so both arrive at the same key: a request for 0 x 5000 becomes
  // 1 x 4096.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  if (auto it = rasters_.find(std::make_tuple(std::string_view(path), width, height)); it != rasters_.end()) {
    it->second.last_used = frame;
    return it->second.texture;
  }
  if (failed_.count(path)) return nullptr;
  const auto key = std::make_tuple(path, width, height);
  // A raster made ahead is handed over, or was left in the disk cache.
  std::string why;
  const bool ahead = worker_ && worker_->requested(path, width, height);
  SDL_Surface* surface = ahead ? worker_->take(path, width, height, why) : nullptr;
  if (!why.empty()) {
    fail(path, why);
    return nullptr;
  }
  if (!surface && (surface = disk_.load(path, width, height))) ++disk_hits_;
  if (surface && ahead) ++prepared_;
  if (!surface) {
    const std::string* source = svg_source(path);
    if (!source) {
      fail(path, "file not found");
      return nullptr;
    }
    surface = rasterise_svg(*source, width, height);
    if (!surface) {
      fail(path, IMG_GetError());
      return nullptr;
    }
    ++rasterisations_;
    disk_.store(path, width, height, surface);
  }
  SDL_Texture* tex = make_texture(surface);
  if (!tex) {
    fail(path, SDL_GetError());
    return nullptr;
  }
  rasters_[key] = {tex, frame};
  // A few sizes per file (a window being resized would otherwise keep one raster per size it passed).
  for (;;) {
    // Keys sort by path first, so the rasters of one file lie side by side from here. With five of
    // them, the least recently drawn goes; those used in this frame, the new one included, are
    // passed over, so the count may stay above the limit.
    auto first = rasters_.lower_bound(std::make_tuple(path, INT_MIN, INT_MIN)), oldest = rasters_.end();
    std::size_t count = 0;
    for (auto it = first; it != rasters_.end() && std::get<0>(it->first) == path; ++it, ++count)
      if (it->second.last_used != frame && (oldest == rasters_.end() || it->second.last_used < oldest->second.last_used))
        oldest = it;
    if (count <= kRastersPerFile || oldest == rasters_.end()) break;
    destroy(oldest->second.texture);
    rasters_.erase(oldest);
  }
  return tex;
}

void SdlImageCache::prepare(const std::string& path, int width, int height) {
  if (!is_svg(path) || failed_.count(path)) return;
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  if (rasters_.count(std::make_tuple(std::string_view(path), width, height))) return;
  if (!worker_) worker_ = std::make_unique<SdlRasterWorker>(disk_);
  worker_->request(path, width, height);
}

// With frames at 60, a raster last drawn in frame 100 survives frame 160 and goes in 161. The
// subtraction is unsigned, so frame must not lie behind any last_used.
void SdlImageCache::sweep(std::uint64_t frame, std::uint64_t frames) {
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (frame - it->second.last_used > frames) {
      destroy(it->second.texture);
      it = rasters_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace corv
