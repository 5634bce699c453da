#pragma once
namespace corv {

struct GameRegistration;

// The promotion classes, the popup's and completion page's checks and the popup's state fields.
void register_promo(GameRegistration& r);

}  // namespace corv
