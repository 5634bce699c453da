#pragma once
// Assets of the content folder: sprites (SVG or PNG, with pixels-per-unit and pivot), sounds, fonts.
// Every path is content-relative and must stay inside the content folder.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/interned_name.h"
#include "platform/base/math.h"

namespace corv {

struct SpriteAsset {
  std::string file;            // content-relative path
  int pixel_width = 0;         // the image's own size (SVG: width/height or viewBox)
  int pixel_height = 0;
  float pixels_per_unit = 1;   // image pixels per world unit
  Vec2 pivot{0.5f, 0.5f};      // 0..1 from the lower-left corner
  Vec2 size_units() const { return {pixel_width / pixels_per_unit, pixel_height / pixels_per_unit}; }
  // The sprite's rectangle in its node's local space.
  Rect local_rect() const {
    const Vec2 s = size_units();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  // `file` as an interned name (for draw items), made again when `file` was changed.
  InternedName name() const {
    if (file_name.str() != file) file_name = InternedName(file);
    return file_name;
  }
  mutable InternedName file_name;
};

struct SpriteRef {
  std::shared_ptr<const SpriteAsset> asset;
  explicit operator bool() const { return asset != nullptr; }
  const std::string& path() const { static const std::string none; return asset ? asset->file : none; }
  InternedName name() const { return asset ? asset->name() : InternedName(); }
};

struct SoundRef { std::string path; };
struct FontRef { std::string path; };

class AssetLibrary {
 public:
  explicit AssetLibrary(std::string content_dir);
  const std::string& content_dir() const { return content_dir_; }

  // The normalised content-relative path, or nullopt when it is absolute or leaves the folder.
  std::optional<std::string> normalise(std::string_view relative) const;
  // Forgets the folders normalise resolved, so that links changed since are followed anew (a load
  // of the scene begins with it).
  void forget_folders() { folders_.clear(); }
  std::string full_path(const std::string& normalised) const { return content_dir_ + "/" + normalised; }
  bool exists(const std::string& normalised) const;

  // Import settings for a sprite file, applied when it is first loaded.
  void define_sprite(const std::string& normalised, float pixels_per_unit, Vec2 pivot);
  // Loads (once) the sprite's size; nullptr with `error` when missing or unreadable.
  std::shared_ptr<const SpriteAsset> sprite(const std::string& normalised, std::string& error);

  float default_pixels_per_unit = 1;

 private:
  // The content folder's own (at "") and its subfolders' resolved paths (nothing: not resolvable).
  const std::filesystem::path* resolved_folder(const std::string& folder) const;

  std::string content_dir_;
  mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> folders_;
  struct Import { float ppu; Vec2 pivot; };
  std::map<std::string, Import, std::less<>> imports_;
  std::map<std::string, std::shared_ptr<const SpriteAsset>, std::less<>> sprites_;
};

}  // namespace corv
