#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// The player's persistent key-value settings. Reads and writes work on an in-memory copy, so a
// write is visible to the next read at once; commit() (called by the engine at the end of every
// frame) hands the copy to the backend, so a crash loses at most the last frame's writes.
// A key holds either an int or a text; writing the other kind replaces it.
// Not thread-safe: use it from the main thread only.
class Prefs {
 public:
  // Loads at once and becomes Prefs::current().
  explicit Prefs(std::unique_ptr<PrefsBackend> backend);
  // Commits pending writes; the previous live store (if any) becomes current again.
  ~Prefs();
  // current() holds this object's address, so it stays where it was built.
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // `def` when the key is absent or holds a text.
  std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
  void set_int(std::string_view key, std::int32_t value);
  // `def` when the key is absent or holds an int.
  std::string get_string(std::string_view key, std::string_view def = "") const;
  void set_string(std::string_view key, std::string_view value);
  bool has_key(std::string_view key) const;

  // There are writes the backend has not saved yet.
  bool dirty() const { return dirty_; }
  // Saves if dirty, at once. On failure the store stays dirty, so a later commit retries.
  bool commit();
  // The runtime's end-of-frame call, with the frame's real step in seconds: commits when dirty,
  // but after a failed save waits before the next try (1 s, doubling up to 30 s), so a full
  // disk costs a few attempts a minute rather than one a frame.
  void commit_when_due(double real_seconds);

  // Whether progress can be saved now (see PrefsBackend::status), for the game's notice.
  const SaveStatus& save_status() const { return status_; }
  // How often save_status().works has flipped since the store was built; a notice that
  // remembers it can tell "saving works again" from "saving always worked".
  int save_status_changes() const { return status_changes_; }

  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 30.0;

  // The most recently constructed store that is still alive, or nullptr.
  static Prefs* current();

 private:
  void set(std::string_view key, PrefValue value);
  void set_status(SaveStatus status);

  std::unique_ptr<PrefsBackend> backend_;
  PrefsData data_;
  bool dirty_ = false;
  SaveStatus status_;
  int status_changes_ = 0;
  double retry_delay_ = 0.0;  // seconds; 0 while saving works
  double retry_wait_ = 0.0;   // seconds left before the next try
};

}  // namespace engine
