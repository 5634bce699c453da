#pragma once
// Decodes image bytes (PNG, and whatever else SDL_image reads) to RGBA pixels. Safe on any thread.
#include <string>

#include "platform/services/http.h"

namespace corv {

bool decode_image_sdl(const std::string& bytes, Image& out, std::string& error);

}  // namespace corv
