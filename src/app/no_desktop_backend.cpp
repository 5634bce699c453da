// Builds without SDL2 have only the headless backend.
#ifndef CORV_HAVE_SDL
#include "backends/backend_factories.h"

namespace corv {

std::unique_ptr<Backend> make_desktop_backend(const BackendOptions&, std::string& error) {
  error = "this build has no desktop backend";
  return nullptr;
}

}  // namespace corv
#endif
