#pragma once
// Advertising: the mobile ad controller `EMP_Script` and its state fields.
namespace corv {
struct GameRegistration;
void register_ads(GameRegistration& r);
}  // namespace corv
