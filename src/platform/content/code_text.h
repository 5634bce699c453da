#pragma once
// A text the code shows: its string id in the content's tables, and the English shown when no table
// has it.
namespace corv {

struct CodeText {
  const char* id;
  const char* english;
};

}  // namespace corv
