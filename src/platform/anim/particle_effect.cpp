/*
 * Simulates and draws a capped set of particles kept in world space. play() emits the burst and
 * arms the stream; on_update() then ages, moves and expires the live particles before emitting
 * what the stream owes, carrying the fraction over to the next frame. Both paths go through
 * emit(), which enforces the cap. emit_draw() converts the particles to the node's local space
 * without changing any state.
 */
#include "platform/anim/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

// A new setting must be added to this list too, or copies silently fall back to its default.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : Component(o), sprite(o.sprite), burst_count(o.burst_count), rate(o.rate), duration(o.duration), loop(o.loop),
      lifetime(o.lifetime), speed_min(o.speed_min), speed_max(o.speed_max), direction(o.direction),
      spread(o.spread), start_size(o.start_size), start_color(o.start_color), end_color(o.end_color),
      gravity(o.gravity), max_particles(o.max_particles), play_on_start(o.play_on_start) {}

// Particles still alive from an earlier play() stay and count against the cap.
void ParticleEffect::play() {
  emitting_ = true;
  emit_time_ = 0;
  emit_carry_ = 0;
  emit(burst_count);
  if (rate <= 0) emitting_ = false;  // a burst only
}

void ParticleEffect::stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::on_start() {
  if (play_on_start) play();
}

void ParticleEffect::emit(int count) {
  if (count <= 0 || lifetime <= 0) return;
  std::mt19937& rng = scene().random();
  const Vec2 origin = node().world_position().xy();
  const float lo = std::min(speed_min, speed_max), hi = std::max(speed_min, speed_max);
  const float half = std::clamp(spread, 0.0f, 360.0f) / 2;
  const int cap = std::clamp(max_particles, 0, kMaxParticles);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
    const float speed = lo == hi ? lo : std::uniform_real_distribution<float>(lo, hi)(rng);
    const float angle = half > 0 ? std::uniform_real_distribution<float>(direction - half, direction + half)(rng)
                                 : direction;
    const float rad = angle * 3.14159265358979f / 180.0f;
    particles_.push_back({origin, {std::cos(rad) * speed, std::sin(rad) * speed}, 0, lifetime, start_size});
  }
}

Color ParticleEffect::color_of(const Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
  return {lerp(start_color.r, end_color.r, t), lerp(start_color.g, end_color.g, t),
          lerp(start_color.b, end_color.b, t), lerp(start_color.a, end_color.a, t)};
}

void ParticleEffect::on_update() {
  const float dt = static_cast<float>(scene().delta_time());
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees their room under the cap in the
  // same frame.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  emit_time_ += dt;
  const float per_second = std::isfinite(rate) ? std::clamp(rate, 0.0f, kMaxRate) : 0.0f;
  float owed = emit_carry_ + per_second * dt;
  if (!loop && emit_time_ > duration) {
    // With rate 100, a 0.1 s frame that ends at 1.04 s of a 1 s duration owes 10 - 4 = 6
    // particles.
    owed -= per_second * (emit_time_ - duration);  // nothing is owed after the end
    emitting_ = false;
  }
  // Never more than fit (the room is exact as a float: the cap is small).
  const float room = static_cast<float>(std::clamp(max_particles, 0, kMaxParticles));
  const int whole = std::isfinite(owed) ? static_cast<int>(std::floor(std::clamp(owed, 0.0f, room))) : 0;
  // Owed 2.7 emits 2 and carries 0.7; a backlog beyond the room is cut to at most 1.
  emit_carry_ = std::clamp(owed - static_cast<float>(whole), 0.0f, 1.0f);
  emit(whole);
}

void ParticleEffect::emit_draw(DrawItems& out) const {
  if (particles_.empty()) return;
  // Items are drawn in the node's local space: map each world position back into it.
  const Affine2 world = node().world_matrix();
  Affine2 inv;
  if (!world.inverse(inv)) return;
  // Turns world lengths into local ones by the area scale: a node scaled by 2 on both axes has
  // determinant 4, so unit is 0.5.
  const float unit = 1 / std::sqrt(std::fabs(world.determinant()));
  const Rect sprite_rect = sprite ? sprite.asset->local_rect() : Rect{-0.5f, -0.5f, 1, 1};
  const float sprite_extent = std::max(sprite_rect.w, sprite_rect.h);
  for (const Particle& p : particles_) {
    const Vec2 c = inv.apply(p.position);
    // The longer side gets the particle's size: a 64 x 32 sprite at size 20 and unit 1 gives k =
    // 0.3125, drawn 20 x 10.
    const float k = p.size * unit / (sprite_extent > 0 ? sprite_extent : 1);
    DrawItem& item = out.emplace_back();
    item.kind = sprite ? DrawItem::Kind::sprite : DrawItem::Kind::rect;
    item.local = {c.x + sprite_rect.x * k, c.y + sprite_rect.y * k, sprite_rect.w * k, sprite_rect.h * k};
    item.color = color_of(p);
    if (sprite) item.image = sprite.name();
  }
}

}  // namespace corv
