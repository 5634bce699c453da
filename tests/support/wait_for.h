#pragma once
// Waits for something real (another thread, a device, a process): polls `done` until it holds or a
// generous deadline passes. True when it held.
#include <chrono>
#include <thread>

namespace corv::testing {

template <class Done>
bool wait_for(Done done, double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace corv::testing
