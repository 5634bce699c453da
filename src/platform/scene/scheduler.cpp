/*
 * Runs two kinds of deferred work against the scene's clock: delayed calls in timers_ and
 * coroutines in tasks_. A coroutine sleeping on a delay also has an entry in task_waits_, which
 * run_tasks removes before resuming it. Callbacks and coroutines may re-enter the scheduler, so
 * the loops that run them work from indices or serials gathered beforehand.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/services/http.h"

namespace corv {

// Reaches the HTTP service through scene_, so the scene's services must outlive the scheduler.
Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  Http* http = scene_.services().http;
  for (auto& t : tasks_) {
    if (t.handle.promise().pending_request && http) http->cancel(t.handle.promise().pending_request);
    t.handle.destroy();
  }
  tasks_.clear();
}

// ---- delayed calls -----------------------------------------------------------------------------

void Scheduler::schedule(Component& owner, std::string key, std::function<void()> fn, double delay, double interval,
                         bool handler) {
  if (owner.destroyed()) return;  // its calls were dropped with it
  // The due time is absolute: at scene time 10, a delay of 2 gives 12 and a delay of -1 gives 10.
  timers_.push_back(
      {&owner, std::move(key), std::move(fn), scene_.time() + std::max(0.0, delay), interval, timer_seq_++, handler});
}

std::vector<Scheduler::HandlerCall> Scheduler::handler_calls() const {
  std::vector<HandlerCall> out;
  for (const auto& t : timers_)
    if (t.handler && !t.cancelled)
      out.push_back({t.owner, t.key, std::max(0.0, t.due - scene_.time()), t.interval});
  return out;
}

void Scheduler::cancel(const Component& owner, std::string_view key) {
  // Entries are only marked here, because run_timers may be holding indices into timers_ while a
  // callback cancels.
  for (auto& t : timers_)
    if (t.owner == &owner && (key.empty() || t.key == key)) t.cancelled = true;
}

bool Scheduler::scheduled(const Component& owner, std::string_view key) const {
  for (const auto& t : timers_)
    if (!t.cancelled && t.owner == &owner && (key.empty() || t.key == key)) return true;
  return false;
}

double Scheduler::next_due() const {
  double due = std::numeric_limits<double>::infinity();
  for (const TimerEntry& t : timers_)
    if (!t.cancelled) due = std::min(due, t.due);
  for (const TaskWait& w : task_waits_) due = std::min(due, w.due);
  return due;
}

void Scheduler::run_timers() {
  if (timers_.empty()) return;
  const double now = scene_.time();
  // Gathered before any callback runs, so a call scheduled by a callback waits for a later pass,
  // even with zero delay.
  std::vector<std::size_t> due;
  const std::uint64_t limit = timer_seq_;
  for (std::size_t i = 0; i < timers_.size(); ++i)
    if (!timers_[i].cancelled && timers_[i].seq < limit && timers_[i].due <= now + kTimeEpsilon) due.push_back(i);
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    return timers_[a].due != timers_[b].due ? timers_[a].due < timers_[b].due : timers_[a].seq < timers_[b].seq;
  });
  for (std::size_t i : due) {
    // An earlier callback in this pass may have cancelled it.
    if (timers_[i].cancelled) continue;
    Component* owner = timers_[i].owner;
    std::function<void()> fn;
    if (timers_[i].interval < 0) {
      // Marked before it runs, so scheduled() no longer counts it and its callback can schedule
      // the same key afresh.
      timers_[i].cancelled = true;
      fn = std::move(timers_[i].fn);
    } else {
      // Copied, since the callback may grow timers_ and relocate the entry while it runs.
      fn = timers_[i].fn;
      // Keeps the cadence: due 5, interval 0.5, now 5.02 gives 5.5. When far behind, missed
      // repeats collapse into one: interval 0.1 at now 6 gives just past 6, beyond the tolerance.
      timers_[i].due = std::max(timers_[i].due + timers_[i].interval, now + kTimeEpsilon * 2);
    }
    scene_.guarded(owner, "delayed call", fn);
  }
  std::erase_if(timers_, [](const TimerEntry& t) { return t.cancelled; });
}

// ---- tasks -------------------------------------------------------------------------------------

void Scheduler::start_task(Component& owner, Task task) {
  if (owner.destroyed()) return;  // the task is dropped unrun
  Task::Handle h = task.release();
  if (!h) return;
  h.promise().scene = &scene_;
  h.promise().owner = &owner;
  // Registered before the first resumption, so stop_tasks can find the task from inside its own
  // body.
  tasks_.push_back({&owner, h});
  resume_now(h);
}

void Scheduler::resume_after(Task::Handle h, double seconds) {
  task_waits_.push_back({h, scene_.time() + std::max(0.0, seconds), wait_serial_++});
}

void Scheduler::resume_now(Task::Handle h) {
  // A task stopped while it runs (by itself, or by a task it resumed) is dropped once it suspends.
  running_tasks_.push_back({h, false});
  scene_.guarded(h.promise().owner, "task", [&] { h.resume(); });
  // Nested resumptions have popped their own entries by now, so the last one is this task's again.
  const bool stopped = running_tasks_.back().second;
  running_tasks_.pop_back();
  if (stopped)
    drop_task(h);
  else
    finish_task_if_done(h);
}

void Scheduler::drop_task(Task::Handle h) {
  // A wait left behind would make run_tasks resume a destroyed coroutine.
  std::erase_if(task_waits_, [h](const TaskWait& w) { return w.handle == h; });
  Http* http = scene_.services().http;
  if (h.promise().pending_request && http) http->cancel(h.promise().pending_request);
  h.destroy();
}

void Scheduler::finish_task_if_done(Task::Handle h) {
  // A task suspended midway stays in tasks_; a finished one keeps its frame until destroyed here.
  if (!h.done()) return;
  std::erase_if(tasks_, [h](const TaskEntry& t) { return t.handle == h; });
  h.destroy();
}

void Scheduler::stop_tasks(const Component& owner) {
  std::vector<Task::Handle> stopping;
  for (const auto& t : tasks_)
    if (t.owner == &owner) stopping.push_back(t.handle);
  if (stopping.empty()) return;
  std::erase_if(tasks_, [&](const TaskEntry& t) { return t.owner == &owner; });
  for (Task::Handle h : stopping) {
    auto running =
        std::find_if(running_tasks_.begin(), running_tasks_.end(), [h](const auto& r) { return r.first == h; });
    if (running != running_tasks_.end())
      running->second = true;
    else
      drop_task(h);
  }
}

void Scheduler::run_tasks() {
  if (task_waits_.empty()) return;
  const double now = scene_.time();
  std::vector<std::uint64_t> ready;
  for (const TaskWait& w : task_waits_)
    if (w.due <= now + kTimeEpsilon) ready.push_back(w.serial);
  for (std::uint64_t serial : ready) {
    // A wait is gone when its task was stopped by an earlier resumption in this loop.
    auto it = std::find_if(task_waits_.begin(), task_waits_.end(),
                           [serial](const TaskWait& w) { return w.serial == serial; });
    if (it == task_waits_.end()) continue;
    const Task::Handle h = it->handle;
    // Erased first, because the resumed task may add its next wait and invalidate the iterator.
    task_waits_.erase(it);
    resume_now(h);
  }
}

}  // namespace corv
