#pragma once
// Opens addresses with the desktop's opener program (xdg-open unless told otherwise). The address is
// passed as one argument of posix_spawnp, never through a shell; only http, https and file addresses
// are opened.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/log.h"

namespace corv {

class UrlOpener {
 public:
  explicit UrlOpener(Log& log, std::string command = "xdg-open") : log_(log), command_(std::move(command)) {}
  ~UrlOpener();  // reaps children that have already finished
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  static bool allowed(const std::string& url);
  // Starts the opener; false (logged) when the address is refused or the program cannot start.
  bool open(const std::string& url);
  // The opener program for later addresses.
  void set_command(std::string command) { command_ = std::move(command); }
  const std::string& command() const { return command_; }
  // Waits up to `seconds` for every started opener to end; true when none is left.
  bool wait(double seconds);

 private:
  void reap();
  Log& log_;
  std::string command_;
  std::vector<pid_t> children_;
};

}  // namespace corv
