#pragma once
// `corvanth --solve --content DIR`: prints a walkthrough script of the content's game on `out`.
#include <iosfwd>
#include <string>

namespace corv {

class ComponentRegistry;

// 0 with the whole script written; 1 when the content does not load or no walkthrough could be
// written to the end (the script so far is still written, the reason goes to `err`).
int solve_content_folder(const std::string& content_dir, const ComponentRegistry& registry, std::ostream& out,
                         std::ostream& err);

}  // namespace corv
