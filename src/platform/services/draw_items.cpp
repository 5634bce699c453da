/*
 * Copying refills the target's kept items, so their text strings can reuse existing capacity.
 */
#include "platform/services/draw_items.h"

namespace corv {

void DrawItems::grow() { kept_.emplace_back(); }

DrawItems& DrawItems::operator=(const DrawItems& other) {
  if (this == &other) return *this;
  clear();
  for (const DrawItem& item : other) push_back(item);
  return *this;
}

}  // namespace corv
