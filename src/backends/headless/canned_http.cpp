/*
 * Queues each request with its callback, and poll() answers the queue from the route table as it
 * stands then, not as it was at get().
 */
#include "backends/headless/canned_http.h"

#include <algorithm>

namespace corv {

std::uint64_t CannedHttp::get(const std::string& url, HttpKind, HttpCallback done) {
  requested_.push_back(url);
  queue_.push_back({next_id_, url, std::move(done)});
  return next_id_++;
}

void CannedHttp::cancel(std::uint64_t id) {
  std::erase_if(queue_, [id](const Pending& p) { return p.id == id; });
  // Reaches a request poll() has already moved to its batch, which the erase above cannot find.
  cancelled_in_poll_.push_back(id);
}

void CannedHttp::poll() {
  std::vector<Pending> batch;
  batch.swap(queue_);
  cancelled_in_poll_.clear();
  for (auto& p : batch) {
    if (std::find(cancelled_in_poll_.begin(), cancelled_in_poll_.end(), p.id) != cancelled_in_poll_.end()) continue;
    auto it = routes_.find(p.url);
    HttpResult r;
    if (it != routes_.end()) {
      r = it->second;
    } else {
      r.error = "could not resolve host";
    }
    if (p.done) p.done(r);
  }
  cancelled_in_poll_.clear();
}

}  // namespace corv
