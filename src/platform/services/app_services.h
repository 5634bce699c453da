#pragma once
// Application services of the host platform.
#include <string>
#include <string_view>
#include <vector>

namespace corv {

enum class PlatformKind { desktop, web, android };

const char* platform_name(PlatformKind kind);
bool parse_platform(std::string_view text, PlatformKind& out);

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual PlatformKind platform() const = 0;
  virtual std::string application_id() const = 0;
  virtual void open_url(const std::string& url) = 0;
  virtual void quit() = 0;
  virtual bool quit_requested() const = 0;
  virtual void vibrate() = 0;
  // Uniform integer in [min, max); returns min when max <= min.
  virtual int random_range(int min, int max) = 0;
};

}  // namespace corv
