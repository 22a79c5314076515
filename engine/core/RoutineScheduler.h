#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;

struct RoutineRecord {
  Routine::Handle handle;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<struct LifeToken> owner_token;
  RoutineWait wait;
  std::weak_ptr<RoutineRecord> parent;  // the routine that awaits this one as its child
  bool done = false;
  bool stopped = false;
  bool running = false;
};

// Runs every started routine of the engine. Resumption happens at fixed points of the frame
// (see docs/engine.md); a routine never runs outside those points except for its first step.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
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
  void tick_frame(double scaled_dt);
  void tick_end_of_frame();
  void begin_physics_step() { ++physics_steps_; }
  // After the step's contacts were delivered: resumes waits begun before the step.
  void tick_physics_step();

  std::size_t active_count() const;

 private:
  void resume(const std::shared_ptr<RoutineRecord>& rec);
  void after_resume(const std::shared_ptr<RoutineRecord>& rec);
  void finish(const std::shared_ptr<RoutineRecord>& rec);
  void destroy_frame(RoutineRecord& rec);
  void compact();

  std::vector<std::shared_ptr<RoutineRecord>> records_;
  std::uint64_t frame_ = 0;
  std::uint64_t physics_steps_ = 0;
};

}  // namespace engine
