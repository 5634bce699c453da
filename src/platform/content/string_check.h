#pragma once
// The `--check` of a content folder's string tables, for every language it has: the ids the scene or
// the code names that a table lacks (English is shown), the ids nothing names, and the texts whose
// font has no glyph for one of their characters.
#include <string>
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class ComponentRegistry;
class Scene;

// `scene_ids`: the ids the scene file names (LoadResult::text_ids); `code_ids`: those the game's code
// shows with a built-in English of its own; `english`: the scene already loaded in English, if any.
// Nothing is reported for a folder without tables.
void check_string_tables(const std::string& content_dir, const ComponentRegistry& registry,
                         const std::vector<std::string>& scene_ids, const std::vector<std::string>& code_ids,
                         std::vector<LoadProblem>& problems, const Scene* english = nullptr);

}  // namespace corv
