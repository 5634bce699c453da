/*
 * Answers a load with one problem naming the requested file, and renders problems as text.
 */
#include "platform/scene_loader.h"

namespace corv {

// Empty parts become "-", as in "a.json: -: -: message".
std::string LoadProblem::format() const {
  return file + ": " + (node_path.empty() ? "-" : node_path) + ": " + (field.empty() ? "-" : field) + ": " + message;
}

LoadResult load_scene(Scene&, const LoadOptions& options) {
  LoadResult r;
  r.problems.push_back({options.scene_file, "", "", "scene loading is not built yet"});
  return r;
}

}  // namespace corv
