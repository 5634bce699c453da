#pragma once
// Room exploration: navigation, click controls, doors, title and menu, zoom views, collecting, the
// inventory bar and using an item.
namespace corv {
struct GameRegistration;
void register_exploration(GameRegistration& r);
}  // namespace corv
