#pragma once
// A component without behaviour (kept so that scenes naming it load).
#include "platform/scene/component.h"

namespace corv {

class try_script : public Component {};

}  // namespace corv
