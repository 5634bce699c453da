/*
 * Keeps a vector of integers together with a simulated capacity and a change counter. The capacity
 * is plain bookkeeping, separate from the vector's own. Additions and successful removals both go
 * through count_modification.
 */
#include "core/tracked_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/content/content_error.h"

namespace corv {

TrackedIntList::TrackedIntList(std::vector<int> items, std::int32_t capacity, std::int32_t modification_count)
    : items_(std::move(items)), capacity_(capacity), modification_count_(modification_count) {
  // The negative test must come first: cast to size_t, a negative capacity would become huge and
  // pass the comparison.
  if (capacity_ < 0 || items_.size() > static_cast<std::size_t>(capacity_))
    throw std::invalid_argument("list of " + std::to_string(items_.size()) + " entries cannot have capacity " +
                                std::to_string(capacity_));
}

void TrackedIntList::add(int value) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  if (items_.size() >= static_cast<std::size_t>(kMax)) throw std::length_error("list is full");
  // Grows 0, 4, 8, 16 and so on. Above kMax / 2 doubling would overflow, so the capacity stops at
  // kMax.
  if (items_.size() == static_cast<std::size_t>(capacity_))
    capacity_ = capacity_ == 0 ? kFirstCapacity : (capacity_ > kMax / 2 ? kMax : capacity_ * 2);
  items_.push_back(value);
  count_modification();
}

bool TrackedIntList::remove_first(int value) {
  auto it = std::find(items_.begin(), items_.end(), value);
  // A miss changes nothing, so it is not counted as a modification.
  if (it == items_.end()) return false;
  items_.erase(it);
  count_modification();
  return true;
}

int TrackedIntList::index_of(int value) const {
  auto it = std::find(items_.begin(), items_.end(), value);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TrackedIntList::operator[](long long index) const { return checked_at(items_, index, "list index"); }

void TrackedIntList::count_modification() {
  // The count wraps like the platform's 32-bit counter.
  modification_count_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(modification_count_) + 1u);
}

}  // namespace corv
