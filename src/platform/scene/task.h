#pragma once
// Background tasks: coroutines owned by a component, resumed on the main loop when what they wait for
// (a delay, a web request) is done.
//
//   Task Popup::fetch() {
//     HttpResult r = co_await WebRequest{url, HttpKind::text};
//     co_await WaitSeconds{1.0};
//   }
//   start_task(fetch());
#include "platform/base/coroutine_compat.h"
#include <cstdint>
#include <string>
#include <utility>

#include "platform/services/http.h"

namespace corv {

class Scene;
class Component;

class Task {
 public:
  struct promise_type {
    Scene* scene = nullptr;
    Component* owner = nullptr;
    std::uint64_t pending_request = 0;  // web request this task waits for, 0 when none
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

// co_await WaitSeconds{s}: resumes after s seconds of game time.
// (Awaitables have constructors: GCC 12 destroys brace-initialised temporary aggregates in
// co_await expressions twice.)
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

// co_await WebRequest{url, kind}: resumes with the request's result.
struct WebRequest {
  explicit WebRequest(std::string u, HttpKind k = HttpKind::text) : url(std::move(u)), kind(k) {}
  std::string url;
  HttpKind kind = HttpKind::text;
  HttpResult result;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  HttpResult await_resume() { return std::move(result); }
};

}  // namespace corv
