/*
 * Forwards each web request to the client chosen by address prefix, and maps the router's own id
 * to that client and its inner id. An entry goes on answer or cancel, whichever comes first, and
 * the callback runs only if the answer removed it.
 */
#include "backends/headless/routed_http.h"

#include <algorithm>

namespace corv {

RoutedHttp::~RoutedHttp() {
  for (const auto& [id, o] : outstanding_) o.target->cancel(o.inner_id);
}

void RoutedHttp::route(std::string prefix, Http& target) {
  for (auto& r : routes_)
    if (r.prefix == prefix) {
      r.target = &target;
      return;
    }
  routes_.push_back({std::move(prefix), &target});
}

Http& RoutedHttp::target_for(const std::string& url) {
  const Route* best = nullptr;
  // With routes "a/" and "a/b/", the address "a/b/c" matches both, and the longer prefix is taken
  // whatever their order in the list.
  for (const auto& r : routes_)
    if (url.starts_with(r.prefix) && (!best || r.prefix.size() > best->prefix.size())) best = &r;
  return best ? *best->target : fallback_;
}

std::vector<Http*> RoutedHttp::targets() {
  std::vector<Http*> out{&fallback_};
  for (const auto& r : routes_)
    if (std::find(out.begin(), out.end(), r.target) == out.end()) out.push_back(r.target);
  return out;
}

std::uint64_t RoutedHttp::get(const std::string& url, HttpKind kind, HttpCallback done) {
  Http& target = target_for(url);
  const std::uint64_t id = next_id_++;
  // Registered before the inner get so that a client answering at once still finds the entry.
  outstanding_[id] = {&target, 0};
  const std::uint64_t inner = target.get(url, kind, [this, id, done = std::move(done)](const HttpResult& r) {
    if (outstanding_.erase(id) == 0) return;  // cancelled
    if (done) done(r);
  });
  if (auto it = outstanding_.find(id); it != outstanding_.end()) it->second.inner_id = inner;
  return id;
}

void RoutedHttp::cancel(std::uint64_t id) {
  auto it = outstanding_.find(id);
  if (it == outstanding_.end()) return;
  // Copied because the erase ends the entry. Erasing first also means an answer raised during the
  // inner cancel is dropped by the check in get.
  Outstanding o = it->second;
  outstanding_.erase(it);
  o.target->cancel(o.inner_id);
}

void RoutedHttp::poll() {
  for (Http* t : targets()) t->poll();
}

std::size_t RoutedHttp::pending() const { return outstanding_.size(); }

}  // namespace corv
