#pragma once
// Arguments of handlers bound by name (scene buttons, delayed calls).
#include <string>
#include <variant>

namespace corv {

class Node;

using HandlerArg = std::variant<std::monostate, int, float, bool, std::string, Node*>;

}  // namespace corv
