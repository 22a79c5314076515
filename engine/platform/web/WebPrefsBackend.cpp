#include "engine/platform/web/WebPrefsBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefsBackend.h"

// Reading: the item's text in a malloc'ed string (null when absent) and the outcome in
// *outcome. Touching window.localStorage itself throws where storage is switched off.
// clang-format off: the bodies are JavaScript, which clang-format would mangle
EM_JS(char*, sw_web_storage_get, (const char* key, int* outcome), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    HEAP32[outcome >> 2] = 0;
    return text == null ? 0 : allocateUTF8(text);
  } catch (e) {
    HEAP32[outcome >> 2] = 1;
    return 0;
  }
});
EM_JS(int, sw_web_storage_set, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 0;
  } catch (e) {
    const full = e && (e.name == 'QuotaExceededError' || e.code == 22 ||
                       e.name == 'NS_ERROR_DOM_QUOTA_REACHED');
    return full ? 2 : 1;
  }
});
// Whether this tab holds the store (the page's script object keeps page.store.held): 1 it does,
// 2 another tab does, 0 not known yet. A page without the lock is the only tab there is.
EM_JS(int, sw_web_store_held, (const char* page_object), {
  const page = window[UTF8ToString(page_object)];
  const store = page && page.store;
  if (!store) return 1;
  return store.held == true ? 1 : store.held == false ? 2 : 0;
});
// clang-format on

namespace engine {

SaveStatus WebPrefsBackend::status_for(Outcome outcome) {
  switch (outcome) {
    case Outcome::Ok:
      return {};
    case Outcome::Full:
      return {false, "the browser's storage for this page is full"};
    case Outcome::Refused:
      break;
  }
  return {false, "the browser refuses to store data"};
}

bool WebPrefsBackend::claim() {
  if (sw_web_store_held(page_object_.c_str()) == 1) return true;
  status_ = {false, kOtherTab};
  return false;
}

PrefsData WebPrefsBackend::load() {
  int outcome = 0;
  char* text = sw_web_storage_get(key_.c_str(), &outcome);
  status_ = status_for(static_cast<Outcome>(outcome));
  held_at_load_ = sw_web_store_held(page_object_.c_str()) == 1;
  if (!status_.works) {
    Log::warning("prefs: " + describe() + " cannot be read (" + status_.reason +
                 "); starting from defaults, progress will not be kept");
    return {};
  }
  if (!held_at_load_) {
    status_ = {false, kOtherTab};
    Log::info("prefs: " + describe() +
              " is saved by the game's other tab; this tab plays on "
              "without saving until that tab closes");
  }
  if (!text) return {};
  const std::string bytes = text;
  std::free(text);
  PrefsData data;
  if (const std::string problem = FilePrefsBackend::decode(bytes, data); !problem.empty()) {
    // Unusable text is dropped: the next save writes a fresh item (the browser has no place
    // to set a copy aside that a player could reach).
    Log::warning("prefs: " + describe() + " is damaged (" + problem + "); starting from defaults");
    return {};
  }
  return data;
}

bool WebPrefsBackend::save(const PrefsData& data) {
  // What a tab loaded while another held the store would put back that tab's older values;
  // Prefs loads again first once the store is this tab's.
  if (!held_at_load_ || !claim()) {
    status_ = {false, kOtherTab};
    return false;
  }
  const std::string text = FilePrefsBackend::encode(data);
  const auto outcome = static_cast<Outcome>(sw_web_storage_set(key_.c_str(), text.c_str()));
  status_ = status_for(outcome);
  if (!status_.works && status_.reason != last_logged_)
    Log::warning("prefs: cannot save to " + describe() + ": " + status_.reason);
  last_logged_ = status_.works ? "" : status_.reason;
  return status_.works;
}

}  // namespace engine
