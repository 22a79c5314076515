#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, std::string>;
using PrefsData = std::map<std::string, PrefValue, std::less<>>;

// Whether the storage takes saves at the moment and, when it does not, why, in a few plain words
// a player can act on ("the disk is full").
struct SaveStatus {
  bool works = true;
  std::string reason;
  bool operator==(const SaveStatus&) const = default;
};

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
  // What the latest load() or save() found. After load(): works is false when the storage must
  // not or cannot be written at all (a save file that cannot be read is kept rather than written
  // over; storage the browser refuses). After save(): false with the reason when that save
  // failed, true once a save succeeds again. A backend that keeps no status says it works;
  // Prefs then goes by save()'s result alone.
  virtual SaveStatus status() const { return {}; }

  // Storage that several copies of the game can reach (two processes on one folder, two tabs of
  // one page) is written by one copy at a time: the one that holds it.
  //
  // held(): whether this copy held the storage when it last loaded it. A copy that did not
  // loaded what another copy was still changing, so it must load again once it gets the
  // storage and never write what it loaded before (Prefs does this, see docs/prefs.md).
  // claim(): asks for the storage again when this copy does not hold it (the other copy may
  // have quit) and says whether it holds it now; when not, status() says why.
  // Storage no other copy can reach is always held.
  virtual bool held() const { return true; }
  virtual bool claim() { return true; }
};

}  // namespace engine
