/*
 * Turns linear progress into eased progress with stateless formulas. ease_value() limits its input
 * to 0..1 and selects a curve; the power and bounce curves share helpers. An out curve is its in
 * curve mirrored, 1 - in(1 - t), and an in-out curve joins a half-size in curve to a half-size out
 * curve at t = 0.5.
 */
#include "platform/anim/ease.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
// InBack dips about 10% below 0. The in-out form halves its values, so it needs this larger
// constant to dip about as far.
constexpr double kBackInOut = kBack * 1.525;

double in_pow(double t, int n) { return std::pow(t, n); }
double out_pow(double t, int n) { return 1 - std::pow(1 - t, n); }
double in_out_pow(double t, int n) {
  // The factor makes both halves meet at 0.5: with n = 3, 4 * 0.5^3 = 0.5.
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

// Four parabolas, each shifted to its own lowest point and raised so that it reaches 1 where the
// next begins. At t = 0.5 the second gives 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
double out_bounce(double t) {
  constexpr double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5 / d1; return n1 * t * t + 0.75; }
  if (t < 2.5 / d1) { t -= 2.25 / d1; return n1 * t * t + 0.9375; }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

}  // namespace

double ease_value(Ease ease, double t) {
  // Beyond 1 the circular curves would take the root of a negative number.
  t = std::clamp(t, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return in_pow(t, 2);
    case Ease::OutQuad: return out_pow(t, 2);
    case Ease::InOutQuad: return in_out_pow(t, 2);
    case Ease::InCubic: return in_pow(t, 3);
    case Ease::OutCubic: return out_pow(t, 3);
    case Ease::InOutCubic: return in_out_pow(t, 3);
    case Ease::InQuart: return in_pow(t, 4);
    case Ease::OutQuart: return out_pow(t, 4);
    case Ease::InOutQuart: return in_out_pow(t, 4);
    case Ease::InQuint: return in_pow(t, 5);
    case Ease::OutQuint: return out_pow(t, 5);
    case Ease::InOutQuint: return in_out_pow(t, 5);
    // The power alone gives 2^-10, about 0.001, at t = 0, so the exact end value is returned
    // separately.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      // The sine does not vanish at t = 0, so the ends are returned exactly.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * (2 * kPi / 4.5))) / 2
                     : (std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * (2 * kPi / 4.5))) / 2 + 1;
    case Ease::InBounce: return 1 - out_bounce(1 - t);
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is not an enumerator, which is treated as linear.
  return t;
}

}  // namespace corv
