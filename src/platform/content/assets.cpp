/*
 * Maps content-relative paths to normalised names inside the content folder, and reads the pixel
 * size of PNG and SVG files from their headers without decoding the image. The string normalise
 * returns is the key for the other methods: define_sprite files import settings under it, and
 * sprite looks it up, reads the file on a miss and merges those settings into the new asset. A
 * loaded asset is kept and shared by later lookups, while a failed load leaves nothing behind and
 * is tried again next time. Resolved folders are kept too, until forget_folders clears them.
 */
#include "platform/content/assets.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/base/read_file.h"
#include "platform/services/http.h"

namespace corv {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 names pass through untouched.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Width and height from a PNG's IHDR chunk.
bool png_size(const std::string& bytes, int& w, int& h) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the chunk's length and type (4 each) and width and height (4
  // each), so the fixed offsets below stay in bounds.
  if (bytes.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) != kSignature[i]) return false;
  if (bytes.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // PNG stores numbers high byte first: 00 00 01 00 gives 256. Without the cast, a byte from
    // 0x80 up would be sign-extended where char is signed.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t pw = be32(16), ph = be32(20);
  // The upper bound keeps the casts to int in range.
  if (pw == 0 || ph == 0 || pw > 0x7fffffff || ph > 0x7fffffff) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

// The value of attribute `name` in an element's attribute text, or "".
std::string attribute(const std::string& tag, const std::string& name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // The name must follow white space, so looking for "width" passes over the end of
    // stroke-width="2" and goes on to width="64".
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
    std::size_t p = at + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
    if (starts && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end != std::string::npos) return tag.substr(p + 1, end - p - 1);
      }
      // An unquoted or unclosed value ends the search; later occurrences are not tried.
      return {};
    }
    // p is already past this occurrence, so the search moves forward.
    at = p;
  }
  return {};
}

// A length in user units ("64", "64px", "64.5"); false for other units ("%", "em", "mm").
bool svg_length(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod leaves `end` at the first character it did not use: "64.5px" gives 64.5 with unit "px",
  // while "50%" leaves "%" and fails. `out` is written even when the result is false.
  out = std::strtod(text.c_str(), &end);
  const std::string unit = end ? std::string(end) : std::string();
  return end != text.c_str() && (unit.empty() || unit == "px") && out > 0;
}

bool svg_size(const std::string& text, int& w, int& h) {
  const std::size_t open = text.find("<svg");
  if (open == std::string::npos) return false;
  const std::size_t close = text.find('>', open);
  if (close == std::string::npos) return false;
  // The text starts right after "<svg" and so keeps the white space before the first attribute,
  // which attribute() needs to recognise it.
  const std::string tag = text.substr(open + 4, close - open - 4);
  double dw = 0, dh = 0;
  // One unusable length discards both, so the two sides come from the same source: width="100%"
  // height="20" with viewBox="0 0 64 32" gives 64 x 32.
  if (!svg_length(attribute(tag, "width"), dw) || !svg_length(attribute(tag, "height"), dh)) {
    std::string vb = attribute(tag, "viewBox");
    for (char& c : vb)
      if (c == ',') c = ' ';
    double v[4];
    const char* p = vb.c_str();
    for (double& x : v) {
      char* end = nullptr;
      x = std::strtod(p, &end);
      // No number could be read: the viewBox is absent or holds fewer than four.
      if (end == p) return false;
      p = end;
    }
    dw = v[2];
    dh = v[3];
  }
  // Written as a negation so that NaN fails as well; the upper bound keeps the conversions to int
  // in range.
  if (!(dw > 0 && dh > 0 && dw < 1e6 && dh < 1e6)) return false;
  // Rounds to the nearest pixel, 64.5 to 65. A side below 0.5 becomes 0 and is refused by the
  // return.
  w = static_cast<int>(dw + 0.5);
  h = static_cast<int>(dh + 0.5);
  return w > 0 && h > 0;
}

}  // namespace

AssetLibrary::AssetLibrary(std::string content_dir) : content_dir_(std::move(content_dir)) {
  while (content_dir_.size() > 1 && content_dir_.back() == '/') content_dir_.pop_back();
}

// Rebuilds the path from its parts, then checks where it really leads. "a//./b.png" becomes
// "a/b.png"; any ".." part is refused, even in "a/../b.png", which would stay inside. The file
// need not exist: see exists.
std::optional<std::string> AssetLibrary::normalise(std::string_view relative) const {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::string out;
  while (!relative.empty()) {
    const auto slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    if (slash == std::string_view::npos) break;
    relative.remove_prefix(slash + 1);
  }
  if (out.empty()) return std::nullopt;
  // Symbolic links may still lead outside: compare the resolved paths. A folder is resolved once
  // (a scene names many files of few folders); the file itself only when it is a link.
  const fs::path* base = resolved_folder("");
  const auto slash = out.rfind('/');
  // `base` stays valid if this call adds an entry, because a std::map does not move its elements.
  const fs::path* folder = slash == std::string::npos ? base : resolved_folder(out.substr(0, slash));
  if (!base || !folder) return std::nullopt;
  fs::path target = *folder / (slash == std::string::npos ? out : out.substr(slash + 1));
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return std::nullopt;
  }
  const std::string b = base->string(), t = target.string();
  // A shared prefix is not enough: with base "/data/content", the target "/data/content2/a.png"
  // has '2' where a separator must stand. A base that itself ends in '/' needs no further one.
  if (t.size() <= b.size() || t.compare(0, b.size(), b) != 0 || (b.back() != '/' && t[b.size()] != '/'))
    return std::nullopt;
  // The cleaned name, not the link's target, so a linked file keeps its own name as key.
  return out;
}

// A failure is stored as an empty entry and not retried before forget_folders, which also
// invalidates the pointers returned here.
const fs::path* AssetLibrary::resolved_folder(const std::string& folder) const {
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(content_dir_) : fs::path(content_dir_) / folder;
    fs::path resolved = fs::weakly_canonical(dir, ec);
    it = folders_.emplace(folder, ec ? std::nullopt : std::optional<fs::path>(std::move(resolved))).first;
  }
  return it->second ? &*it->second : nullptr;
}

bool AssetLibrary::exists(const std::string& normalised) const {
  std::error_code ec;
  return fs::is_regular_file(full_path(normalised), ec);
}

// Dropping the loaded asset makes the next sprite call read the file again with the new settings;
// references already handed out keep the old asset.
void AssetLibrary::define_sprite(const std::string& normalised, float pixels_per_unit, Vec2 pivot) {
  imports_[normalised] = {pixels_per_unit, pivot};
  sprites_.erase(normalised);
}

// `error` is written only on failure, so callers must go by the returned pointer.
std::shared_ptr<const SpriteAsset> AssetLibrary::sprite(const std::string& normalised, std::string& error) {
  if (auto it = sprites_.find(normalised); it != sprites_.end()) return it->second;
  const std::optional<std::string> read = read_file(full_path(normalised));
  if (!read) {
    error = "missing sprite file \"" + normalised + "\"";
    return nullptr;
  }
  const std::string& bytes = *read;
  auto asset = std::make_shared<SpriteAsset>();
  asset->file = normalised;
  const std::string name = lower(normalised);
  bool ok = false;
  if (ends_with(name, ".png")) ok = png_size(bytes, asset->pixel_width, asset->pixel_height);
  else if (ends_with(name, ".svg")) ok = svg_size(bytes, asset->pixel_width, asset->pixel_height);
  else {
    error = "sprite \"" + normalised + "\" is neither SVG nor PNG";
    return nullptr;
  }
  if (!ok) {
    error = "cannot read the size of sprite \"" + normalised + "\"";
    return nullptr;
  }
  // SVG art is rasterised at the size it is drawn (clamped); a bitmap is decoded whole.
  if (!ends_with(name, ".svg") && (asset->pixel_width > kMaxImageSide || asset->pixel_height > kMaxImageSide)) {
    error = "sprite \"" + normalised + "\" is " + std::to_string(asset->pixel_width) + " x " +
            std::to_string(asset->pixel_height) + " pixels; at most " + std::to_string(kMaxImageSide) +
            " a side";
    return nullptr;
  }
  // Taken at load time: a later change of the default does not reach sprites already loaded.
  asset->pixels_per_unit = default_pixels_per_unit;
  if (auto it = imports_.find(normalised); it != imports_.end()) {
    asset->pixels_per_unit = it->second.ppu;
    asset->pivot = it->second.pivot;
  }
  sprites_[normalised] = asset;
  return asset;
}

}  // namespace corv
