#pragma once
// The rooms: title page and menu, background navigation, click controls and doors.
namespace corv {
struct GameRegistration;
void register_rooms(GameRegistration& r);
}  // namespace corv
