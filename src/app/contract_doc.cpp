/*
 * Writes Markdown reference text from live data: the lists of required paths and sounds, and a
 * registry filled just as the program fills its own. Both functions only return strings.
 */
#include "app/contract_doc.h"

#include <vector>

#include "app/component_setup.h"
#include "audio/register_audio.h"
#include "core/game_checks.h"
#include "platform/scene/component_registry.h"

namespace corv {

namespace {

// Two names a and b become `a`, `b`; an empty list gives an empty string.
std::string code_list(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "`" : ", `") + n + "`";
  return out;
}

}  // namespace

std::string scene_contract_markdown() {
  return "Paths that must exist below the root: " + code_list(kContractPaths) +
         ".\n\nBelow `Global.zoom_container`: " + code_list(kZoomContainerPaths) +
         ".\n\nSounds the game plays by name, which `--check` wants in the `AudioManager`'s table (play goes on "
         "without them, with a warning each time): " +
         code_list(kGameSoundNames) + ".\n";
}

std::string registry_reference_markdown() {
  ComponentRegistry registry;
  register_all_components(registry);
  std::string fields = "| class | field | type | range |\n|---|---|---|---|\n";
  std::string handlers = "| class | handlers (argument) |\n|---|---|\n";
  for (const std::string& name : registry.names()) {
    const ClassInfo& cls = *registry.find(name);
    // A class without fields still gets a row with a dash, so it appears in the first table; one
    // without handlers is left out of the second.
    if (cls.fields.empty()) fields += "| `" + name + "` | — | | |\n";
    for (const auto& f : cls.fields)
      fields += "| `" + name + "` | `" + f->name + "` | " + f->type + " | " + f->range + " |\n";
    if (cls.handlers.empty()) continue;
    std::string list;
    for (const auto& [handler, _] : cls.handlers) {
      const auto p = cls.handler_params.find(handler);
      // A handler with no entry in handler_params is marked optional, one listed with `none` shows
      // its bare name, and the others show their argument in parentheses.
      list += (list.empty() ? "`" : ", `") + handler + "`" +
              (p == cls.handler_params.end()   ? std::string(" (optional)")
               : p->second == HandlerParam::none ? std::string()
                                                 : std::string(" (") + handler_param_name(p->second) + ")");
    }
    handlers += "| `" + name + "` | " + list + " |\n";
  }
  return fields + "\n" + handlers;
}

}  // namespace corv
