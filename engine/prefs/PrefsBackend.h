#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, std::string>;
using PrefsData = std::map<std::string, PrefValue, std::less<>>;

// Where a Prefs store keeps its data between runs. Neither call may throw: preferences are never
// worth stopping the game for, so backends report trouble through the log and return values.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // The saved data, or empty (every key at its default) when nothing usable is stored. Damaged
  // storage is set aside and logged rather than reported to the caller.
  virtual PrefsData load() = 0;
  // Replaces the saved data with `data` as a whole; false (and logged) when it could not.
  virtual bool save(const PrefsData& data) = 0;
  // Names the storage for log lines, e.g. the file path.
  virtual std::string describe() const = 0;
};

}  // namespace engine
