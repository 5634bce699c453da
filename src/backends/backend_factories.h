#pragma once
// The backends the executable chooses from. The desktop one is built by backends/sdl/, or, in a build
// without SDL2, by app/ as a factory that says so.
#include <memory>
#include <string>

#include "platform/services/backend.h"

namespace corv {

// nullptr (with `error`) when no temporary data folder can be made.
std::unique_ptr<Backend> make_headless_backend(const BackendOptions& options, std::string& error);
// nullptr (with `error`) when this build has no desktop backend or no display can be opened.
std::unique_ptr<Backend> make_desktop_backend(const BackendOptions& options, std::string& error);

}  // namespace corv
