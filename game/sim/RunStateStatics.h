#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The run-state statics of game/core/RunState.h by their owners' names ("TimeCounter2.timeLeft"),
// for the state dump and for `expect static`. Events read as their number of handlers and the
// instance handles as whether their target is alive.
class RunStateStatics {
 public:
  static nlohmann::json dump();
  // The value as JSON, or nullopt for an unknown name.
  static std::optional<nlohmann::json> value(std::string_view name);
  // Whether `expected` (as written in a script) names the same value: numbers compare as
  // numbers, booleans as true/false.
  static bool matches(const nlohmann::json& value, std::string_view expected);
  // How often the event of that name was raised since the last reset; nullopt for an unknown
  // name.
  static std::optional<std::uint64_t> event_raises(std::string_view name);
  // Sets a number static (TimeCounter2.timeLeft); false with the reason when it is not one.
  static bool set(std::string_view name, double value, std::string& why);
  // Puts every static back to its value at process start, so several runs in one process start
  // alike.
  static void reset();
};

}  // namespace game
