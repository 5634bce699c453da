/*
 * Turns JSON values from scene files into vectors, colours and asset references. The readers work
 * on local values and assign the field only after the whole value has passed, so a wrong value is
 * reported through the context and the field keeps what it held. Vectors and numeric colours share
 * one array reader, and sounds and fonts share one path reader, while a sprite is also loaded
 * through the asset library.
 */
#include "platform/content/field_traits.h"

namespace corv {

namespace {

// `out` needs room for max values. Entries past the array's end stay untouched, so callers preset
// defaults there; a failure midway leaves earlier entries written.
bool numbers(const Json& j, std::size_t min, std::size_t max, float* out) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!json_float(j[i], out[i])) return false;
  }
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool is_node_and_type(const Json& j) {
  if (!j.is_object() || !j.contains("node") || !j["node"].is_string()) return false;
  // An unknown key fails the whole value, so a misspelt "type" is not silently ignored.
  for (const auto& [key, value] : j.items())
    if (key != "node" && !(key == "type" && value.is_string())) return false;
  return true;
}

bool read_vec2(Vec2& out, const Json& j, FieldContext& ctx) {
  float v[2];
  if (!numbers(j, 2, 2, v)) {
    ctx.error("expected [x, y], found " + j.dump());
    return false;
  }
  out = {v[0], v[1]};
  return true;
}

bool read_vec3(Vec3& out, const Json& j, FieldContext& ctx, float missing_z) {
  float v[3] = {0, 0, missing_z};
  if (!numbers(j, 2, 3, v)) {
    ctx.error("expected [x, y] or [x, y, z], found " + j.dump());
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool read_color(Color& out, const Json& j, FieldContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      float c[4] = {1, 1, 1, 1};
      bool ok = s[0] == '#';
      // Reads one pair of digits per step: "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0,
      // and alpha keeps its preset 1.
      for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
        const int hi = hex_digit(s[i + 1]), lo = s.size() > i + 2 ? hex_digit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  } else {
    float c[4] = {1, 1, 1, 1};
    if (numbers(j, 3, 4, c)) {
      bool in_range = true;
      // Covers the preset alpha too, which passes as 1 when only three numbers are given.
      for (float x : c) in_range = in_range && x >= 0 && x <= 1;
      if (in_range) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  }
  ctx.error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1, found " + j.dump());
  return false;
}

void FieldTraits<SpriteRef>::read(SpriteRef& out, const Json& j, FieldContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) {
    ctx.error("expected a sprite path or null, found " + j.dump());
    return;
  }
  const std::string path = ctx.asset(j.get<std::string>(), "sprite");
  // An empty path means that asset() has already reported the problem, so no second message is
  // added.
  if (path.empty()) return;
  AssetLibrary* lib = ctx.assets();
  if (!lib) {
    ctx.error("no asset library to load sprite \"" + path + "\"");
    return;
  }
  std::string error;
  auto asset = lib->sprite(path, error);
  if (!asset) {
    ctx.error(error);
    return;
  }
  out.asset = std::move(asset);
}

namespace {
template <class Ref>
void read_path_ref(Ref& out, const Json& j, FieldContext& ctx, const char* kind) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) {
    ctx.error(std::string("expected a ") + kind + " path or null, found " + j.dump());
    return;
  }
  std::string path = ctx.asset(j.get<std::string>(), kind);
  // Empty after a reported fault; the earlier path is then kept.
  if (!path.empty()) out.path = std::move(path);
}
}  // namespace

void FieldTraits<SoundRef>::read(SoundRef& out, const Json& j, FieldContext& ctx) { read_path_ref(out, j, ctx, "sound"); }
void FieldTraits<FontRef>::read(FontRef& out, const Json& j, FieldContext& ctx) { read_path_ref(out, j, ctx, "font"); }

}  // namespace corv
