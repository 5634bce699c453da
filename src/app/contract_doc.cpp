/*
 * Writes the scene contract as three Markdown passages, turning each list of names into inline
 * code.
 */
#include "app/contract_doc.h"

#include <vector>

#include "audio/register_audio.h"
#include "core/game_checks.h"

namespace corv {

namespace {

std::string code_list(const std::vector<std::string>& names) {
  std::string out;
  // The comma goes in front of each name but the first: a and b give `a`, `b`, and an empty list
  // gives an empty string.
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

}  // namespace corv
