/*
 * Fills a sound table entry from its JSON object, key by key, and reports bad input through the
 * context instead of returning a status. The name and range checks come after the last key.
 */
#pragma once
// Scene-file reader for sound table entries:
//   {"name": "Clk_snd", "clip": "sounds/click.wav", "volume": 1, "pitch": 1, "loop": false}
#include <string>

#include "audio/Sound.h"
#include "platform/content/field_traits.h"

namespace corv {

template <>
struct FieldTraits<Sound> {
  static std::string type_name() { return "sound entry"; }
  static void read(Sound& out, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) {
      ctx.error("expected a sound entry {\"name\": ..., \"clip\": ...}, found " + j.dump());
      return;
    }
    for (const auto& [key, value] : j.items()) {
      FieldContext::Within at(ctx, "." + key);
      if (key == "name") FieldTraits<std::string>::read(out.name, value, ctx);
      else if (key == "clip") FieldTraits<SoundRef>::read(out.clip, value, ctx);
      else if (key == "volume") FieldTraits<float>::read(out.volume, value, ctx);
      else if (key == "pitch") FieldTraits<float>::read(out.pitch, value, ctx);
      else if (key == "loop") FieldTraits<bool>::read(out.loop, value, ctx);
      else ctx.error("sound entry has no field \"" + key + "\"");
    }
    // These checks see the finished entry, so an absent key is judged by what `out` already held:
    // a fresh entry without "volume" has 1 and passes, while one without "name" is an error.
    if (out.name.empty()) ctx.error("sound entry without a name");
    if (out.volume < 0 || out.volume > 1) ctx.error("sound \"" + out.name + "\": volume outside 0..1");
    if (out.pitch < 0.1f || out.pitch > 3) ctx.error("sound \"" + out.name + "\": pitch outside 0.1..3");
  }
  static void remap(Sound&, const NodeMapper&) {}
};

}  // namespace corv
