#include "game/ads/UserConsentManager.h"

#include "engine/adsplugin/AdsPlugin.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/MediationSettings.h"
#include "game/ads/QuorvelAdsHelperClass.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

namespace {
constexpr double kStoredAnswerDelay = 2.0;  // seconds from the first frame to the plug-in start
constexpr double kAnswerDelay = 1.0;        // seconds from the answer to the plug-in start
constexpr double kNextSceneDelay = 5.0;     // seconds from the plug-in start to the next scene

void LogConsent(bool consent) {
  engine::Log::info(engine::AdsPlugin::consent_log_line(consent));
}
}  // namespace

UserConsentManager::UserConsentManager() {
  bind_operation("OnClickYes", &UserConsentManager::OnClickYes);
  bind_operation("OnClickNo", &UserConsentManager::OnClickNo);
  bind_operation("LoadNextScene", &UserConsentManager::LoadNextScene);
  bind_operation("Loading", &UserConsentManager::Loading);
}

bool UserConsentManager::InFirstScene() {
  const engine::Scene* scene = engine::Engine::current().active_scene();
  return scene && scene->build_index() == 0;
}

void UserConsentManager::start() {
  if (!InFirstScene()) {
    Background->set_active(false);
    PrivacyButton->set_active(true);
    return;
  }
  engine::Prefs& store = SavedProgress::store();
  if (store.get_int(PrefKeys::TermsShown) == 0) {
    TermsPanel->set_active(true);
    return;
  }
  MediationSettings::userConsent = store.get_int(PrefKeys::userConsent) != 0;
  LogConsent(MediationSettings::userConsent);
  invoke("LoadNextScene", kStoredAnswerDelay);
}

void UserConsentManager::OnClickYes() {
  Answer(true);
}

void UserConsentManager::OnClickNo() {
  Answer(false);
}

void UserConsentManager::Answer(bool consent) {
  engine::Prefs& store = SavedProgress::store();
  store.set_int(PrefKeys::userConsent, consent ? 1 : 0);
  store.set_int(PrefKeys::TermsShown, 1);
  MediationSettings::userConsent = consent;
  LogConsent(consent);
  // A plug-in already running stops personalising the moment the player says no, instead of
  // keeping the old answer until the next launch.
  if (engine::AdsPlugin* plugin = QuorvelAdsHelperClass::plugin().get_if();
      plugin && plugin->started())
    plugin->set_consent(consent);
  TermsPanel->set_active(false);
  if (InFirstScene()) {
    // A second answer before the start replaces the first instead of starting twice.
    cancel_invoke("LoadNextScene");
    invoke("LoadNextScene", kAnswerDelay);
  }
}

void UserConsentManager::LoadNextScene() {
  engine::AdsPlugin& plugin = *QuorvelAdsHelperClass::plugin();
  plugin.start(MediationSettings::userConsent, &QuorvelAdsHelperClass::LoadAllAds);
  engine::Log::info("Init");
  invoke("Loading", kNextSceneDelay);
}

void UserConsentManager::Loading() {
  engine::Engine& engine = engine::Engine::current();
  engine.load_scene(engine.active_scene()->build_index() + 1);
}

}  // namespace game
