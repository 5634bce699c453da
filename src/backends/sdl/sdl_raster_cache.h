#pragma once
// SVG rasters kept on disk between runs, one file per source file, pixel size and the source's size and
// modification time, so a later start skips the rasteriser. A file that does not read back whole and
// matching is ignored (and replaced when the raster is stored again).
#include <SDL.h>

#include <string>

namespace corv {

class SdlRasterCache {
 public:
  // `folder` is created when the first raster is stored; an empty folder keeps nothing.
  explicit SdlRasterCache(std::string folder) : folder_(std::move(folder)) {}
  // $XDG_CACHE_HOME/corvanth/rasters (or ~/.cache/corvanth/rasters); empty when neither is set.
  static std::string default_folder();

  // The stored raster of `svg_path` at width x height, or nullptr (the caller frees the surface).
  SDL_Surface* load(const std::string& svg_path, int width, int height) const;
  // Stores a raster; false when it could not be written (the game goes on without it).
  bool store(const std::string& svg_path, int width, int height, SDL_Surface* surface) const;
  const std::string& folder() const { return folder_; }
  // The file a raster is kept in, or empty when the source cannot be read.
  std::string entry_path(const std::string& svg_path, int width, int height) const;

 private:
  std::string folder_;
};

}  // namespace corv
