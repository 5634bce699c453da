#pragma once
// A frame's draw items. The items outlive clear(): the next frame writes into the same items, so a
// frame neither destroys its items one by one nor frees and allocates their text strings (a text
// is assigned into the kept string's capacity).
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/services/draw_item.h"

namespace corv {

class DrawItems {
 public:
  DrawItems() = default;
  DrawItems(const DrawItems& other) { *this = other; }
  DrawItems(DrawItems&&) noexcept = default;
  DrawItems& operator=(const DrawItems& other);
  DrawItems& operator=(DrawItems&&) noexcept = default;

  // A new item at the end with every member at its default value (inline: every drawn item of every
  // frame comes through here).
  DrawItem& emplace_back() {
    DrawItem& item = next();
    item.reset();
    return item;
  }
  void push_back(const DrawItem& item) { next() = item; }
  void push_back(DrawItem&& item) { next() = std::move(item); }
  void pop_back() { --count_; }
  // Empties the list; its items are kept for the next frame to write into.
  void clear() { count_ = 0; }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  DrawItem& operator[](std::size_t i) { return kept_[i]; }
  const DrawItem& operator[](std::size_t i) const { return kept_[i]; }
  DrawItem& back() { return kept_[count_ - 1]; }
  const DrawItem& back() const { return kept_[count_ - 1]; }
  DrawItem* data() { return kept_.data(); }
  const DrawItem* data() const { return kept_.data(); }
  DrawItem* begin() { return kept_.data(); }
  DrawItem* end() { return kept_.data() + count_; }
  const DrawItem* begin() const { return kept_.data(); }
  const DrawItem* end() const { return kept_.data() + count_; }

 private:
  // The next item, as it was last written (its text keeps its capacity).
  DrawItem& next() {
    if (count_ == kept_.size()) grow();
    return kept_[count_++];
  }
  void grow();

  std::vector<DrawItem> kept_;  // the first count_ are the list; the rest wait to be written again
  std::size_t count_ = 0;
};

}  // namespace corv
