#include "platform/services/draw_items.h"

namespace corv {

DrawItem& DrawItems::next() {
  if (count_ == kept_.size()) kept_.emplace_back();
  return kept_[count_++];
}

DrawItem& DrawItems::emplace_back() {
  DrawItem& item = next();
  item.reset();
  return item;
}

DrawItems& DrawItems::operator=(const DrawItems& other) {
  if (this == &other) return *this;
  clear();
  for (const DrawItem& item : other) push_back(item);
  return *this;
}

}  // namespace corv
