#pragma once
// `corvanth --check`: loads the content folder's scene and prints every problem.
#include <iosfwd>
#include <string>

namespace corv {

class ComponentRegistry;

// Prints each problem as "file: node path: field: message" (warnings marked) on `out`;
// returns 0 when the content loads without errors, 1 otherwise.
int check_content_folder(const std::string& content_dir, const ComponentRegistry& registry, std::ostream& out);

}  // namespace corv
