/*
 * Stores a save in the shared storage as a whole, or refuses it and leaves the stored data
 * untouched.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

#include "engine/core/Log.h"

namespace engine {

bool MemoryPrefsBackend::save(const PrefsData& data) {
  // Only load() updates held_at_load_, so a successful claim() alone does not unlock saving.
  if (storage_->held_elsewhere || !held_at_load_) {
    Log::error("prefs: memory backend refused a save (another copy holds it, or held it at load)");
    return false;
  }
  if (storage_->fail_saves) {
    ++storage_->failed_saves;
    last_failed_ = true;
    Log::error("prefs: memory backend refused a save (fail_saves is set)");
    return false;
  }
  last_failed_ = false;
  storage_->data = data;
  ++storage_->saves;
  return true;
}

}  // namespace engine
