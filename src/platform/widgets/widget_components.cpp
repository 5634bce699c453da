/*
 * Tells the registry which component types exist, under which names, and which members are fields
 * or callable handlers. Each block adds one type and then chains its fields and handlers onto the
 * returned object. The strings are the names the registry knows, and some differ from the class:
 * SpriteRenderer is "Sprite", Animator is "Animation" and ParticleEffect is "Particles". Renaming
 * a C++ member is harmless here, while changing a string changes the registered name.
 */
#include "platform/widgets/widget_components.h"

#include "platform/anim/animation_clip_traits.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/scene/component_registry.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_binding_traits.h"
#include "platform/widgets/canvas_scaler_component.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/sprite_mask.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"

namespace corv {

void register_widget_components(ComponentRegistry& registry) {
  auto sprite = registry.add<SpriteRenderer>("Sprite");
  sprite.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("size", &SpriteRenderer::size)
      .field("flip_x", &SpriteRenderer::flip_x)
      .field("flip_y", &SpriteRenderer::flip_y);

  // The align names come from the CORV_ENUM_NAMES list in text_label.h; a new alignment has to be
  // added there as well.
  auto text = registry.add<TextLabel>("Text");
  text.field("text", &TextLabel::text)
      .field("font", &TextLabel::font)
      .field("font_size", &TextLabel::font_size)
      .field("color", &TextLabel::color)
      .field("align", &TextLabel::align)  // "left", "center", "right"
      .field("size", &TextLabel::size);

  auto image = registry.add<UiImage>("Image");
  image.field("sprite", &UiImage::sprite)
      .field("color", &UiImage::color)
      .field("size", &UiImage::size)
      .field("pivot", &UiImage::pivot)
      .field("fill_amount", &UiImage::fill_amount);

  // The lower bound is exclusive: back_sort 2 with front_sort 5 masks the orders 3, 4 and 5.
  auto mask = registry.add<SpriteMask>("Mask");
  mask.field("size", &SpriteMask::size)
      .field("offset", &SpriteMask::offset)
      .field("front_sort", &SpriteMask::front_sort)
      .field("back_sort", &SpriteMask::back_sort);

  // The type of bindings has its own FieldTraits specialization, so button_binding_traits.h must
  // stay included here.
  auto button = registry.add<Button>("Button");
  button.field("bindings", &Button::bindings).field("interactable", &Button::interactable);
  button.handler("click", &Button::click);

  auto scroll = registry.add<ScrollView>("ScrollView");
  scroll.field("content", &ScrollView::content)
      .field("viewport", &ScrollView::viewport)
      .field("scrollbar", &ScrollView::scrollbar)
      .field("content_width", &ScrollView::content_width)
      .field("inertia", &ScrollView::inertia)
      .field("deceleration_rate", &ScrollView::deceleration_rate)
      .field("elastic", &ScrollView::elastic)
      .field("elasticity", &ScrollView::elasticity)
      .field("drag_threshold", &ScrollView::drag_threshold);
  // stop_movement takes no argument and set_value takes a float; handler accepts both shapes.
  // set_value keeps any glide going, so a binding that should hold a position needs stop_movement
  // too.
  scroll.handler("set_value", &ScrollView::set_value).handler("stop_movement", &ScrollView::stop_movement);

  // "value" is tied straight to the private value_, which the friend declaration in ScrollBar
  // permits. Writing the field therefore runs no callbacks and does not move the handle; on_enable
  // places it.
  auto bar = registry.add<ScrollBar>("ScrollBar");
  bar.field("handle", &ScrollBar::handle)
      .field("value", &ScrollBar::value_)
      .field("track_width", &ScrollBar::track_width)
      .field("handle_size", &ScrollBar::handle_size);
  bar.handler("set_value", &ScrollBar::set_value);

  auto scaler = registry.add<CanvasScalerComponent>("CanvasScaler");
  scaler.field("reference", &CanvasScalerComponent::reference).field("match", &CanvasScalerComponent::match);
  // The handler clamps and applies at once, whereas a plain write to the match field reaches the
  // scaler only with the next apply.
  scaler.handler("set_match", &CanvasScalerComponent::set_match);

  auto animation = registry.add<Animator>("Animation");
  animation.field("clips", &Animator::clips)
      .field("default_clip", &Animator::default_clip)
      .field("play_automatically", &Animator::play_automatically)
      .field("speed", &Animator::speed);
  animation.handler("stop", &Animator::stop);
  // Written by hand because the argument is optional: without one the Animator's play() runs,
  // otherwise the argument is converted to a string and passed on. The cast relies on this handler
  // being called with an Animator, which holds as long as it stays in that type's own info.
  animation.info().handlers["play"] = [](Component& c, const HandlerArg& arg) {
    auto& a = static_cast<Animator&>(c);
    if (std::holds_alternative<std::monostate>(arg)) a.play();
    else a.play(handler_arg_as<std::string>(arg));
  };

  // burst_count and max_particles are registered with the limits 0 to kMaxParticles and rate with
  // 0 to kMaxRate; the other fields carry no limits.
  auto particles = registry.add<ParticleEffect>("Particles");
  particles.field("sprite", &ParticleEffect::sprite)
      .field("burst_count", &ParticleEffect::burst_count, 0, ParticleEffect::kMaxParticles)
      .field("rate", &ParticleEffect::rate, 0.0f, ParticleEffect::kMaxRate)
      .field("duration", &ParticleEffect::duration)
      .field("loop", &ParticleEffect::loop)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed_min", &ParticleEffect::speed_min)
      .field("speed_max", &ParticleEffect::speed_max)
      .field("direction", &ParticleEffect::direction)
      .field("spread", &ParticleEffect::spread)
      .field("start_size", &ParticleEffect::start_size)
      .field("max_particles", &ParticleEffect::max_particles, 0, ParticleEffect::kMaxParticles)
      .field("start_color", &ParticleEffect::start_color)
      .field("end_color", &ParticleEffect::end_color)
      .field("gravity", &ParticleEffect::gravity)
      .field("play_on_start", &ParticleEffect::play_on_start);
  particles.handler("play", &ParticleEffect::play);
  // Drops whatever argument a binding supplies and calls stop() without one.
  particles.info().handlers["stop"] = [](Component& c, const HandlerArg&) { static_cast<ParticleEffect&>(c).stop(); };

}

}  // namespace corv
