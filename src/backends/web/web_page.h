#pragma once
// The page the game runs in: page functions called by name, script lines evaluated in the page, and
// the application services that go through it (addresses open in a new tab of the page).
#include <random>
#include <string>

#include "platform/base/log.h"
#include "platform/services/app_services.h"
#include "platform/services/host_page.h"

namespace corv {

class WebPage : public HostPage {
 public:
  std::string call(const std::string& name) override;
  void eval(const std::string& line) override;
};

class WebApp : public AppServices {
 public:
  WebApp(Log& log, HostPage& page, std::uint32_t seed) : log_(log), page_(page), random_(seed) {}
  PlatformKind platform() const override { return PlatformKind::web; }
  std::string application_id() const override { return "com.corvanth.game"; }
  // Has the page open the address in a new tab (http and https addresses only).
  void open_url(const std::string& url) override;
  void quit() override {}
  bool quit_requested() const override { return false; }
  void vibrate() override {}
  int random_range(int min, int max) override {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(random_);
  }

 private:
  Log& log_;
  HostPage& page_;
  std::mt19937 random_;
};

}  // namespace corv
