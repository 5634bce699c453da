/*
 * Reduces a draw list to one 64-bit number by feeding its values, one after another, into a
 * running hash. Each step mixes in the hash so far, so the order of items and of fields counts.
 */
#include "platform/services/draw_list.h"

#include <cstring>

namespace corv {

namespace {

class Fingerprint {
 public:
  void add(std::uint64_t v) {
    h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdull;
  }
  // Hashes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal but hash
  // differently.
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(std::uint64_t{bits});
  }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(const Rect& r) {
    add(r.x);
    add(r.y);
    add(r.w);
    add(r.h);
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  // The length goes in first because the tail is padded with zeros: without it "a" and "a\0" would
  // hash alike. Ten bytes give one full word and a two-byte tail.
  void add(const std::string& s) {
    add(std::uint64_t{s.size()});
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      add(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    add(tail);
  }
  std::uint64_t value() const { return h_ ^ (h_ >> 29); }

 private:
  std::uint64_t h_ = 0x84222325cbf29ce4ull;
};

}  // namespace

std::uint64_t draw_list_fingerprint(const DrawList& list) {
  Fingerprint f;
  f.add(list.clear_color);
  f.add(list.reference_size.x);
  f.add(list.reference_size.y);
  f.add(std::uint64_t{list.items.size()});
  for (const DrawItem& item : list.items) {
    // Packed into separate bits: kind 0-7, flips 8 and 9, align from 16, clip presence at 24. That
    // last bit marks whether a clip rectangle follows.
    f.add(std::uint64_t{static_cast<std::uint8_t>(item.kind)} | std::uint64_t{item.flip_x} << 8 |
          std::uint64_t{item.flip_y} << 9 | std::uint64_t{static_cast<std::uint8_t>(item.align)} << 16 |
          std::uint64_t{item.clip.has_value()} << 24);
    const Affine2& t = item.transform;
    for (const float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) f.add(v);
    f.add(item.local);
    f.add(item.color);
    f.add(item.image.key());
    f.add(item.source);
    f.add(item.font.key());
    f.add(item.font_size);
    f.add(item.text);
    if (item.clip) f.add(*item.clip);
  }
  return f.value();
}

}  // namespace corv
