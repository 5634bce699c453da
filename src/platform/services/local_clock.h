#pragma once
// The device's local date and time, as seconds since 1970-01-01 00:00 (fractions allowed).
#include <chrono>

namespace corv {

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual double now() const = 0;
};

class SystemLocalClock : public LocalClock {
 public:
  double now() const override {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
};

// A clock that stands still until it is moved (tests, scripted runs).
class SettableLocalClock : public LocalClock {
 public:
  static constexpr double kStart = 1767225600;  // 2026-01-01 00:00 UTC
  double now() const override { return now_; }
  void set(double seconds) { now_ = seconds; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_ = kStart;
};

}  // namespace corv
