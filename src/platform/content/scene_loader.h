#pragma once
// Loads a content folder's scene file into a Scene: nodes, components and their fields.
// Every problem is reported as "file: node path: field: message".
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/scene_expand.h"

namespace corv {

class Scene;
class SourceMap;

struct LoadProblem {
  std::string file;       // content-relative
  std::string node_path;  // "" for the file as a whole
  std::string field;      // "" when not about one field
  std::string message;
  bool error = true;      // false: a warning
  int line = 0;           // where the key or value stands in `file`, from 1; 0: not known
  int column = 0;
  int instances = 1;           // copies of one mistake merged into this problem (a template's instances)
  std::string template_name;   // the template it stands in, if any
  std::string within;          // where below `field` it stands, for its place only: "[2]", "[0].tracks[1]"
  // "file:line:column: node path: field: message", with " (template "T", N instances)" when merged.
  std::string format() const;
};

struct LoadResult {
  std::vector<LoadProblem> problems;
  // Where the scene file's nodes and components stand (null when it did not parse).
  std::shared_ptr<const SourceMap> sources;
  // What could not be built as written because a template could not be applied (reported once, at its
  // "use"): the paths of the nodes made without it, and the (node path, field) of references that lead
  // into one of them. Checks of the built scene leave out the problems that follow from these.
  std::vector<std::string> unexpanded;
  std::vector<std::pair<std::string, std::string>> unresolved;
  // The string ids the scene names ("@id"), sorted, each once.
  std::vector<std::string> text_ids;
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
  // False: problems get no line and column (nor their template), and loading skips the bookkeeping
  // that places them: for a packed scene file, all on one line.
  bool source_positions = true;
};

// A JSON syntax error of `file` (`e` from the reader): "invalid JSON: ..." at the line and column the
// reader names, so that editors can jump there.
LoadProblem invalid_json(const std::string& file, const std::exception& e);
// A content JSON file's text parsed with its comments: null when it does not parse (reported with
// invalid_json); a key given twice is a warning ("duplicate <what> ...: the last value counts").
Json parse_content_json(const std::string& file, const std::string& text, std::vector<LoadProblem>& problems,
                        const std::string& what = "key");

// Builds the tree under scene.root() (the scene is not started). On errors the scene may be partial.
LoadResult load_scene(Scene& scene, const LoadOptions& options);

}  // namespace corv
