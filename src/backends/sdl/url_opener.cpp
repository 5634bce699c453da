/*
 * Checks an address, starts the opener program on it and keeps the child's pid. open() does not
 * wait for the child; finished ones are collected by reap(), which runs on each open(), on each
 * round of wait() and at destruction.
 */
#include "backends/sdl/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace corv {

UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::allowed(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https" && scheme != "file") return false;
  if (url.compare(colon, 3, "://") != 0) return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool UrlOpener::open(const std::string& url) {
  reap();
  if (!allowed(url)) {
    log_.error("refused to open \"" + url + "\": only http, https and file addresses are opened");
    return false;
  }
  // argv needs writable char pointers, so both strings are copied.
  std::string program = command_, argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    log_.error("could not start \"" + command_ + "\" to open \"" + url + "\": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running and keeps the pid; ECHILD means there is no such child
    // left to wait for.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool UrlOpener::wait(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    reap();
    if (children_.empty()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace corv
