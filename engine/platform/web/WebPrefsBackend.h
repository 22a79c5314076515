#pragma once

#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Saved progress in the browser's localStorage: one item (`key`) holding the same text as the
// desktop's prefs.json (FilePrefsBackend::encode). localStorage is synchronous, so the store
// is read before the first frame and every commit at the end of a frame is stored when save()
// returns; docs/web.md says why this and not IndexedDB. Storage the browser refuses (switched
// off, private mode) or that is full reports through status(), which the game's save notice
// shows; the game plays on with its in-memory copy.
class WebPrefsBackend : public PrefsBackend {
 public:
  // `key`: the localStorage item; `page_object`: the page's script object, window[page_object],
  // whose store.held says whether this tab holds the store.
  WebPrefsBackend(std::string key, std::string page_object)
      : key_(std::move(key)), page_object_(std::move(page_object)) {}

  PrefsData load() override;
  bool save(const PrefsData& data) override;
  std::string describe() const override { return "localStorage[\"" + key_ + "\"]"; }
  SaveStatus status() const override { return status_; }
  // One tab of the page saves at a time (the page's lock, apps/web/page/page.js): another
  // reads the store, says where progress is saved and takes over when that tab closes.
  bool held() const override { return held_at_load_; }
  bool claim() override;

  static constexpr const char* kOtherTab = "the game's other tab saves it";

  // What a storage call's outcome means for the player (the codes of the JS side).
  enum class Outcome { Ok = 0, Refused = 1, Full = 2 };
  static SaveStatus status_for(Outcome outcome);

 private:
  std::string key_;
  std::string page_object_;
  SaveStatus status_;
  std::string last_logged_;
  bool held_at_load_ = true;
};

}  // namespace engine
