#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/ScheduleClock.h"

namespace engine {

class Component;
class GameObject;

struct RoutineRecord {
  Routine::Handle handle;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<struct LifeToken> owner_token;
  RoutineWait wait;
  // The scaled time its current step runs at: the due time of the wait it resumed from (a wait
  // of seconds, a physics step), else the frame's time. Its next wait of seconds counts from it.
  double at = 0.0;
  std::weak_ptr<RoutineRecord> parent;  // the routine that awaits this one as its child
  bool done = false;
  bool stopped = false;
  bool running = false;
};

// Runs every started routine of the engine. Resumption happens at fixed points of the frame
// (see docs/engine.md); a routine never runs outside those points except for its first step.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(ScheduleClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component& owner, Routine routine);
  // Starts `child` for a routine that awaits it; returns null when the child ended at once.
  std::shared_ptr<RoutineRecord> start_child(RoutineRecord& parent, Routine child);

  void stop(const std::shared_ptr<RoutineRecord>& rec);
  void stop_owned_by(const Component& owner);
  void stop_on_object(const GameObject& object);
  void stop_all();

  std::uint64_t frame() const { return frame_; }
  void set_frame(std::uint64_t frame) { frame_ = frame; }
  std::uint64_t physics_steps() const { return physics_steps_; }

  // Frame points.
  // Resumes waits of seconds that fell due by the clock's time (a routine whose next wait is
  // already due too, after a long frame, goes on in the same call), the next-frame waits and
  // the conditions.
  void tick_frame();
  void tick_end_of_frame();
  void begin_physics_step() { ++physics_steps_; }
  // After the step's contacts were delivered: resumes waits begun before the step, as of
  // `step_time`, the scaled time the step simulated up to.
  void tick_physics_step(double step_time);
  const ScheduleClock& clock() const { return clock_; }

  std::size_t active_count() const;

 private:
  void resume(const std::shared_ptr<RoutineRecord>& rec, double at);
  void after_resume(const std::shared_ptr<RoutineRecord>& rec);
  void finish(const std::shared_ptr<RoutineRecord>& rec);
  void destroy_frame(RoutineRecord& rec);
  void compact();

  ScheduleClock& clock_;
  std::vector<std::shared_ptr<RoutineRecord>> records_;
  std::uint64_t frame_ = 0;
  std::uint64_t physics_steps_ = 0;
};

}  // namespace engine
