/*
 * Hands each co_await to the scheduler: a delay becomes a timed wait, a web request resumes the
 * task from its callback.
 */
#include "platform/scene/task.h"

#include "platform/scene/scene.h"

namespace corv {

// Rethrows out of resume(); the coroutine then counts as done, so its frame can be destroyed.
void Task::promise_type::unhandled_exception() { throw; }

void WaitSeconds::await_suspend(Task::Handle h) { h.promise().scene->scheduler().resume_after(h, seconds); }

void WebRequest::await_suspend(Task::Handle h) {
  Scene* scene = h.promise().scene;
  Http* http = scene->services().http;
  if (!http) {
    result.error = "no web access";
    scene->scheduler().resume_after(h, 0);
    return;
  }
  h.promise().pending_request = http->get(url, kind, [this, h, scene](const HttpResult& r) {
    result = r;
    // Cleared first, since the resumed task may start another request or end.
    h.promise().pending_request = 0;
    scene->scheduler().resume_now(h);
  });
}

}  // namespace corv
