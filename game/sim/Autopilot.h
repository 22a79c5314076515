#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/sim/ButtonLocator.h"
#include "game/sim/Condition.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/RouteDriver.h"
#include "game/sim/SceneLookups.h"

namespace game {

// Plays the game as a player would: presses the buttons a player would press (through the
// UI's pointer input, at the button's centre) and drives the truck to each destination over
// the road network. Which button means what, and where the destination is, come from
// SceneLookups. Call update() once before every frame.
//
// Full play (start_autoplay): answers the consent question, opens the garage, buys truck 1 as
// soon as the balance allows and drives it from then on, picks each listed mission, skips the
// cutscene, confirms the briefing, drives, answers the rating prompt "Later" the first time and
// "Rate" after that, and returns from the completion panel to the mission selection. Prints
// one line per mission: "mission 3: completed, time 95 s, payout 1000, balance 2500".
class Autopilot {
 public:
  enum class Status { Idle, Running, Succeeded, Failed };
  struct MissionResult {
    int mission;         // counted from 1
    std::string result;  // "completed", "failed", "locked", "stuck"
    int seconds;         // the countdown's consumedTime, whole seconds
    std::int32_t payout;
    std::int32_t balance;
  };

  Autopilot(engine::Engine& engine, PointerQueue& pointer, const SceneLookups& lookups,
            std::ostream& out);
  ~Autopilot();

  // Missions counted from 1, played in the order given; then `daily`'s route (yyyymmdd), when
  // given: a store on which the daily route is still locked plays mission 1 first.
  void start_autoplay(std::vector<int> missions, std::optional<int> daily = std::nullopt);
  // The mission number a result of the daily route carries.
  static constexpr int kDailyResult = 0;
  // Drives to the current destination until the truck reaches it; `timeout` seconds of
  // unscaled time.
  void start_drive_to_destination(double timeout);
  // Plays the current mission from the briefing on until the rating prompt, the completion
  // panel or the failure panel shows.
  void start_play_mission(double timeout);

  Status update();
  Status status() const { return status_; }
  // Why the last run failed, for a report.
  const std::string& failure() const { return failure_; }
  const std::vector<MissionResult>& results() const { return results_; }

  // Seconds of unscaled time without a press or a drive before full play gives up.
  static constexpr double kIdleLimit = 60.0;
  // Pause between two presses, unscaled seconds: screens animate in before they take input.
  static constexpr double kThinkSeconds = 0.4;

 private:
  enum class Mode { None, Autoplay, DriveToDestination, PlayMission };
  bool try_tap(const std::string& binding);
  bool tappable(const std::string& binding);
  bool shown(const std::string& condition);
  // Parsed once: the autopilot asks the same few questions in every frame.
  const ButtonLocator::Binding* binding(const std::string& text);
  bool drive();  // one frame of driving; false when there is nothing to drive to
  void stop_driving();
  void decide_autoplay();
  bool decide_in_mission();
  void record(const std::string& result);
  void finish(Status s, std::string why = {});
  double now() const { return engine_.unscaled_time(); }

  engine::Engine& engine_;
  PointerQueue& pointer_;
  const SceneLookups& lookups_;
  std::ostream& out_;
  RouteDriver driver_;

  Mode mode_ = Mode::None;
  Status status_ = Status::Idle;
  std::string failure_;
  std::string locked_;  // why the first locked mission of the run could not be played
  double deadline_ = 0.0;
  double next_think_ = 0.0;
  double last_activity_ = 0.0;
  std::optional<engine::Vec2> held_at_;  // a press to release before the next frame

  std::optional<engine::Vec3> planned_for_;  // the destination the route leads to
  std::optional<engine::Vec3> last_truck_pos_;
  std::optional<engine::Vec3> drive_target_;  // drive-to-destination: the one to reach

  std::map<std::string, std::optional<Condition>, std::less<>> conditions_;
  std::map<std::string, std::optional<ButtonLocator::Binding>, std::less<>> bindings_;

  std::deque<int> missions_;
  std::optional<int> daily_;    // the day whose route is still to play
  std::optional<int> playing_;  // mission started and not yet recorded
  bool mission_chosen_ = false;
  std::int32_t balance_before_ = 0;
  int ratings_answered_ = 0;
  std::uint64_t garage_scene_load_ = ~0ull;
  int garage_shown_ = 0;
  std::vector<MissionResult> results_;
};

}  // namespace game
