/*
 * Runs the start-up and menu scenes on a headless runtime and checks when adverts may start, what
 * the player's consent answer changes and which adverts can show together. Game builds both scenes
 * and advances time in fixed frames, so delays are checked by looking just before and just after
 * the moment they are due. A launch goes from the consent screen to the start of the HouseAds
 * plug-in and then to the menu, whose ad manager shows a banner. FacadeTest begins where that
 * sequence has finished.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/adsplugin/HouseAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/DemoAdsCaller.h"
#include "game/ads/MediationSettings.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/QuorvelAdsHelperClass.h"
#include "game/ads/UserConsentManager.h"
#include "game/core/PrefKeys.h"

using engine::GameObject;
using engine::HouseAds;
using engine::Scene;
using game::MediationSettings;
using game::PrefKeys;
using game::QuorvelAdsHelperClass;
using game::UserConsentManager;
using M = game::MediationSettings;

namespace {

constexpr double kDt = 0.05;  // seconds per frame

// One run of the game: the start-up scene (consent screen, plug-in) and a menu scene that offers
// the privacy control and carries an ad manager. Adverts load in 1 s; a rewarded video lasts 5 s.
struct Game {
  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  // Refers into the runtime, so rt has to be declared first: members are initialised in the order
  // of declaration.
  engine::Engine& engine = rt->engine();
  engine::LogCapture log;
  double now = 0.0;  // seconds since launch

  Game() {
    // Both of these are static and outlive a Game. Without the reset, a run would begin with the
    // answer and the manager of the one before it.
    MediationSettings::userConsent = false;
    game::runstate::MyAdsManager::instance = nullptr;
    engine.add_scene("Startup", [](Scene& s) {
      s.create("Ads").add_component<HouseAds>(HouseAds::Timing{1.0, 3.0, 5.0});
      consent_screen(s);
    });
    engine.add_scene("MainMenu", [](Scene& s) {
      consent_screen(s);
      s.create("AdsManager").add_component<game::MyAdsManager>();
      s.create("Demo").add_component<game::DemoAdsCaller>().status =
          s.create("Status").add_component<engine::Text>();
    });
  }

  // Both scenes use this, so the answer can be given at launch or changed later from the menu.
  static void consent_screen(Scene& s) {
    GameObject& root = s.create("Consent");
    auto& consent = root.add_component<UserConsentManager>();
    GameObject& terms = s.create("TermsPanel", &root);
    terms.set_active(false);
    // The string serves as both the button's object name and the operation it calls, so
    // press("OnClickYes") finds the button and triggers the handler of the same name.
    for (const char* answer : {"OnClickYes", "OnClickNo"})
      s.create(answer, &terms).add_component<engine::Button>().add_on_click(consent, answer);
    consent.TermsPanel = terms;
    consent.PrivacyButton = s.create("PrivacyButton", &root);
    consent.PrivacyButton->set_active(false);
    consent.Background = s.create("Background", &root);
  }

  void launch() {
    engine.load_scene("Startup");
    now = 0.0;
  }
  // Steps until `t` seconds after launch.
  void run_to(double t) {
    // Repeated sums of 0.05 drift slightly; the tolerance keeps a total that falls a hair short of
    // `t` from costing an extra frame, which would upset checks set 0.05 s from a deadline.
    while (now + 1e-9 < t) {
      engine.step(kDt);
      now += kDt;
    }
  }
  void run_for(double seconds) { run_to(now + seconds); }
  // Finds inactive objects too, such as the closed TermsPanel. The result is dereferenced
  // unchecked, so the name must exist in the active scene.
  GameObject& obj(const char* name) { return *engine.active_scene()->find(name); }
  bool press(const char* name) { return obj(name).get_component<engine::Button>()->click(); }
  HouseAds& ads() { return *engine.find_object_of_type<HouseAds>(true); }
  std::string scene() { return engine.active_scene()->name(); }
  // Compares whole lines, so "true" does not match a longer line that merely contains it.
  bool logged(const std::string& exact) const {
    const auto& l = log.lines();
    return std::find(l.begin(), l.end(), exact) != l.end();
  }
  // Every line that mentions the consent is the bare flag, and no unit id is ever logged.
  void expect_bare_consent_lines() const {
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << line;
      if (line.find("true") != std::string::npos || line.find("false") != std::string::npos) {
        // A line such as "consent: true" would fail here: a line containing either word has to be
        // that word and nothing else.
        EXPECT_TRUE(line == "true" || line == "false") << line;
      }
    }
  }
};

TEST(ConsentTest, FirstLaunchAsksAndWaitsThenStartsAfter1sAndOpensTheMenu5sLater) {
  for (const char* answer : {"OnClickYes", "OnClickNo"}) {
    SCOPED_TRACE(answer);
    const bool yes = std::string(answer) == "OnClickYes";
    // A new Game per answer gives each pass its own runtime, with the question still unanswered.
    Game g;
    g.launch();
    // Far longer than any delay in the sequence, which shows that it is waiting for the answer and
    // not for a timer.
    g.run_to(30.0);
    EXPECT_TRUE(g.obj("TermsPanel").active_self());
    EXPECT_FALSE(g.ads().started());
    EXPECT_FALSE(g.logged("Init"));
    EXPECT_EQ(g.scene(), "Startup");

    ASSERT_TRUE(g.press(answer));
    EXPECT_FALSE(g.obj("TermsPanel").active_self());
    EXPECT_EQ(g.rt->prefs().get_int(PrefKeys::TermsShown), 1);
    EXPECT_EQ(g.rt->prefs().get_int(PrefKeys::userConsent), yes ? 1 : 0);
    // The checks sit at 0.95 s and 1.05 s after the answer, one frame either side of the 1 s
    // delay.
    g.run_for(0.95);
    EXPECT_FALSE(g.ads().started());
    g.run_for(0.1);
    EXPECT_TRUE(g.ads().started());
    EXPECT_EQ(g.ads().consent(), yes);
    EXPECT_TRUE(g.logged("Init"));
    EXPECT_TRUE(g.logged(yes ? "true" : "false"));

    // Now 5.95 s after the answer; the menu is due at 6 s, which is 1 s to start and 5 s more.
    g.run_for(4.9);
    EXPECT_EQ(g.scene(), "Startup");
    g.run_for(0.1);
    EXPECT_EQ(g.scene(), "MainMenu");
    g.expect_bare_consent_lines();
  }
}

TEST(ConsentTest, LaterLaunchStartsAfter2sWithTheStoredAnswerAndNoQuestion) {
  Game g;
  g.rt->prefs().set_int(PrefKeys::TermsShown, 1);
  g.rt->prefs().set_int(PrefKeys::userConsent, 7);  // any value but 0 counts as agreed
  g.launch();
  g.run_to(1.95);
  EXPECT_FALSE(g.obj("TermsPanel").active_self());
  EXPECT_FALSE(g.ads().started());
  // The stored answer is already logged at 1.95 s, before the plug-in starts.
  EXPECT_TRUE(g.logged("true"));
  g.run_to(2.05);
  EXPECT_TRUE(g.ads().started());
  EXPECT_TRUE(g.ads().consent());
  // Due at 7 s: the 2 s start delay and the same 5 s wait as on a first launch.
  g.run_to(6.95);
  EXPECT_EQ(g.scene(), "Startup");
  g.run_to(7.05);
  EXPECT_EQ(g.scene(), "MainMenu");
  g.expect_bare_consent_lines();
}

TEST(ConsentTest, AChangedAnswerInALaterSceneReachesTheRunningPluginAtOnceAndLoadsNothing) {
  Game g;
  g.rt->prefs().set_int(PrefKeys::TermsShown, 1);
  g.rt->prefs().set_int(PrefKeys::userConsent, 1);
  g.launch();
  g.run_to(7.1);
  ASSERT_EQ(g.scene(), "MainMenu");
  EXPECT_FALSE(g.obj("Background").active_self());
  EXPECT_TRUE(g.obj("PrivacyButton").active_self());
  ASSERT_TRUE(g.ads().consent());

  // Opened directly, since the PrivacyButton object in this fixture carries no Button to press.
  g.obj("TermsPanel").set_active(true);  // the privacy control opens the question
  ASSERT_TRUE(g.press("OnClickNo"));
  // No frame is stepped after the press, so the handler itself must have passed the answer to the
  // plug-in.
  EXPECT_FALSE(g.ads().consent()) << "not personalised one frame longer after a no";
  EXPECT_FALSE(MediationSettings::userConsent);
  EXPECT_EQ(g.rt->prefs().get_int(PrefKeys::userConsent), 0);
  // The 10 s that follow outlast the 5 s wait of the first launch, so a second run of that
  // sequence would show up in the count.
  const auto loads = g.engine.scene_loads();
  g.run_for(10.0);
  EXPECT_EQ(g.engine.scene_loads(), loads);
  EXPECT_EQ(g.ads().started(), true);
  g.expect_bare_consent_lines();
}

// After start: both interstitials, the smart banner and the rewarded video are loaded.
struct FacadeTest : ::testing::Test {
  Game g;
  void SetUp() override {
    g.rt->prefs().set_int(PrefKeys::TermsShown, 1);
    g.launch();
    g.run_to(7.1);  // the menu scene is open and its ad manager has asked for the smart banner
    // A fatal failure in SetUp keeps the test body from running, so the tests below can rely on
    // the menu being open.
    ASSERT_EQ(g.scene(), "MainMenu");
  }
  HouseAds& ads() { return g.ads(); }
};

TEST_F(FacadeTest, StartLoadsEveryPlacementAndTheManagerShowsTheSmartBanner) {
  // The plug-in started at 2 s and a load takes 1 s, so by 7.1 s the first loads are long done.
  EXPECT_TRUE(ads().is_interstitial_loaded(M::videoInterstial));
  EXPECT_TRUE(ads().is_interstitial_loaded(M::cpInterstial));
  EXPECT_TRUE(QuorvelAdsHelperClass::IsRewardedAvailable());
  EXPECT_TRUE(ads().is_banner_visible(M::smartBannerAdUnitId));
  EXPECT_EQ(game::runstate::MyAdsManager::instance.get_if(),
            g.engine.find_object_of_type<game::MyAdsManager>().get_if());
}

TEST_F(FacadeTest, BannersExcludeEachOtherButTheRectangleShowsBesideOne) {
  auto& manager = *g.engine.find_object_of_type<game::MyAdsManager>();
  manager.LoadRect();
  // Just over the 1 s load time; the rectangle has to be loaded before it can be shown.
  g.run_for(1.1);
  manager.showRectBAnner();
  EXPECT_TRUE(ads().is_rectangle_visible());
  EXPECT_TRUE(ads().is_banner_visible(M::smartBannerAdUnitId));

  manager.showSmartBanner();
  EXPECT_FALSE(ads().is_rectangle_visible()) << "a banner show hides the rectangle";
  EXPECT_TRUE(ads().is_banner_visible(M::smartBannerAdUnitId));

  QuorvelAdsHelperClass::LoadSimpleBanner();
  g.run_for(1.1);
  QuorvelAdsHelperClass::ShowSimpleBanner();
  EXPECT_TRUE(ads().is_banner_visible(M::simpleBannerAdUnitId));
  EXPECT_FALSE(ads().is_banner_visible(M::smartBannerAdUnitId));

  auto& demo = *g.engine.find_object_of_type<game::DemoAdsCaller>();
  // Still the initial text although a banner is up: the banners so far were shown through the
  // manager and the helper, not through this object.
  EXPECT_EQ(demo.status->text(), "No Banner");
  demo.ShowAdaptiveBanner();
  g.run_for(1.1);
  EXPECT_TRUE(ads().is_banner_visible(M::adaptiveBannerAdUnit));
  EXPECT_EQ(demo.status->text(), "Showing Adaptive Banner");
  demo.HideAllBanners();
  for (const std::string* unit : {&M::smartBannerAdUnitId, &M::simpleBannerAdUnitId})
    EXPECT_FALSE(ads().is_banner_visible(*unit));
}

TEST_F(FacadeTest, ARewardedCallbackStaysSubscribedAndAnEarlyCloseOrAMissingVideoPaysNothing) {
  int paid = 0;
  // The callback goes on a static event and stays there after the video closes, which is what the
  // final count relies on.
  QuorvelAdsHelperClass::ShowRewardedVideo([&] { ++paid; });
  g.run_for(2.0);
  ads().CloseAdvert();  // before the end of the 5 s video: asks first
  // The second call confirms the early close, and the video ends unpaid with 2 of its 5 seconds
  // played.
  ads().CloseAdvert();
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(QuorvelAdsHelperClass::IsRewardedAvailable());
  QuorvelAdsHelperClass::ShowRewardedVideo();  // nothing loaded yet: nothing shown
  EXPECT_FALSE(ads().is_showing_fullscreen());

  g.run_for(1.1);  // the next video was requested after the close
  // Passes no callback, so a payment can come only from the earlier subscription.
  QuorvelAdsHelperClass::ShowRewardedVideo();
  g.run_for(5.1);
  // The 5 s have played out, so one call is enough to close.
  ads().CloseAdvert();
  EXPECT_EQ(paid, 1) << "the callback of an earlier show is paid for this video too";
  // The subscribed lambda holds a reference to the local `paid`. Left on the static event, it
  // would dangle once this test returns, and a later completed video would write through it.
  engine::AdsPlugin::rewarded_video_completed().clear();
}

TEST(FacadeWithoutPluginTest, AMissingPluginEndsOnlyTheCallingHandler) {
  Game g;
  g.engine.add_scene("Bare",
                     [](Scene& s) { s.create("AdsManager").add_component<game::MyAdsManager>(); });
  // Goes straight to a scene with an ad manager and no HouseAds, so the manager's calls find no
  // plug-in. Reaching the check after two frames shows that the engine kept running, and the log
  // names the helper.
  g.engine.load_scene("Bare");
  g.run_for(0.1);
  EXPECT_TRUE(g.log.contains("QuorvelAdsHelperClass"));
}

}  // namespace
