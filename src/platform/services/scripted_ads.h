#pragma once
// What the script driver needs of a backend's stand-in ads: the `ads ...` commands and state fields.
#include <string>
#include <vector>

namespace corv {

class StateFields;

class ScriptedAds {
 public:
  virtual ~ScriptedAds() = default;
  // Runs one command given by its words after "ads"; false with `problem` when it cannot.
  virtual bool command(const std::vector<std::string>& words, std::string& problem) = 0;
  // Adds the fields that say what was requested and shown.
  virtual void add_state_fields(StateFields& fields) const = 0;
};

}  // namespace corv
