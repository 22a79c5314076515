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
  };

  MemoryPrefsBackend() : storage_(std::make_shared<Storage>()) {}
  explicit MemoryPrefsBackend(std::shared_ptr<Storage> storage) : storage_(std::move(storage)) {}

  PrefsData load() override { return storage_->data; }
  bool save(const PrefsData& data) override;
  std::string describe() const override { return "memory"; }
  SaveStatus status() const override {
    return last_failed_ ? SaveStatus{false, storage_->fail_reason} : SaveStatus{};
  }

  const std::shared_ptr<Storage>& storage() const { return storage_; }

 private:
  std::shared_ptr<Storage> storage_;
  bool last_failed_ = false;
};

}  // namespace engine
