#pragma once
// The scene's delayed calls and background tasks, each owned by a component. The scene runs the due
// calls and the ready tasks once a frame, on its own clock, and ends them with their owner.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/task.h"

namespace corv {

class Component;
class Scene;

// How close to "now" a due time counts as reached.
inline constexpr double kTimeEpsilon = 1e-9;

class Scheduler {
 public:
  explicit Scheduler(Scene& scene) : scene_(scene) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  std::size_t task_count() const { return tasks_.size(); }
  // The scene time of the next delayed call or task wait (infinity when none is scheduled).
  double next_due() const;

  // A call of a component's own handler still to come (Component::invoke, invoke_repeating).
  struct HandlerCall {
    const Component* owner;
    std::string handler;
    double delay;     // from now
    double interval;  // < 0: once
  };
  // Those calls, in the order they were scheduled.
  std::vector<HandlerCall> handler_calls() const;

 private:
  // Components and the awaitables reach the scheduler through Component::invoke*, start_task and
  // co_await; the scene runs the frame's phases.
  friend class Component;
  friend class Scene;
  friend struct WaitSeconds;
  friend struct WebRequest;

  // Delayed calls. A negative interval runs the call once.
  void schedule(Component& owner, std::string key, std::function<void()> fn, double delay, double interval,
                bool handler = false);
  void cancel(const Component& owner, std::string_view key);  // empty key: all of the owner's
  bool scheduled(const Component& owner, std::string_view key) const;

  // Background tasks.
  void start_task(Component& owner, Task task);
  void stop_tasks(const Component& owner);
  void resume_after(Task::Handle h, double seconds);
  void resume_now(Task::Handle h);
  // Ends every task unfinished, cancelling their web requests.
  void clear();

  struct TimerEntry {
    Component* owner;
    std::string key;
    std::function<void()> fn;
    double due;
    double interval;  // < 0: once
    std::uint64_t seq;
    bool handler = false;  // a call of the owner's handler `key`
    bool cancelled = false;
  };
  struct TaskEntry {
    Component* owner;
    Task::Handle handle;
  };
  struct TaskWait {
    Task::Handle handle;
    double due;
    std::uint64_t serial;  // tells a wait apart from a later one whose task reuses the same memory
  };

  // The frame's phases, run by the scene.
  void run_timers();
  void run_tasks();
  void finish_task_if_done(Task::Handle h);
  void drop_task(Task::Handle h);

  Scene& scene_;
  std::vector<TimerEntry> timers_;
  std::uint64_t timer_seq_ = 0;
  std::vector<TaskEntry> tasks_;
  std::vector<TaskWait> task_waits_;
  std::uint64_t wait_serial_ = 0;
  std::vector<std::pair<Task::Handle, bool>> running_tasks_;  // being resumed, innermost last; true: stopped
};

}  // namespace corv
