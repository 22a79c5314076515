#pragma once

#include <functional>
#include <map>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// Calls a callback forever at a fixed period, one repeating routine per distinct period. The
// timeline text track registers its letter printer here on every frame; registering again for
// a period that already runs changes nothing (the first callback keeps running), and nothing
// ever unregisters. Each round waits one physics step and then the period in scaled game time,
// so a callback runs every period + one physics step, the first that long after registering.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class RepeatingTimer : public Singleton<RepeatingTimer> {
 public:
  // `delay` in seconds of scaled game time.
  void Register(float delay, std::function<void()> callback);
  bool IsRunning(float delay) const;

 private:
  engine::Routine Repeat(float delay, std::function<void()> callback);

  std::map<float, engine::RoutineHandle> routines_;
};

}  // namespace game
