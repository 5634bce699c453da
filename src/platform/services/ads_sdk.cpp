/*
 * Gives an app state's text; anything but background reads "Foreground".
 */
#include "platform/services/ads_sdk.h"

namespace corv {

const char* app_state_name(AppState state) { return state == AppState::background ? "Background" : "Foreground"; }

}  // namespace corv
