/*
 * Stands in for the platform's application services by storing what it is asked to do in plain
 * members that a caller can read back; quit() only sets a flag.
 */
#pragma once
// Application services without a device: records opened addresses and vibrations.
#include <random>
#include <string>
#include <vector>

#include "platform/services/app_services.h"

namespace corv {

class HeadlessApp : public AppServices {
 public:
  explicit HeadlessApp(PlatformKind kind = PlatformKind::desktop, std::uint32_t seed = 0,
                       std::string app_id = "com.corvanth.game")
      : kind_(kind), app_id_(std::move(app_id)), random_(seed) {}
  PlatformKind platform() const override { return kind_; }
  std::string application_id() const override { return app_id_; }
  void open_url(const std::string& url) override { opened.push_back(url); }
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  void vibrate() override { ++vibrations; }
  // max is excluded, so (0, 3) gives 0, 1 or 2. An empty or reversed range returns min without
  // drawing, which leaves the seeded sequence unmoved.
  int random_range(int min, int max) override {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(random_);
  }

  std::vector<std::string> opened;
  int vibrations = 0;

 private:
  PlatformKind kind_;
  std::string app_id_;
  std::mt19937 random_;
  bool quit_ = false;
};

}  // namespace corv
