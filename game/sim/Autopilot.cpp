/*
 * Plays the game as a user would, pressing buttons through the pointer queue and steering the
 * truck through its input override. The owner starts one of three modes and then calls update()
 * regularly; each call lifts the previous press, drives, and lets the decide methods choose at
 * most one new press. What to press is worked out afresh from the panels and buttons found at that
 * moment, with a few members remembering the mission being played and the choices already made.
 * finish() ends a mode, and the status then stays put until another start.
 */
#include "game/sim/Autopilot.h"

#include <algorithm>
#include <utility>

#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/CalendarDay.h"
#include "game/core/Coins.h"
#include "game/core/DailyProgress.h"
#include "game/core/PrefKeys.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/sim/StateDump.h"

namespace game {

namespace {

constexpr int kGarageTrucks = SavedProgress::kTruckCount;
constexpr float kTeleport = 5.0f;         // m moved in one frame: the truck was placed, not driven
constexpr float kSameDestination = 1.0f;  // m

// Reads 0 when there is no current store.
std::int32_t pref(std::string_view key) {
  const engine::Prefs* p = engine::Prefs::current();
  return p ? p->get_int(key) : 0;
}

// The stored values as the game reads them, so a value it never writes (a stored -5) means
// to the autopilot what it means to the game.
int unlocked_missions() {
  return engine::Prefs::current() ? SavedProgress::unlocked_missions() : 0;
}
// The truck the garage opens on.
int stored_truck() {
  return engine::Prefs::current() ? SavedProgress::truck_selected() : 0;
}
// The truck the autopilot counts as chosen: one not owned reads as truck 0, since the player
// has only that one (the mission selection lets it through unchanged).
int chosen_truck() {
  const int t = stored_truck();
  return engine::Prefs::current() && SavedProgress::truck_owned(t) ? t : 0;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, PointerQueue& pointer, const SceneLookups& lookups,
                     std::ostream& out)
    : engine_(engine), pointer_(pointer), lookups_(lookups), out_(out) {}

Autopilot::~Autopilot() {
  // Gives the truck back, so it is not left under the last override.
  stop_driving();
}

void Autopilot::start_autoplay(std::vector<int> missions, std::optional<int> daily) {
  missions_.assign(missions.begin(), missions.end());
  daily_ = daily;
  locked_.clear();
  mode_ = Mode::Autoplay;
  status_ = Status::Running;
  last_activity_ = now();
}

void Autopilot::start_drive_to_destination(double timeout) {
  mode_ = Mode::DriveToDestination;
  status_ = Status::Running;
  deadline_ = now() + timeout;
  // Remembered so that update() can tell when the game has moved on to another destination.
  // Without one the mode fails at once, which is why update() may dereference it.
  drive_target_ = lookups_.destination();
  planned_for_.reset();
  if (!drive_target_) finish(Status::Failed, "there is no current destination to drive to");
}

void Autopilot::start_play_mission(double timeout) {
  mode_ = Mode::PlayMission;
  status_ = Status::Running;
  deadline_ = now() + timeout;
  planned_for_.reset();
}

void Autopilot::finish(Status s, std::string why) {
  // Clears the driver's route as well, so anything a message needs from the driver must be read
  // before this call, as the timeout text in update() does.
  stop_driving();
  status_ = s;
  failure_ = std::move(why);
  mode_ = Mode::None;
}

bool Autopilot::shown(const std::string& condition) {
  auto it = conditions_.find(condition);
  // Each text is parsed once and a failed parse is cached too, so a malformed condition simply
  // reads as not shown.
  if (it == conditions_.end()) {
    std::string error;
    it = conditions_.emplace(condition, Condition::parse(condition, error)).first;
  }
  return it->second && it->second->check().held;
}

const ButtonLocator::Binding* Autopilot::binding(const std::string& text) {
  auto it = bindings_.find(text);
  if (it == bindings_.end()) {
    std::string error;
    it = bindings_.emplace(text, ButtonLocator::parse(text, error)).first;
  }
  // Null means the text did not parse.
  return it->second ? &*it->second : nullptr;
}

bool Autopilot::tappable(const std::string& text) {
  const ButtonLocator::Binding* b = binding(text);
  return b && ButtonLocator::find(*b, pointer_.ui(), lookups_, false).ok();
}

bool Autopilot::try_tap(const std::string& text) {
  // A lookup left blank counts as a button that is not there.
  if (text.empty()) return false;
  const ButtonLocator::Binding* b = binding(text);
  if (!b) return false;
  const auto found = ButtonLocator::find(*b, pointer_.ui(), lookups_, false);
  if (!found.ok()) return false;
  // Only the press goes out here; the next update() lifts it at the same point. True therefore
  // means the button was found and pressed, not that its operation has run.
  pointer_.down(found.centre);
  held_at_ = found.centre;
  // Holds off further decisions so that the screen can react before it is judged again.
  next_think_ = now() + kThinkSeconds;
  last_activity_ = now();
  return true;
}

void Autopilot::stop_driving() {
  if (engine::TruckController* t = lookups_.truck ? lookups_.truck() : nullptr)
    t->set_input_override(std::nullopt);
  // Forgetting the route and the last position makes the next drive() plan anew, without mistaking
  // the gap for a teleport.
  driver_.clear();
  planned_for_.reset();
  last_truck_pos_.reset();
}

bool Autopilot::drive() {
  engine::TruckController* truck = lookups_.truck ? lookups_.truck() : nullptr;
  const std::optional<engine::Vec3> dest =
      lookups_.destination ? lookups_.destination() : std::nullopt;
  if (!truck || !dest) {
    if (truck) truck->set_input_override(std::nullopt);
    planned_for_.reset();
    return false;
  }
  const engine::Vec3 pos = truck->transform().position();
  // Held by the mission (the briefing, a loading scene): wait until it lets go.
  const engine::RigidBody* body = truck->body();
  const bool pinned =
      body && (body->is_kinematic() ||
               has_flag(body->constraints(), engine::RigidbodyConstraints::FreezePositionX) ||
               has_flag(body->constraints(), engine::RigidbodyConstraints::FreezePositionZ));
  // The plan is dropped so that a fresh one is made from wherever the truck is released.
  // last_activity_ is left alone, so in autoplay a hold that lasts too long runs into the idle
  // limit.
  if (!truck->is_active_and_enabled() || pinned) {
    planned_for_.reset();
    last_truck_pos_ = pos;
    return true;
  }
  const bool moved_to_new_place =
      last_truck_pos_ && glm::length(pos - *last_truck_pos_) > kTeleport;
  // Replans for a first plan, a new destination or a placed truck. A destination shifted by 0.5 m
  // keeps the route and one shifted by 3 m does not; a truck that jumps 6 m between calls gets a
  // new route.
  if (!planned_for_ || glm::length(*planned_for_ - *dest) > kSameDestination ||
      moved_to_new_place) {
    driver_.drive_to(lookups_.roads ? lookups_.roads() : nullptr, pos, truck->transform().forward(),
                     *dest);
    planned_for_ = dest;
  }
  last_truck_pos_ = pos;
  truck->set_input_override(driver_.update(*truck, engine_.delta()));
  last_activity_ = now();
  return true;
}

void Autopilot::record(const std::string& result) {
  const std::int32_t balance = pref(PrefKeys::RewardedCoins);
  // A locked mission never ran, so the counter would show some other mission's time.
  const int seconds =
      result == "locked" ? 0 : static_cast<int>(runstate::TimeCounter2::consumedTime);
  // Needs playing_ to be set. The payout is the change in balance since the start: 150 coins
  // before and 400 now give 250.
  MissionResult r{*playing_, result, seconds, balance - balance_before_, balance};
  results_.push_back(r);
  if (r.mission == kDailyResult)
    out_ << "daily " << CalendarDay::text(runstate::DailyRoute::day);
  else
    out_ << "mission " << r.mission;
  out_ << ": " << r.result << ", time " << r.seconds << " s, payout " << r.payout << ", balance "
       << r.balance << "\n";
  out_.flush();
  // The end panel can stay up for several updates; clearing this keeps the mission from being
  // recorded twice.
  playing_.reset();
}

// The steps inside a mission; true when one was taken (or driving goes on).
bool Autopilot::decide_in_mission() {
  if (shown(lookups_.rating_shown)) {
    stop_driving();
    const bool first = ratings_answered_ == 0;
    // The first rating question is put off and later ones accepted. Only a press that landed
    // counts, so a missed one is tried again with the same answer.
    if (try_tap(first ? lookups_.rate_later : lookups_.rate_now)) ++ratings_answered_;
    // True even without a press, so nothing behind the panel is tried.
    return true;
  }
  if (try_tap(lookups_.skip_cutscene) || try_tap(lookups_.skip_timeline_cutscene) ||
      try_tap(lookups_.briefing_confirm))
    return true;
  return false;
}

void Autopilot::decide_autoplay() {
  if (shown(lookups_.failure_shown)) {
    stop_driving();
    if (playing_) {
      record("failed");
      missions_.clear();
    }
    finish(Status::Failed, "a mission failed");
    return;
  }
  // A rating panel over the completion panel has to be answered first, which decide_in_mission()
  // does below.
  if (shown(lookups_.completion_shown) && !shown(lookups_.rating_shown)) {
    stop_driving();
    if (playing_) record("completed");
    try_tap(lookups_.completion_to_menu);
    return;
  }
  if (decide_in_mission()) return;
  if (try_tap(lookups_.consent_yes)) return;

  const std::int32_t coins = pref(PrefKeys::RewardedCoins);
  const bool owned1 = engine::Prefs::current() && SavedProgress::truck_owned(1);
  // Truck 1 is wanted as soon as it is owned or affordable. If it is owned while truck 0 is
  // chosen, no purchase is due but the garage is still visited to select it.
  const bool want_buy = !owned1 && coins >= Coins::kTruck1Price;
  const int wanted = owned1 || want_buy ? 1 : 0;
  const bool want_garage = want_buy || chosen_truck() != wanted;

  // The mission selection.
  if (tappable(lookups_.selection_start)) {
    // The daily route comes after all listed missions. If it is still closed, mission 1 is queued
    // and daily_ stays set, so the route gets its turn once that mission is completed.
    if (missions_.empty() && !playing_ && daily_) {
      if (engine::Prefs::current() && !DailyProgress::open()) {
        out_ << "autoplay: the daily route opens once mission 1 is finished: playing mission 1 "
                "first\n";
        missions_.push_back(1);
        return;
      }
      if (try_tap(lookups_.selection_daily)) {
        playing_ = kDailyResult;
        balance_before_ = coins;
        daily_.reset();
      }
      return;
    }
    // playing_ guards the moment after a start, when the list may be empty but the selection is
    // still on screen. With nothing left, the last result decides the outcome.
    if (missions_.empty() && !playing_) {
      if (results_.empty() || results_.back().result == "completed")
        finish(Status::Succeeded);
      else
        finish(Status::Failed, locked_.empty()
                                   ? (results_.back().mission == kDailyResult
                                          ? std::string("the daily route")
                                          : "mission " + std::to_string(results_.back().mission)) +
                                         " ended " + results_.back().result
                                   : locked_);
      return;
    }
    // Comes before choosing a mission, so the truck is settled first. If the back button cannot be
    // pressed, play goes on with the present truck.
    if (want_garage && try_tap(lookups_.selection_back)) return;
    if (!mission_chosen_) {
      const int m = missions_.front();
      // With 2 unlocked, missions 1 to 3 are open: for 3 the test is 2 > 2, for 4 it is 3 > 2 and
      // the mission is locked.
      if (m - 1 > unlocked_missions()) {
        // The first locked mission of the run is the one to explain.
        if (locked_.empty())
          locked_ = "mission " + std::to_string(m) + " is locked on this store (" +
                    (unlocked_missions() <= 0
                         ? std::string("only mission 1 is")
                         : "missions 1 to " + std::to_string(unlocked_missions() + 1) + " are") +
                    " unlocked): play the ones before it in the same run (--missions 1-" +
                    std::to_string(m) + ") or give --data-dir a store that has it unlocked";
        // Set just long enough for record() to report it, with a payout of 0.
        playing_ = m;
        balance_before_ = coins;
        missions_.pop_front();
        record("locked");
        return;
      }
      // Choosing and starting are separate presses, so mission_chosen_ carries the first over to a
      // later decision.
      if (try_tap(lookups_.selection_mission + "(" + std::to_string(m) + ")"))
        mission_chosen_ = true;
      return;
    }
    // The mission leaves the list only when the press lands; otherwise the next decision tries
    // again.
    if (try_tap(lookups_.selection_start)) {
      playing_ = missions_.front();
      missions_.pop_front();
      balance_before_ = coins;
      mission_chosen_ = false;
    }
    return;
  }

  // The garage. It opens on the stored choice each time the menu scene loads.
  if (tappable(lookups_.garage_select) || tappable(lookups_.garage_buy_truck1)) {
    if (garage_scene_load_ != engine_.scene_loads()) {
      garage_scene_load_ = engine_.scene_loads();
      garage_shown_ = stored_truck();
    }
    // A negative lookup means the shown truck is not known, so the count kept from the arrow
    // presses is used.
    const int shown_now = lookups_.garage_shown() >= 0 ? lookups_.garage_shown() : garage_shown_;
    if (shown_now != wanted) {
      // The garage's arrows stop at its ends: step towards the wanted truck.
      const int step = shown_now < wanted ? 1 : -1;
      if (try_tap(step > 0 ? lookups_.garage_next : lookups_.garage_previous))
        garage_shown_ = std::clamp(shown_now + step, 0, kGarageTrucks - 1);
      return;
    }
    // Once the purchase shows in the store, want_buy turns false while truck 1 stays wanted, and a
    // later decision goes on to select it.
    if (want_buy) {
      try_tap(lookups_.garage_buy_truck1);
      return;
    }
    try_tap(lookups_.garage_select);
    return;
  }
  // Reached when no other screen was recognised; without a play button to press it does nothing.
  try_tap(lookups_.menu_play);
}

Autopilot::Status Autopilot::update() {
  // Done before the status check, so a press made just before a mode ended is still lifted.
  if (held_at_) {
    pointer_.up(*held_at_);
    held_at_.reset();
  }
  if (status_ != Status::Running) return status_;

  switch (mode_) {
    case Mode::DriveToDestination: {
      const auto dest = lookups_.destination();
      // A destination that vanishes or moves by more than 1 m counts as reached, even if the
      // driver has not reported arrival.
      if (!dest || glm::length(*dest - *drive_target_) > kSameDestination) {
        finish(Status::Succeeded);
      } else if (driver_.arrived()) {
        finish(Status::Succeeded);
      } else if (now() >= deadline_) {
        finish(Status::Failed, "the truck did not reach the destination in time (" +
                                   std::to_string(static_cast<int>(driver_.remaining())) +
                                   " m to go)");
      } else {
        drive();
      }
      break;
    }
    case Mode::PlayMission:
      // Any end of the mission is a success for this mode, a failed mission included, because it
      // only plays until the mission is over.
      if (shown(lookups_.rating_shown) || shown(lookups_.completion_shown) ||
          shown(lookups_.failure_shown)) {
        finish(Status::Succeeded);
      } else if (now() >= deadline_) {
        finish(Status::Failed, "the mission did not end in time");
      } else {
        drive();
        if (now() >= next_think_) decide_in_mission();
      }
      break;
    case Mode::Autoplay:
      drive();
      if (now() >= next_think_) decide_autoplay();
      // Only presses and active driving renew last_activity_. The status is checked again because
      // decide_autoplay() may just have finished the run.
      if (status_ == Status::Running && now() - last_activity_ > kIdleLimit) {
        if (playing_) record("stuck");
        const auto panels = StateDump::active_panels();
        std::string list;
        for (const auto& p : panels) list += (list.empty() ? "" : ", ") + p;
        finish(Status::Failed, "nothing to press or drive for " +
                                   std::to_string(static_cast<int>(kIdleLimit)) +
                                   " s; panels shown: " + (list.empty() ? "none" : list));
      }
      break;
    case Mode::None:
      break;
  }
  return status_;
}

}  // namespace game
