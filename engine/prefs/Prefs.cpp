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
    holds_ = backend_->held();
    if (!holds_) {
      loaded_ = data_;
      // Another copy keeps the store: ask again now and then, as after a failed save.
      if (!status_.works) retry_delay_ = retry_wait_ = kClaimRetrySeconds;
    }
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

void Prefs::set_merge_rule(std::string key, MergeRule rule) {
  rules_[std::move(key)] = std::move(rule);
}

bool Prefs::take_over() {
  PrefsData stored;
  try {
    if (!backend_->claim()) return false;
    stored = backend_->load();
  } catch (const std::exception& e) {
    Log::error("prefs: taking over " + backend_->describe() + " failed (" + e.what() + ")");
    return false;
  }
  // Keys this copy never changed take what is stored now; a key only this copy changed takes
  // its value; a key both changed goes by its rule.
  PrefsData merged = stored;
  int own = 0;
  for (const auto& [key, mine] : data_) {
    const auto base_it = loaded_.find(key);
    const PrefValue* base = base_it == loaded_.end() ? nullptr : &base_it->second;
    if (base && *base == mine) continue;
    ++own;
    const auto theirs = stored.find(key);
    // Equal values can still be two changes: 500 coins earned here and 500 there.
    const bool both_changed = theirs != stored.end() && (!base || theirs->second != *base);
    const auto rule = rules_.find(key);
    merged[key] =
        both_changed && rule != rules_.end() ? rule->second(base, mine, theirs->second) : mine;
  }
  // Worth a line only when another copy changed the store meanwhile (not on a first start).
  if (stored != loaded_) {
    Log::info("prefs: this copy now holds " + backend_->describe() +
              "; loaded it again and kept its own " + std::to_string(own) + " changed value" +
              (own == 1 ? "" : "s"));
  }
  dirty_ = merged != stored;
  data_ = std::move(merged);
  loaded_.clear();
  holds_ = true;
  return true;
}

void Prefs::fail(SaveStatus reported) {
  retry_delay_ =
      retry_delay_ <= 0.0 ? kFirstRetrySeconds : std::min(retry_delay_ * 2.0, kMaxRetrySeconds);
  // Asking for the store costs a lock call, not a write: the other copy's quitting is seen soon.
  if (!holds_) retry_delay_ = kClaimRetrySeconds;
  retry_wait_ = retry_delay_;
  if (reported.works) reported = {false, "the save could not be written"};
  set_status(std::move(reported));
}

bool Prefs::commit() {
  if (!dirty_) return true;
  // What this copy loaded while another held the store is never written as it is.
  if (!holds_ && !take_over()) {
    fail(backend_->status());
    return false;
  }
  bool saved = !dirty_;  // the store already holds every change of this copy
  SaveStatus reported;
  try {
    if (!saved) {
      saved = backend_->save(data_);
      reported = backend_->status();
    }
  } catch (const std::exception& e) {
    Log::error("prefs: saving " + backend_->describe() + " failed (" + e.what() + ")");
  }
  if (saved) {
    dirty_ = false;
    retry_delay_ = 0.0;
    set_status({});
  } else {
    fail(std::move(reported));
  }
  return saved;
}

void Prefs::commit_when_due(double real_seconds) {
  // A copy kept out of the store looks again now and then even with nothing to save, so that
  // it shows what the other copy stored once that one has quit.
  const bool kept_out = !holds_ && !status_.works;
  if (!dirty_ && !kept_out) return;
  if (retry_delay_ > 0.0) {
    retry_wait_ -= real_seconds;
    if (retry_wait_ > 0.0) return;
  }
  if (dirty_) {
    commit();
  } else if (take_over()) {
    retry_delay_ = 0.0;
    set_status(backend_->status());
  } else {
    fail(backend_->status());
  }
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
