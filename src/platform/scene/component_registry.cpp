/*
 * Explains in words why a bound argument doesn't fit a handler, so that a mismatch can be reported
 * before the call is made. The accepted conversions follow those of handler_arg_as, which does the
 * real conversion at the call, so a change to one needs the same change in the other.
 */
#include "platform/scene/component_registry.h"

namespace corv {

const char* handler_param_name(HandlerParam p) {
  switch (p) {
    case HandlerParam::none: return "no argument";
    case HandlerParam::integer: return "an int";
    case HandlerParam::number: return "a float";
    case HandlerParam::boolean: return "a bool";
    case HandlerParam::text: return "a text";
    case HandlerParam::node: return "an object";
  }
  return "?";
}

std::string handler_arg_problem(HandlerParam p, const HandlerArg& arg) {
  const bool is_int = std::holds_alternative<int>(arg), is_float = std::holds_alternative<float>(arg);
  const bool is_bool = std::holds_alternative<bool>(arg), is_text = std::holds_alternative<std::string>(arg);
  // Tested from left to right, with "an object" for whatever remains. An empty argument would also
  // end there, but both uses of the word rule that case out first.
  const char* given = is_int ? "an int" : is_float ? "a float" : is_bool ? "a bool" : is_text ? "a text" : "an object";
  if (p == HandlerParam::none)
    return std::holds_alternative<std::monostate>(arg) ? std::string() : std::string("not taken: it takes none, given ") + given;
  if (std::holds_alternative<std::monostate>(arg)) return std::string("missing (it takes ") + handler_param_name(p) + ")";
  const auto wrong = [&](const char* what) {
    return std::string("wrong type: it takes ") + handler_param_name(p) + ", given " + what;
  };
  switch (p) {
    case HandlerParam::integer:
      // A float is accepted for an int because the call truncates it: 2.7 arrives as 2.
      if (is_int || is_float) return {};
      if (is_text) {
        try {
          // Parsed only to see whether it throws; the value is dropped. handler_arg_as uses the
          // same parser, so both agree on what a whole number is.
          parse_int(std::get<std::string>(arg), "handler argument");
          return {};
        } catch (const content_error&) {
          return wrong("a text that is not a whole number");
        }
      }
      return wrong(given);
    case HandlerParam::number: return is_float || is_int ? std::string() : wrong(given);
    case HandlerParam::boolean: return is_bool || is_int ? std::string() : wrong(given);
    // An int is turned into text at the call, but a float or a bool is not and is refused here.
    case HandlerParam::text: return is_text || is_int ? std::string() : wrong(given);
    case HandlerParam::node:
      // The right type isn't enough: a null node pointer is reported as missing.
      if (const auto* n = std::get_if<Node*>(&arg)) return *n ? std::string() : "missing (the object is not set)";
      return wrong(given);
    case HandlerParam::none: break;
  }
  return {};
}

}  // namespace corv
