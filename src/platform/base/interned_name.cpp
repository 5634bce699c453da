#include "platform/base/interned_name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace corv {

namespace {

// The process's names. Entries are never removed, so their addresses stay valid.
struct NamePool {
  std::mutex mutex;
  std::deque<std::string> texts;
  std::unordered_map<std::string_view, const std::string*> index;  // views of `texts`
};

NamePool& pool() {
  static NamePool* p = new NamePool();  // never destroyed: names outlive every static user
  return *p;
}

}  // namespace

const std::string& InternedName::empty_text() {
  static const std::string* empty = new std::string();
  return *empty;
}

InternedName::InternedName(std::string_view text) {
  if (text.empty()) return;
  NamePool& p = pool();
  std::lock_guard lock(p.mutex);
  if (auto it = p.index.find(text); it != p.index.end()) {
    text_ = it->second;
    return;
  }
  const std::string& stored = p.texts.emplace_back(text);
  p.index.emplace(stored, &stored);
  text_ = &stored;
}

}  // namespace corv
