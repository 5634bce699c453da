#pragma once
// A growable list of integers that keeps the history the platform's untyped list has: its capacity
// (0 until the first entry, then 4, doubling when an addition would overflow, never shrinking) and
// its modification count (one per addition or removal since the list was created). Both are written
// to the save file and carried on after a load, so a saved list continues where it left off.
#include <cstdint>
#include <vector>

namespace corv {

class TrackedIntList {
 public:
  static constexpr int kFirstCapacity = 4;

  // An empty list: capacity 0, modification count 0.
  TrackedIntList() = default;
  // A list as read back from a save file. Throws std::invalid_argument unless
  // 0 <= items.size() <= capacity.
  TrackedIntList(std::vector<int> items, std::int32_t capacity, std::int32_t modification_count);

  void add(int value);
  // Takes out the first entry equal to `value`; returns whether there was one.
  bool remove_first(int value);
  // Position of the first entry equal to `value`, or -1.
  int index_of(int value) const;
  // Checked access; a bad index is a content error.
  int operator[](long long index) const;

  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  std::int32_t capacity() const { return capacity_; }
  std::int32_t modification_count() const { return modification_count_; }
  const std::vector<int>& items() const { return items_; }

  bool operator==(const TrackedIntList&) const = default;

 private:
  void count_modification();

  std::vector<int> items_;
  std::int32_t capacity_ = 0;
  std::int32_t modification_count_ = 0;
};

}  // namespace corv
