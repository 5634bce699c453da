/*
 * Keeps rasterised SVGs as files, one per source path, pixel size and state of the source.
 * entry_path hashes all of these into the file name, so an edited source leads to a new name.
 * store writes a header, the path and the packed rows; load checks each part before handing out a
 * surface. With an empty folder, or a source that cannot be examined, both do nothing and report a
 * miss or failure.
 */
#include "backends/sdl/sdl_raster_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace corv {

namespace {

constexpr char kMagic[8] = {'C', 'O', 'R', 'V', 'R', 'S', 'T', '1'};

// What a cache file starts with; the source's path follows, then the rows of pixels.
struct Header {
  char magic[8];
  std::uint32_t width, height, format, path_size;
  std::uint64_t source_size;
  std::int64_t source_mtime_ns;
};

// Size and modification time stand for the content, which spares reading the source. Seconds and
// nanoseconds join in one number: 2 s and 5 ns give 2000000005.
bool source_stamp(const std::string& path, std::uint64_t& size, std::int64_t& mtime_ns) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// Passing an earlier result as h continues that hash, which is how entry_path joins the path and
// the numbers. The multiplication is meant to wrap at 64 bits.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

// Relative or empty variables are passed over. If neither serves, the empty result switches the
// cache off through entry_path.
std::string SdlRasterCache::default_folder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/corvanth/rasters";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/corvanth/rasters";
  return {};
}

std::string SdlRasterCache::entry_path(const std::string& svg_path, int width, int height) const {
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  if (folder_.empty() || !source_stamp(svg_path, size, mtime)) return {};
  std::uint64_t h = fnv1a(svg_path.data(), svg_path.size());
  // All four are widened to 64 bits, so the array has no padding bytes to disturb the hash.
  const std::int64_t parts[] = {width, height, static_cast<std::int64_t>(size), mtime};
  h = fnv1a(parts, sizeof parts, h);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(h));
  return folder_ + "/" + name;
}

// The caller owns the surface returned. nullptr covers every kind of miss, and get then rasterises
// the source.
SDL_Surface* SdlRasterCache::load(const std::string& svg_path, int width, int height) const {
  const std::string file = entry_path(svg_path, width, height);
  if (file.empty()) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::error_code ec;
  const std::uintmax_t file_size = std::filesystem::file_size(file, ec);
  Header h{};
  if (ec || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  // The name is only a hash and two sources could share one, so size, stamp and path are compared
  // as well. Matching path_size here also bounds the string allocated below.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.width != static_cast<std::uint32_t>(width) ||
      h.height != static_cast<std::uint32_t>(height) || !source_stamp(svg_path, size, mtime) ||
      h.source_size != size || h.source_mtime_ns != mtime || h.path_size != svg_path.size() ||
      SDL_BYTESPERPIXEL(h.format) != 4)
    return nullptr;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // A cut-off or overlong file is refused before any pixels are allocated: 100 x 50 with a path of
  // 20 bytes must measure the header plus 20 plus 20000.
  if (file_size != sizeof h + h.path_size + row * static_cast<std::size_t>(height)) return nullptr;
  std::string stored_path(h.path_size, '\0');
  if (!in.read(stored_path.data(), static_cast<std::streamsize>(h.path_size)) || stored_path != svg_path) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, h.format);
  if (!surface) return nullptr;
  // The rows straight into the surface: one read when its rows are packed.
  auto* pixels = static_cast<char*>(surface->pixels);
  bool ok = true;
  if (static_cast<std::size_t>(surface->pitch) == row)
    ok = static_cast<bool>(in.read(pixels, static_cast<std::streamsize>(row * static_cast<std::size_t>(height))));
  else
    for (int y = 0; y < height && ok; ++y)
      ok = static_cast<bool>(in.read(pixels + static_cast<std::size_t>(y) * surface->pitch, static_cast<std::streamsize>(row)));
  if (!ok) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SdlRasterCache::store(const std::string& svg_path, int width, int height, SDL_Surface* surface) const {
  // The surface must have exactly the size it is filed under, with 4-byte pixels as load expects.
  // It stays the caller's: get goes on to make its texture from it.
  if (!surface || surface->w != width || surface->h != height || surface->format->BytesPerPixel != 4) return false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  const std::string file = entry_path(svg_path, width, height);
  if (file.empty() || !source_stamp(svg_path, size, mtime)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<std::uint32_t>(width);
  h.height = static_cast<std::uint32_t>(height);
  h.format = surface->format->format;
  h.path_size = static_cast<std::uint32_t>(svg_path.size());
  h.source_size = size;
  h.source_mtime_ns = mtime;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes += svg_path;
  bytes.reserve(bytes.size() + static_cast<std::size_t>(width) * height * 4);
  // Copies only the visible part of each row, as pitch may include padding that load does not
  // expect in the file.
  for (int y = 0; y < height; ++y)
    bytes.append(static_cast<const char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                 static_cast<std::size_t>(width) * 4);
  // Written beside, then renamed: a reader never sees half a file.
  const std::string temp = file + ".tmp" + std::to_string(::getpid());
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace corv
