/*
 * Supplies a behaviour that tests attach to objects to observe hook order. Each hook goes through
 * note(), which appends to a journal owned by the test, so several recorders sharing one journal
 * give a single ordered history.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace test {

// A behaviour that writes every hook it receives into a shared journal as "<label>.<hook>".
class Recorder : public engine::Behaviour {
 public:
  // With `per_frame` left false, update and late_update write nothing, so a test can step frames
  // and still compare just the one-off hooks.
  Recorder(std::vector<std::string>& journal, std::string label, bool per_frame = false)
      : journal_(journal), label_(std::move(label)), per_frame_(per_frame) {}

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    if (per_frame_) note("update");
  }
  void late_update() override {
    if (per_frame_) note("late");
  }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }

 private:
  void note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  // Held by reference, so the journal must outlive the recorder, including the destroy hook at
  // engine teardown.
  std::vector<std::string>& journal_;
  std::string label_;
  bool per_frame_;
};

}  // namespace test
