#include "game/runner/crash_reaction.h"

#include <algorithm>  // min
#include <cmath>      // sin
#include <numbers>    // pi

namespace {
// Fast at first, settling at the end.
float EaseOut(float f) { return 1.0f - (1.0f - f) * (1.0f - f); }
}  // namespace

void CrashReaction::Start(bool calm) {
  running_ = true;
  calm_ = calm;
  elapsed_ = 0.0f;
}

void CrashReaction::Reset() {
  running_ = false;
  calm_ = false;
  elapsed_ = 0.0f;
}

void CrashReaction::Step(float dt) {
  if (running_ && dt > 0.0f) elapsed_ += dt;
}

glm::vec3 CrashReaction::Shake() const {
  if (!running_ || calm_ || elapsed_ >= kShakeSeconds) return glm::vec3(0.0f);
  const float amplitude = kShakeDegrees * (1.0f - elapsed_ / kShakeSeconds);
  const float turn = 2.0f * std::numbers::pi_v<float> * elapsed_;
  // Two frequencies that do not beat in step, so the shake does not read as a swing.
  return {amplitude * std::sin(turn * 23.0f), amplitude * std::sin(turn * 17.0f + 1.0f), 0.0f};
}

float CrashReaction::KnockBack() const {
  if (!running_) return 0.0f;
  return kKnockDistance * EaseOut(std::min(elapsed_ / kKnockSeconds, 1.0f));
}

float CrashReaction::Fall() const {
  if (!running_) return 0.0f;
  return kFallDegrees * EaseOut(std::min(elapsed_ / kKnockSeconds, 1.0f));
}
