/*
 * Reads and writes go to an in-memory map; a write that changes something marks it dirty, and
 * commit() hands the whole map to the backend, clearing the mark only on success. A failed save
 * starts a delay that commit_when_due() counts down, while a direct commit() or the destructor
 * tries at once. Live stores are also listed in construction order, so current() falls back to an
 * older store when the newest is destroyed.
 */
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Every live store in construction order; current() is the last one.
std::vector<Prefs*>& live_stores() {
  // As a local static, the list is built on first use, so it exists even for a store constructed
  // during static initialisation.
  static std::vector<Prefs*> stores;
  return stores;
}

}  // namespace

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
  // Backends promise not to throw; a store that starts from defaults still beats a crash when
  // one breaks that promise.
  try {
    data_ = backend_->load();
    set_status(backend_->status());
  } catch (const std::exception& e) {
    Log::error("prefs: loading " + backend_->describe() + " failed (" + e.what() +
               "); starting from defaults");
  }
  live_stores().push_back(this);
}

Prefs::~Prefs() {
  if (!commit()) {
    Log::error("prefs: the last changes to " + backend_->describe() +
               " could not be saved and are lost");
  }
  // Stores may be destroyed in any order, so this one is searched for rather than popped from the
  // end.
  auto& stores = live_stores();
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

std::int32_t Prefs::get_int(std::string_view key, std::int32_t def) const {
  const auto it = data_.find(key);
  if (it == data_.end()) return def;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : def;
}

std::string Prefs::get_string(std::string_view key, std::string_view def) const {
  const auto it = data_.find(key);
  if (it == data_.end()) return std::string(def);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(def);
}

void Prefs::set_int(std::string_view key, std::int32_t value) {
  set(key, value);
}

void Prefs::set_string(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

bool Prefs::has_key(std::string_view key) const {
  return data_.find(key) != data_.end();
}

void Prefs::set(std::string_view key, PrefValue value) {
  const auto it = data_.find(key);
  if (it == data_.end()) {
    data_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    // Values of different kinds compare unequal, so replacing the int 3 with the text "3" counts
    // as a change.
    it->second = std::move(value);
  } else {
    // Games re-write the same settings every frame; that must not cost a save per frame.
    return;
  }
  dirty_ = true;
}

bool Prefs::commit() {
  if (!dirty_) return true;
  bool saved = false;
  SaveStatus reported;
  try {
    saved = backend_->save(data_);
    reported = backend_->status();
  } catch (const std::exception& e) {
    Log::error("prefs: saving " + backend_->describe() + " failed (" + e.what() + ")");
  }
  if (saved) {
    dirty_ = false;
    retry_delay_ = 0.0;
    set_status({});
  } else {
    // Failures in a row wait 1, 2, 4, 8, 16 and then 30 s, because 32 is capped.
    retry_delay_ =
        retry_delay_ <= 0.0 ? kFirstRetrySeconds : std::min(retry_delay_ * 2.0, kMaxRetrySeconds);
    retry_wait_ = retry_delay_;
    // After an exception, or with a backend that keeps no status, `reported` still says saving
    // works, so a general reason stands in.
    if (reported.works) reported = {false, "the save could not be written"};
    set_status(std::move(reported));
  }
  return saved;
}

void Prefs::commit_when_due(double real_seconds) {
  if (!dirty_) return;
  if (retry_delay_ > 0.0) {
    retry_wait_ -= real_seconds;
    if (retry_wait_ > 0.0) return;
  }
  commit();
}

void Prefs::set_status(SaveStatus status) {
  // A new reason alone is stored but not counted as a flip.
  if (status.works != status_.works) ++status_changes_;
  status_ = std::move(status);
}

Prefs* Prefs::current() {
  const auto& stores = live_stores();
  return stores.empty() ? nullptr : stores.back();
}

}  // namespace engine
