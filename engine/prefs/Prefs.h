#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
  // disk costs a few attempts a minute rather than one a frame. A copy that another copy keeps
  // out asks for the store every kClaimRetrySeconds, even with nothing to save, and loads it
  // again once it has it (docs/prefs.md).
  void commit_when_due(double real_seconds);

  // How a copy that loaded the store while another copy held it settles a key that both
  // changed, once it gets the store: from what it loaded (`base`, null when the key was
  // absent), its own value and the one stored now. Keys without a rule take this copy's value.
  using MergeRule = std::function<PrefValue(const PrefValue* base, const PrefValue& mine,
                                            const PrefValue& theirs)>;
  void set_merge_rule(std::string key, MergeRule rule);

  // Whether progress can be saved now (see PrefsBackend::status), for the game's notice.
  const SaveStatus& save_status() const { return status_; }
  // How often save_status().works has flipped since the store was built; a notice that
  // remembers it can tell "saving works again" from "saving always worked".
  int save_status_changes() const { return status_changes_; }

  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 30.0;
  // While another copy holds the store: how often this one asks for it.
  static constexpr double kClaimRetrySeconds = 2.0;

  // The most recently constructed store that is still alive, or nullptr.
  static Prefs* current();

 private:
  void set(std::string_view key, PrefValue value);
  void set_status(SaveStatus status);
  void fail(SaveStatus reported);
  // Gets the storage for this copy, loads it again and lays this copy's own changes since its
  // load over what is stored now; false while another copy (or a fault) keeps it.
  bool take_over();

  std::unique_ptr<PrefsBackend> backend_;
  PrefsData data_;
  // False while this copy works on a store it loaded without holding it; `loaded_` is what it
  // loaded then, so its own changes are the keys that differ from it.
  bool holds_ = true;
  PrefsData loaded_;
  std::map<std::string, MergeRule, std::less<>> rules_;
  bool dirty_ = false;
  SaveStatus status_;
  int status_changes_ = 0;
  double retry_delay_ = 0.0;  // seconds; 0 while saving works
  double retry_wait_ = 0.0;   // seconds left before the next try
};

}  // namespace engine
