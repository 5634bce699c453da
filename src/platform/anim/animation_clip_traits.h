/*
 * Turns a JSON list of clips into AnimationClip values, reporting problems through the context and
 * reading on where it can. read checks a clip and hands its tracks to read_track, which adds keys
 * and moves the clip's last key time forward; parse_property and read_vec3 decide what a track's
 * values may look like. The nested FieldContext::Within objects extend the reported place for as
 * long as they are in scope.
 */
#pragma once
// Scene-file reader for animation clips (uses the loader's readers of sprites):
//   [{"name": "open", "length": 0.5 (default: the last key's time), "loop": false,
//     "tracks": [{"property": "position" | "scale" | "rotation" | "alpha" | "sprite",
//                 "path": "child/path" (optional), "keys": [[time, value], ...]}]}, ...]
// Key values: position and scale [x, y] or [x, y, z]; rotation a number (z, degrees) or [x, y, z];
// alpha a number; sprite a content-relative path. Key times are ascending.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/content/field_traits.h"

namespace corv {

namespace animation_clip_reading {

using Property = AnimationTrack::Property;

inline bool parse_property(const std::string& s, Property& out) {
  static constexpr std::pair<const char*, Property> names[] = {{"position", Property::position},
                                                               {"scale", Property::scale},
                                                               {"rotation", Property::rotation},
                                                               {"alpha", Property::alpha},
                                                               {"sprite", Property::sprite}};
  for (const auto& [name, p] : names)
    if (s == name) { out = p; return true; }
  return false;
}

// A lone number serves alpha, in x, and rotation, in z; for position and scale it is refused. The
// result is written only once the whole value has been read.
inline bool read_vec3(const Json& v, Property p, Vec3& out) {
  if (v.is_number()) {
    float x = 0;
    if (!json_float(v, x)) return false;
    if (p == Property::alpha) { out = {x, 0, 0}; return true; }
    if (p == Property::rotation) { out = {0, 0, x}; return true; }
    return false;
  }
  if (p == Property::alpha || !v.is_array() || v.size() < 2 || v.size() > 3) return false;
  // z may be left out: the scale [2, 3] becomes (2, 3, 1), so z is not flattened, and the position
  // [2, 3] becomes (2, 3, 0).
  float c[3] = {0, 0, p == Property::scale ? 1.0f : 0.0f};
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!json_float(v[i], c[i])) return false;
  out = {c[0], c[1], c[2]};
  return true;
}

// A bad property or key list ends the track with no keys; a bad single key is reported and
// skipped, and the rest are still read.
inline void read_track(const Json& t, AnimationTrack& track, float& last_time, FieldContext& ctx, const std::string& what) {
  if (!t.is_object()) return ctx.error(what + ": expected an object, found " + t.dump());
  if (!t.contains("property") || !t["property"].is_string() || !parse_property(t["property"].get<std::string>(), track.property)) {
    FieldContext::Within at(ctx, ".property");
    return ctx.error(what + ": property: expected position, scale, rotation, alpha or sprite");
  }
  if (t.contains("path")) {
    FieldContext::Within at(ctx, ".path");
    if (t["path"].is_string()) track.path = t["path"].get<std::string>();
    else ctx.error(what + ": path: expected a text");
  }
  // Lives to the end of the function, so the errors of single keys are placed under .keys[k].
  FieldContext::Within keys(ctx, ".keys");
  if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
    return ctx.error(what + ": keys: expected a list of [time, value]");
  for (std::size_t k = 0; k < t["keys"].size(); ++k) {
    FieldContext::Within at(ctx, "[" + std::to_string(k) + "]");
    const Json& key = t["keys"][k];
    const std::string kw = what + ": key " + std::to_string(k);
    float time = 0;
    if (!key.is_array() || key.size() != 2 || !json_float(key[0], time)) {
      ctx.error(kw + ": expected [time, value], found " + key.dump());
      continue;
    }
    // The comparison is with the last key kept, not the last one read. Equal times pass: 0, 0.5,
    // 0.5 is accepted, while 0.4 after 0.5 is refused.
    if (time < 0 || (!track.times.empty() && time < track.times.back())) {
      ctx.error(kw + ": times must be 0 or more and ascending");
      continue;
    }
    if (track.property == Property::sprite) {
      SpriteRef ref;
      FieldTraits<SpriteRef>::read(ref, key[1], ctx);  // reports its own problems
      if (!ref) continue;
      track.sprites.push_back(std::move(ref));
    } else {
      Vec3 v;
      if (!read_vec3(key[1], track.property, v)) { ctx.error(kw + ": bad value " + key[1].dump()); continue; }
      track.values.push_back(v);
    }
    // The time goes in last, after the checks that can skip the key, so times keeps one entry per
    // value or sprite.
    track.times.push_back(time);
    last_time = std::max(last_time, time);
  }
}

}  // namespace animation_clip_reading

template <>
struct FieldTraits<std::vector<AnimationClip>> {
  static std::string type_name() { return "list of animation clips"; }
  // A clip names its targets by path text and holds no node pointers, so there is nothing to
  // remap.
  static void remap(std::vector<AnimationClip>&, const NodeMapper&) {}
  static void read(std::vector<AnimationClip>& out, const Json& j, FieldContext& ctx) {
    using namespace animation_clip_reading;
    if (!j.is_array()) return ctx.error("expected a list of clips, found " + j.dump());
    // Old clips are dropped and each entry gets its slot at once; an entry that is not an object
    // stays a default clip, so indexes match the file.
    out.assign(j.size(), AnimationClip{});
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& c = j[i];
      FieldContext::Within at(ctx, "[" + std::to_string(i) + "]");
      AnimationClip& clip = out[i];
      std::string what = "clip " + std::to_string(i);
      if (!c.is_object()) { ctx.error(what + ": expected an object, found " + c.dump()); continue; }
      if (c.contains("name") && c["name"].is_string()) clip.name = c["name"].get<std::string>();
      else ctx.error(what + ": expected a name");
      if (!clip.name.empty()) what = "clip \"" + clip.name + "\"";
      if (c.contains("loop")) {
        if (c["loop"].is_boolean()) clip.loop = c["loop"].get<bool>();
        else ctx.error(what + ": loop: expected true or false");
      }
      float last_time = 0;
      if (c.contains("tracks") && c["tracks"].is_array()) {
        clip.tracks.resize(c["tracks"].size());
        for (std::size_t t = 0; t < c["tracks"].size(); ++t) {
          FieldContext::Within track(ctx, ".tracks[" + std::to_string(t) + "]");
          read_track(c["tracks"][t], clip.tracks[t], last_time, ctx, what + ": track " + std::to_string(t));
        }
      } else if (c.contains("tracks")) {
        ctx.error(what + ": tracks: expected a list");
      }
      // The latest key of the clip's tracks gives the length: tracks ending at 0.5 and 0.8 give
      // 0.8, and a clip without keys gets 0, not the struct's 1. A valid length in the file
      // replaces it, even a shorter one; a bad one is reported and leaves it.
      clip.length = last_time;
      if (c.contains("length")) {
        if (float length = 0; json_float(c["length"], length) && length >= 0) clip.length = length;
        else ctx.error(what + ": length: expected a number of seconds, 0 or more");
      }
    }
  }
};

}  // namespace corv
