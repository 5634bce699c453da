#pragma once
// Templates and repetition of scene files, expanded to plain node objects before the tree is built.
#include <functional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace corv {

class Expander {
 public:
  // Reports a problem at (node path, field, message).
  using Report = std::function<void(const std::string&, const std::string&, const std::string&)>;
  Expander(Json templates, Report report) : templates_(std::move(templates)), report_(std::move(report)) {}

  // A node object with its "use" resolved.
  Json resolve(const Json& node, const std::string& path);
  // A "children" list with repetitions expanded and every entry resolved.
  std::vector<Json> children(const Json& list, const std::string& parent_path);

 private:
  Json templates_;
  Report report_;
};

}  // namespace corv
