#pragma once
// Backdrops of views not yet shown: the sprites of hidden nodes that cover the whole reference canvas
// (room backgrounds), with their world transforms, for a renderer to get ready ahead of their first use.
#include <vector>

#include "platform/services/draw_list.h"

namespace corv {

class Scene;

std::vector<DrawItem> hidden_backdrops(Scene& scene);

}  // namespace corv
