#pragma once
// A particle effect: a burst of `burst_count` particles and/or a stream of `rate` per second for
// `duration` seconds (or endlessly when `loop`), emitted at the node's world position. Particles live
// in world space (moving the node later does not move them), fly at a random speed within
// [speed_min, speed_max] in a direction within `spread` degrees around `direction`, fall with
// `gravity`, and fade from `start_color` to `end_color` over their lifetime. Drawn as the sprite, or
// as squares without one. Randomness comes from the scene's random engine.
#include <vector>

#include "platform/content/assets.h"
#include "platform/scene/component.h"

namespace corv {

class ParticleEffect : public Component {
 public:
  // Limits of the counts and the rate (scene files outside them are refused; larger values set by
  // code are clamped).
  static constexpr int kMaxParticles = 10000;
  static constexpr float kMaxRate = 10000;  // particles per second

  ParticleEffect() { renders_ = true; }
  // Copies keep the settings, not the particles.
  ParticleEffect(const ParticleEffect& o);

  SpriteRef sprite;
  int burst_count = 10;
  float rate = 0;            // particles per second while emitting
  float duration = 1;        // seconds of streaming
  bool loop = false;         // stream until stopped
  float lifetime = 1;        // seconds
  float speed_min = 100, speed_max = 200;  // world units per second
  float direction = 90;      // degrees, 0 to the right, 90 up
  float spread = 360;        // full width of the cone of directions, degrees
  float start_size = 20;     // world units; read when a particle is emitted, may change every frame
  Color start_color;
  Color end_color{1, 1, 1, 0};
  Vec2 gravity{0, 0};        // world units per second squared
  int max_particles = 1000;
  bool play_on_start = false;

  struct Particle {
    Vec2 position;  // world
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
  };

  void play();                       // restarts emission (burst now, then the stream)
  void stop(bool clear = false);     // stops emitting; live particles finish unless cleared
  bool is_playing() const { return emitting_ || !particles_.empty(); }
  bool at_rest() const override { return !is_playing(); }
  bool is_emitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Color color_of(const Particle& p) const;

  void on_start() override;
  void on_update() override;
  void on_disable() override { stop(true); }
  void emit_draw(DrawItems& out) const override;

 private:
  void emit(int count);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emit_time_ = 0;      // seconds since play()
  float emit_carry_ = 0;     // fraction of a particle owed to the stream
};

}  // namespace corv
