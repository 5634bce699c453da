#pragma once
// A plain class without members.
namespace corv {

class EmptyClass {};

}  // namespace corv
