#pragma once
// Loads a content folder's scene file into a Scene: nodes, components and their fields.
// Every problem is reported as "file: node path: field: message".
#include <string>
#include <vector>

#include "platform/content/scene_expand.h"

namespace corv {

class Scene;

struct LoadProblem {
  std::string file;       // content-relative
  std::string node_path;  // "" for the file as a whole
  std::string field;      // "" when not about one field
  std::string message;
  bool error = true;      // false: a warning
  std::string format() const;  // "file: node path: field: message"
};

struct LoadResult {
  std::vector<LoadProblem> problems;
  bool ok() const {
    for (const auto& p : problems)
      if (p.error) return false;
    return true;
  }
};

struct LoadOptions {
  std::string content_dir;                 // the content folder; every asset path stays inside it
  std::string scene_file = "scene.json";   // relative to content_dir
  std::vector<std::string> secret_keys;    // settings never read from content (added to the scene's Settings)
  ExpansionLimits limits;                  // of the nodes that templates and repetitions make
};

// Builds the tree under scene.root() (the scene is not started). On errors the scene may be partial.
LoadResult load_scene(Scene& scene, const LoadOptions& options);

}  // namespace corv
