/*
 * Keeps the platform kind, application id, quit flag and random generator of the desktop build,
 * and hands addresses to the URL opener. Quitting only sets a flag, which the main loop has to
 * poll.
 */
#pragma once
// Application services of the desktop build: opening addresses, quitting, random numbers.
#include <random>
#include <string>

#include "backends/sdl/url_opener.h"
#include "platform/base/log.h"
#include "platform/services/app_services.h"

namespace corv {

class DesktopApp : public AppServices {
 public:
  DesktopApp(Log& log, PlatformKind kind, std::uint32_t seed, std::string opener = "xdg-open",
             std::string app_id = "com.corvanth.game")
      : kind_(kind), app_id_(std::move(app_id)), opener_(log, std::move(opener)), random_(seed) {}
  PlatformKind platform() const override { return kind_; }
  std::string application_id() const override { return app_id_; }
  void open_url(const std::string& url) override { opener_.open(url); }
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  void vibrate() override {}
  int random_range(int min, int max) override {
    // The upper bound is exclusive: (1, 7) gives 1 to 6. An empty or reversed range returns min
    // without advancing the generator.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(random_);
  }
  UrlOpener& opener() { return opener_; }

 private:
  PlatformKind kind_;
  std::string app_id_;
  UrlOpener opener_;
  std::mt19937 random_;
  bool quit_ = false;
};

}  // namespace corv
