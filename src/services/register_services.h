#pragma once
namespace corv {

struct GameRegistration;

// The device services: the Android completion page, the dialog test panel, the screen capture and
// the extras.
void register_services(GameRegistration& r);

}  // namespace corv
