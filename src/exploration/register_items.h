#pragma once
// Zoom and inner views, collecting objects, the inventory bar and using an item: their component
// classes, --check checks and driver state fields.
namespace corv {
struct GameRegistration;
void register_items(GameRegistration& r);
}  // namespace corv
