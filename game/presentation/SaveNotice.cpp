#include "game/presentation/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace game {

std::string SaveNotice::cannot_save_text(const std::string& reason) {
  return reason.empty() ? "Progress cannot be saved" : "Progress cannot be saved: " + reason;
}

void SaveNotice::awake() {
  if (panel) panel->set_active(false);
  const engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return;
  // A scene that opens while saving fails says so at once; one that opens after saving came
  // back has nothing to report.
  seen_changes_ = prefs->save_status_changes();
  if (!prefs->save_status().works) show(cannot_save_text(prefs->save_status().reason));
}

void SaveNotice::update() {
  const engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return;
  const engine::SaveStatus& status = prefs->save_status();
  const double now = engine::Engine::current().unscaled_time();
  if (prefs->save_status_changes() != seen_changes_) {
    seen_changes_ = prefs->save_status_changes();
    if (status.works) {
      show(kSavedAgainText);
      hide_at_ = now + kSavedAgainSeconds;
    } else {
      show(cannot_save_text(status.reason));
      hide_at_ = -1.0;
    }
  } else if (!status.works && message && message->text() != cannot_save_text(status.reason)) {
    // The reason changed while saving stayed broken (the disk filled up, then became read-only).
    show(cannot_save_text(status.reason));
  }
  if (hide_at_ >= 0.0 && now >= hide_at_) {
    hide_at_ = -1.0;
    if (panel) panel->set_active(false);
  }
}

void SaveNotice::show(const std::string& text) {
  if (message) message->set_text(text);
  if (panel) panel->set_active(true);
}

}  // namespace game
