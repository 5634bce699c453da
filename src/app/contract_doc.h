#pragma once
// The scene contract as docs/content.md shows it, made from the lists the checks use, so the
// documentation cannot drift from what `--check` requires.
#include <string>

namespace corv {

// Markdown: the required paths from the root, those under the zoom container, the sound names.
std::string scene_contract_markdown();

}  // namespace corv
