/*
 * Maps script names to the run-state statics. dump() takes a JSON snapshot of them, value() looks
 * a single name up in that snapshot, and matches() compares such a value with script text. set()
 * and event_raises() work from name lists of their own, so a new static has to be added in each
 * place where scripts should reach it.
 */
#include "game/sim/RunStateStatics.h"

#include <cstdlib>

#include "game/core/RunState.h"

namespace game {

nlohmann::json RunStateStatics::dump() {
  using namespace runstate;
  // Each element is a pair that starts with a string, which makes nlohmann::json build an object
  // instead of an array; the find() by key in value() depends on that.
  return {
      {"LevelSelection.levelNum", LevelSelection::levelNum},
      {"LevelComplete.timeStop", LevelComplete::timeStop},
      {"TruckHealthAndFuel.isLevelFailed", TruckHealthAndFuel::isLevelFailed},
      {"TimeCounter2.timeLeft", TimeCounter2::timeLeft},
      {"TimeCounter2.value", TimeCounter2::value},
      {"TimeCounter2.consumedTime", TimeCounter2::consumedTime},
      {"TriggerHandler.PickDestination", TriggerHandler::PickDestination.handler_count()},
      {"AnimationHandler.loadGarbageAnimationEnd",
       AnimationHandler::loadGarbageAnimationEnd.handler_count()},
      {"ButtonId.buttonAction", ButtonId::buttonAction.handler_count()},
      {"GameManager.instance", runstate::GameManager::instance.alive()},
      {"MyAdsManager.instance", runstate::MyAdsManager::instance.alive()},
      {"DailyRoute.day", DailyRoute::day},
      {"DailyRoute.limitSeconds", DailyRoute::limitSeconds},
  };
}

// The result is a copy, because the snapshot it is found in ends with this call.
std::optional<nlohmann::json> RunStateStatics::value(std::string_view name) {
  const nlohmann::json all = dump();
  auto it = all.find(std::string(name));
  if (it == all.end()) return std::nullopt;
  return *it;
}

bool RunStateStatics::matches(const nlohmann::json& value, std::string_view expected) {
  const std::string e(expected);
  if (value.is_boolean()) return e == (value.get<bool>() ? "true" : "false");
  if (value.is_number()) {
    char* end = nullptr;
    const double d = std::strtod(e.c_str(), &end);
    // For empty text strtod stops at once on the terminator, so only the e.empty() test refuses
    // it; "12x" fails because the parse stops at the x.
    if (e.empty() || *end != '\0') return false;
    // A float static compares at float precision, so "0.1" matches the stored 0.1f.
    if (value.is_number_float()) return static_cast<float>(d) == value.get<float>();
    // Integers are compared as doubles, so both "40" and "40.0" match a stored 40, while "40.5"
    // does not.
    return d == value.get<double>();
  }
  return value.is_string() && value.get<std::string>() == e;
}

// A known event that has not been raised gives 0, which differs from the nullopt of an unknown
// name.
std::optional<std::uint64_t> RunStateStatics::event_raises(std::string_view name) {
  using namespace runstate;
  if (name == "TriggerHandler.PickDestination")
    return TriggerHandler::PickDestination.raise_count();
  if (name == "AnimationHandler.loadGarbageAnimationEnd")
    return AnimationHandler::loadGarbageAnimationEnd.raise_count();
  if (name == "ButtonId.buttonAction") return ButtonId::buttonAction.raise_count();
  return std::nullopt;
}

bool RunStateStatics::set(std::string_view name, double value, std::string& why) {
  using namespace runstate;
  // The integer statics drop the fraction: 2.9 is stored as 2.
  if (name == "LevelSelection.levelNum") {
    LevelSelection::levelNum = static_cast<int>(value);
  } else if (name == "TimeCounter2.timeLeft") {
    TimeCounter2::timeLeft = static_cast<float>(value);
  } else if (name == "TimeCounter2.value") {
    TimeCounter2::value = static_cast<int>(value);
  } else if (name == "TimeCounter2.consumedTime") {
    TimeCounter2::consumedTime = static_cast<float>(value);
  } else {
    why = std::string(name) + " is not a number static that can be set";
    return false;
  }
  return true;
}

void RunStateStatics::reset() {
  reset_run_state();
}

}  // namespace game
