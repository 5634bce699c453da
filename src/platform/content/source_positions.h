#pragma once
// Where things stand in a scene file: the line and column of every object member's key and every
// array element, by JSON pointer, and the table that takes a problem's node path and field back to them.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/json.h"

namespace corv {

struct LoadProblem;

struct SourcePos {
  int line = 0;    // from 1; 0: unknown
  int column = 0;  // from 1, in characters
};

// A JSON pointer's reference token for `key` ("a/b" -> "a~1b").
std::string pointer_token(std::string_view key);

class SourcePositions {
 public:
  // Scans a text as the scene reader reads it (JSON with comments). Members are found at their key,
  // elements at their first character; the document itself at "". A text the reader refuses is
  // scanned up to its fault.
  static SourcePositions scan(std::string_view text);
  const SourcePos* find(const std::string& pointer) const;

 private:
  // Places form a tree, each under its parent by one reference token, so that memory stays linear
  // in the text however long the pointers grow.
  static constexpr std::size_t kDocument = 0;
  static std::string child_key(std::size_t parent, std::string_view token);
  // The place of `token` under `parent`, now at `at`.
  std::size_t add(std::size_t parent, std::string_view token, SourcePos at);

  std::vector<SourcePos> at_;                              // by place
  std::unordered_map<std::string, std::size_t> children_;  // child_key -> place
  friend class PositionScanner;
};

// Key of a node or component object of a scene file listing the pointers of the objects it was made
// of, in the order their keys were applied (template first, instance last). It follows the object
// through template expansion and repetition.
inline constexpr const char* kSourceKey = "\x01" "from";

// Stamps every node and component object of a parsed scene file with kSourceKey.
void stamp_scene_sources(Json& doc);

class SourceMap {
 public:
  // The file's text is scanned for positions when a position is first asked for: a file that loads
  // without problems is never scanned.
  explicit SourceMap(std::string text) : text_(std::move(text)) {}

  // The position of `key` of a stamped object (the last pointer that has it), else of the object.
  SourcePos locate(const Json& object, std::string_view key, std::string* pointer = nullptr) const;
  // The pointer of that key or object, "" when unknown.
  const SourcePos* at_pointer(const std::string& pointer) const { return positions().find(pointer); }

  // The objects a built node was made of: its own entry and its components' entries.
  void add_node(const std::string& path, const Json& node);
  void add_component(const std::string& path, const std::string& type, const Json& entry);

  // Sets the problem's position from its node path and field ("Type.key[...]", "key", "") when it has none.
  void locate(LoadProblem& problem) const;

 private:
  struct NodeSource {
    Json node;  // the kSourceKey lists only
    std::vector<std::pair<std::string, Json>> components;
  };
  // `key` of the stamped object, then as far down `path` (the field's "[i]" and ".name" parts after
  // the key: "[0].tracks[1].path") as the file has places.
  void set(LoadProblem& problem, const Json& stamps, std::string_view key, std::string_view path) const;
  const SourcePositions& positions() const;

  std::string text_;
  mutable std::optional<SourcePositions> positions_;
  std::map<std::string, NodeSource, std::less<>> nodes_;
};

// The template a pointer lies in ("/templates/Cell/..." -> "Cell"), "" outside the templates.
std::string template_of_pointer(std::string_view pointer);

// Merges problems that come from the same place of the file (a template's key seen in each of its
// instances, a repetition's key in each item) into one, counting the instances.
void merge_repeated_problems(std::vector<LoadProblem>& problems);

}  // namespace corv
