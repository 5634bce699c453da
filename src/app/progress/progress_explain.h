#pragma once
// Why an action of the progress model never happens in any play: the first of its needs that no
// play meets, in words (its room never reached, a node nothing shows, a fact nothing sets, ...).
#include <string>

#include "app/progress/progress_search.h"

namespace corv {

class ProgressExplainer {
 public:
  ProgressExplainer(const ProgressSearch& search, const ProgressResult& result) : s_(search), r_(result) {}

  std::string why_never(int action) const;
  // Why the node is never reachable, or "" when some play reaches it.
  std::string why_unreachable(const Node* place) const;
  std::string why_never_true(int fact) const;
  // The actions that set `fact`.
  std::vector<int> setters(int fact) const;
  // The view opens in some play (its opening, or something done inside it).
  bool view_ever_open(int view) const;

 private:
  const ProgressModel& m() const { return s_.model(); }
  const ProgressSearch& s_;
  const ProgressResult& r_;
};

}  // namespace corv
