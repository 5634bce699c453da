#pragma once
// The scene contract and the class reference as docs/content.md shows them, made from the lists the
// checks use and from the component registry, so the documentation cannot drift from the code.
#include <string>

namespace corv {

// Markdown: the required paths from the root, those under the zoom container, the sound names.
std::string scene_contract_markdown();

// Markdown: every registered class with its fields (type and range) and its handlers (argument).
std::string registry_reference_markdown();

}  // namespace corv
