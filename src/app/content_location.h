#pragma once
// Where the built-in content lives.
#include <string>

namespace corv {

// The first folder with a scene file among: "scene" next to the executable, the installed share
// folder (<prefix>/share/corvanth/scene), and the source tree's content. Empty when none has one.
std::string builtin_content_dir();

}  // namespace corv
