#pragma once

#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Keeps the saved data in memory, for tests. The storage is shared so that a test can still read
// it (or hand it to a second store, as after a restart) once the owning Prefs is gone.
class MemoryPrefsBackend : public PrefsBackend {
 public:
  struct Storage {
    PrefsData data;
    int saves = 0;         // successful saves
    int failed_saves = 0;  // saves refused because fail_saves was set
    bool fail_saves = false;
    std::string fail_reason = "the test refuses saves";  // the status a refused save reports
    // Another copy holds the storage: a load reads it, a save is refused until it lets go.
    bool held_elsewhere = false;
  };

  MemoryPrefsBackend() : storage_(std::make_shared<Storage>()) {}
  explicit MemoryPrefsBackend(std::shared_ptr<Storage> storage) : storage_(std::move(storage)) {}

  PrefsData load() override {
    held_at_load_ = !storage_->held_elsewhere;
    return storage_->data;
  }
  bool save(const PrefsData& data) override;
  std::string describe() const override { return "memory"; }
  SaveStatus status() const override {
    if (storage_->held_elsewhere) return {false, kHeldElsewhere};
    return last_failed_ ? SaveStatus{false, storage_->fail_reason} : SaveStatus{};
  }
  bool held() const override { return held_at_load_; }
  bool claim() override { return !storage_->held_elsewhere; }

  static constexpr const char* kHeldElsewhere = "another copy holds the store";

  const std::shared_ptr<Storage>& storage() const { return storage_; }

 private:
  std::shared_ptr<Storage> storage_;
  bool last_failed_ = false;
  bool held_at_load_ = true;
};

}  // namespace engine
