#pragma once
// Registers the engine's drawables and widgets: Sprite, Text, Image, Mask, Button, ScrollView,
// ScrollBar, CanvasScaler, Animation, Particles.
namespace corv {
class ComponentRegistry;
void register_widget_components(ComponentRegistry& registry);
}  // namespace corv
