#pragma once
// Frame time source.
namespace corv {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds elapsed since the previous frame; called once per frame.
  virtual double next_frame_delta() = 0;
};

// Fixed steps (1/60 s unless told otherwise): exact, repeatable frame times for tests and tools.
class FixedClock : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step(step) {}
  double next_frame_delta() override { return step; }
  double step;
};

}  // namespace corv
