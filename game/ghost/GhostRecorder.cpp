/*
 * Samples the active truck while the countdown runs and offers the finished run to GhostStore
 * once, on the first update that finds the completion panel up. The number of poses held serves as
 * the sampling clock: pose n belongs to time n / kRateHz, so update() adds poses until the count
 * has caught up with the elapsed time.
 */
#include "game/ghost/GhostRecorder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/core/GameTexts.h"
#include "game/core/RunState.h"
#include "game/ghost/GhostStore.h"
#include "game/mission/TruckSelection.h"

namespace game {

GhostRecorder::GhostRecorder() = default;

void GhostRecorder::start() {
  levelNum_ = runstate::LevelSelection::levelNum;
  day_ = runstate::DailyRoute::day;
}

void GhostRecorder::update() {
  if (done_) return;
  if (completePanel->active_in_hierarchy()) {
    done_ = true;
    record_.seconds =
        static_cast<int>(GameTexts::whole_seconds(runstate::TimeCounter2::consumedTime));
    kept_ = GhostStore::offer(levelNum_, day_, record_);
    return;
  }
  if (!countdown->is_active_and_enabled() || runstate::TimeCounter2::value != 1) return;
  const double t = static_cast<double>(countdown->startTime) - runstate::TimeCounter2::timeLeft;
  auto* selection = engine::Engine::current().find_object_of_type<TruckSelection>().get_if();
  engine::GameObject* truck = selection ? selection->activePlayer.get_if() : nullptr;
  // Samples missed while no truck is active are filled in with its pose once one is.
  if (!truck || !truck->active_in_hierarchy()) return;
  const engine::Transform& tr = truck->transform();
  // Forward along -z gives 0 degrees and along -x gives 90, the record's heading about +y.
  const engine::Vec3 f = tr.forward();
  const GhostRecord::Pose pose{tr.position().x, tr.position().z,
                               glm::degrees(std::atan2(-f.x, -f.z))};
  if (record_.poses().empty()) record_.height = tr.position().y;
  // A long frame passes several sample times: each gets the pose of the frame that reached it.
  while (static_cast<double>(record_.poses().size()) <= t * GhostRecord::kRateHz &&
         record_.poses().size() < GhostRecord::kMaxPoses)
    record_.add(pose);
}

}  // namespace game
