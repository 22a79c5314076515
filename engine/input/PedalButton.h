#pragma once

namespace engine {

// An on-screen button that counts while a pointer holds it down (left, right, accelerate,
// brake). Presses from several pointers nest, so lifting one finger of two keeps it held.
class PedalButton {
 public:
  void press() { ++holds_; }
  void release() {
    if (holds_ > 0) --holds_;
  }
  void reset() { holds_ = 0; }
  bool held() const { return holds_ > 0; }
  float value() const { return held() ? 1.0f : 0.0f; }

 private:
  int holds_ = 0;
};

}  // namespace engine
