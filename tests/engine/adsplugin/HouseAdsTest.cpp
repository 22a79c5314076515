/*
 * Drives house adverts through loading, showing, closing and paying, on an engine stepped by hand
 * so that each wait is an exact number of frames. The fixture puts one HouseAds component in a
 * scene with short timings; a typical test calls start, asks for a load, steps ten frames, shows
 * the advert and then reads the view's texts and the plug-in's flags. Presses go through the UI
 * system, so covering and button binding are exercised too. Rewards are announced on an event
 * reached through a static call, which the fixture counts in a field that tests reset when they
 * need a fresh count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/adsplugin/HouseAds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::AdPosition;
using engine::AdSize;
using engine::AdsPlugin;
using engine::HouseAds;

namespace {

constexpr const char* kInterstitial = "unit-interstitial";
constexpr const char* kRewarded = "unit-rewarded";
constexpr const char* kBanner = "unit-banner";
constexpr const char* kRectangle = "unit-rectangle";

// 1 s to load, closable after 3 s, a 5 s video; frames of 0.1 s.
struct HouseAdsTest : ::testing::Test {
  engine::Engine engine;
  engine::UiSystem ui;
  engine::LogCapture log;
  // Borrowed from the scene that created it, never deleted here. It stays usable after another
  // scene loads because the component outlives scene changes, which the last test checks.
  HouseAds* ads = nullptr;
  int paid = 0;
  engine::Event<>::Id paid_id = 0;

  void SetUp() override {
    engine.add_scene("Startup", [](engine::Scene& s) {
      s.create("Ads").add_component<HouseAds>(HouseAds::Timing{1.0, 3.0, 5.0});
    });
    engine.add_scene("MainMenu", [](engine::Scene& s) { s.create("Menu"); });
    engine.load_scene("Startup");
    // The scene is already built when load_scene returns, so the component can be looked up before
    // the first frame.
    ads = engine.find_object_of_type<HouseAds>().get();
    frames(1);
    // The handler captures this fixture, so its id is kept for TearDown to remove it; left
    // subscribed, it would write to a destroyed fixture when a later test earns a reward.
    paid_id = AdsPlugin::rewarded_video_completed().add_fn(nullptr, [this] { ++paid; });
  }
  void TearDown() override { AdsPlugin::rewarded_video_completed().remove_id(paid_id); }

  // With 0.1 s steps, 10 frames are one load, 30 the interstitial's wait and 50 a whole rewarded
  // video.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(0.1);
  }
  // A press and release at the button's centre, through hit-testing like a finger.
  void tap(const engine::Button& b) {
    // The button's rectangle is in canvas units and the pointer works in screen positions, so the
    // centre is converted first. Press and release share pointer id 0 to make one click.
    const auto* canvas = engine::UiSystem::canvas_of(b.game_object());
    const engine::Vec2 at = canvas->canvas_to_screen(b.rect()).center();
    ui.pointer_down(0, at);
    ui.pointer_up(0, at);
  }
  engine::Button& close() const { return ads->view().close_button(); }
  std::string close_label() const { return ads->view().close_label().text(); }
  std::string countdown() const { return ads->view().countdown_text().text(); }
  // Compares whole lines, so a consent line with any text around the flag does not match.
  bool line_is(const std::string& exact) const {
    const auto& l = log.lines();
    return std::find(l.begin(), l.end(), exact) != l.end();
  }
};

TEST_F(HouseAdsTest, NothingLoadsBeforeStartThenStartLogsTheBareConsentAndCallsBack) {
  ads->load_interstitial(kInterstitial);
  ads->load_rewarded(kRewarded);
  ads->load_banner(kBanner, AdSize::SmartBanner, AdPosition::Top);
  // The repeated call checks that the complaint about loading too early is logged once, not per
  // call.
  ads->load_banner(kBanner, AdSize::SmartBanner, AdPosition::Top);
  ads->show_banner(kBanner);
  // Three times the load time, so a request that had been accepted would have finished by now.
  frames(30);
  EXPECT_FALSE(ads->is_interstitial_loaded(kInterstitial));
  EXPECT_FALSE(ads->is_rewarded_loaded(kRewarded));
  EXPECT_FALSE(ads->is_banner_visible(kBanner));
  EXPECT_EQ(log.count("load banner before start"), 1);

  int started = 0;
  ads->start(true, [&] {
    ++started;
    EXPECT_TRUE(ads->started()) << "the game may load adverts from the callback";
  });
  // No frame passes between start and this check, so the callback has to run inside start itself.
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(line_is("true")) << "the consent line holds the flag and nothing else";
  EXPECT_TRUE(ads->consent());
  EXPECT_FALSE(ads->personalised()) << "house adverts never use personal data";

  ads->set_consent(false);  // a changed answer counts at once, not from the next launch
  EXPECT_FALSE(ads->consent());
  EXPECT_TRUE(line_is("false"));

  ads->load_rewarded(kRewarded);
  frames(10);
  EXPECT_TRUE(ads->is_rewarded_loaded(kRewarded));
  // The ten frames just stepped would also have finished the interstitial, had start picked up the
  // earlier request.
  EXPECT_FALSE(ads->is_interstitial_loaded(kInterstitial)) << "calls before start were dropped";
}

TEST_F(HouseAdsTest, EveryPlacementLoadsInOneRealSecondEvenWhileTheGameIsFrozen) {
  struct Case {
    const char* name;
    std::function<void(HouseAds&)> load;
    std::function<bool(const HouseAds&)> loaded;
  };
  const Case cases[] = {
      {"interstitial", [](HouseAds& a) { a.load_interstitial(kInterstitial); },
       [](const HouseAds& a) { return a.is_interstitial_loaded(kInterstitial); }},
      {"rewarded", [](HouseAds& a) { a.load_rewarded(kRewarded); },
       [](const HouseAds& a) { return a.is_rewarded_loaded(kRewarded); }},
      {"banner", [](HouseAds& a) { a.load_banner(kBanner, AdSize::Banner, AdPosition::Bottom); },
       [](const HouseAds& a) { return a.is_banner_loaded(kBanner); }},
      {"rectangle", [](HouseAds& a) { a.request_rectangle(kRectangle, AdPosition::BottomRight); },
       [](const HouseAds& a) { return a.is_rectangle_loaded(); }},
  };
  ads->start(false);
  // Freezes game time only; the load timers have to run on the real step.
  engine.set_time_scale(0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.load(*ads);
    // Nine frames are 0.9 s, still short; the tenth completes the second. Ten additions of 0.1 in
    // double precision come to just under 1, so the load must not miss that frame through
    // rounding.
    frames(9);
    EXPECT_FALSE(c.loaded(*ads));
    frames(1);
    EXPECT_TRUE(c.loaded(*ads));
  }
}

TEST_F(HouseAdsTest, AFullScreenAdvertThatIsNotLoadedShowsNothingAndIsLoggedOnce) {
  const std::function<void()> shows[] = {[&] { ads->show_interstitial(kInterstitial); },
                                         [&] { ads->show_rewarded(kRewarded); }};
  ads->start(false);
  ads->load_interstitial(kInterstitial);
  ads->load_rewarded(kRewarded);
  frames(5);  // both still loading
  for (const auto& show : shows) {
    // Cleared for each kind, so the count of one below covers two refused shows of the same
    // advert.
    log.clear();
    show();
    show();
    EXPECT_FALSE(ads->is_showing_fullscreen());
    EXPECT_EQ(log.count("not loaded"), 1);
  }
  frames(5);
  ads->show_rewarded(kRewarded);
  EXPECT_TRUE(ads->is_showing_fullscreen()) << "loaded now";
  // Putting the video up pays nothing by itself.
  EXPECT_EQ(paid, 0);
}

TEST_F(HouseAdsTest, InterstitialCountsDownOnItsCloseButtonThenClosesByPointerAndReloads) {
  ads->start(false);
  engine.set_time_scale(0.0);  // the game is paused under the advert
  ads->load_interstitial(kInterstitial);
  frames(10);
  ads->show_interstitial(kInterstitial);
  ASSERT_TRUE(ads->is_showing_fullscreen());
  EXPECT_FALSE(ads->is_interstitial_loaded(kInterstitial)) << "on screen is not loaded";
  EXPECT_EQ(close_label(), "3");
  EXPECT_EQ(countdown(), "You can close this in 3 s");

  tap(close());
  EXPECT_TRUE(ads->is_showing_fullscreen()) << "not closable yet";
  ads->CloseAdvert();
  EXPECT_TRUE(ads->is_showing_fullscreen()) << "not even by calling the operation";

  // After 2.9 s, 0.1 s is left and the label still reads 1: remaining seconds are rounded up, so 0
  // is not shown before the X.
  frames(29);
  EXPECT_EQ(close_label(), "1");
  tap(close());
  EXPECT_TRUE(ads->is_showing_fullscreen());
  frames(1);
  EXPECT_EQ(close_label(), "X");
  // The button is tied to the operation by name, so renaming CloseAdvert or HouseAds breaks this
  // check.
  EXPECT_TRUE(close().is_bound_to("CloseAdvert", "HouseAds"));
  tap(close());
  EXPECT_FALSE(ads->is_showing_fullscreen());
  EXPECT_FALSE(ads->view().panel_visible());

  // The reload is timed from the close and needs no new load call: 0.9 s is too early, 1.0 s is
  // enough.
  frames(9);
  EXPECT_FALSE(ads->is_interstitial_loaded(kInterstitial));
  frames(1);
  EXPECT_TRUE(ads->is_interstitial_loaded(kInterstitial)) << "the next one loads after a close";
}

TEST_F(HouseAdsTest, ShowAfterLoadingPutsTheInterstitialUpWhenItArrives) {
  ads->start(false);
  // The true asks for the advert to be shown once loaded, so this call also starts the load and no
  // second show follows.
  ads->show_interstitial(kInterstitial, true);
  EXPECT_FALSE(ads->is_showing_fullscreen());
  frames(10);
  EXPECT_TRUE(ads->is_showing_fullscreen());
}

TEST_F(HouseAdsTest, RewardedVideoPaysOnceOnlyWhenClosedAfterItsCountdown) {
  struct Case {
    int watched_frames;
    int paid;
  };
  // 49 frames are 4.9 s and earn nothing, 50 reach the 5 s exactly, and 80 run 3 s past the end
  // yet still pay only once.
  const Case cases[] = {{0, 0}, {49, 0}, {50, 1}, {80, 1}};
  ads->start(true);
  ads->load_rewarded(kRewarded);
  frames(10);
  for (const Case& c : cases) {
    SCOPED_TRACE("watched " + std::to_string(c.watched_frames) + " frames");
    paid = 0;
    ASSERT_TRUE(ads->is_rewarded_loaded(kRewarded));
    ads->show_rewarded(kRewarded);
    ASSERT_TRUE(ads->is_showing_fullscreen());
    EXPECT_EQ(countdown(), "Reward in 5 s");
    frames(c.watched_frames);
    EXPECT_EQ(paid, 0) << "nothing is paid before the close";
    // Kept to show that closing a fully watched video leaves its message alone, with no warning
    // put in its place.
    const std::string before = ads->view().message_text().text();
    tap(close());
    if (c.paid == 0) {
      // Before the end the first close only warns: the video stays, the message says why.
      ASSERT_TRUE(ads->is_showing_fullscreen());
      EXPECT_EQ(ads->view().message_text().text(), ads->texts().rewarded_early);
      // The second early press does close the video, unpaid, and leaves the notice on screen.
      tap(close());
      EXPECT_EQ(ads->view().notice_text().text(), ads->texts().rewarded_not_given);
      EXPECT_TRUE(ads->view().notice_text().game_object().active_in_hierarchy());
    } else {
      EXPECT_EQ(before, ads->view().message_text().text());
      EXPECT_FALSE(ads->view().notice_text().game_object().active_in_hierarchy())
          << "a watched video is not told off";
    }
    EXPECT_FALSE(ads->is_showing_fullscreen());
    EXPECT_EQ(paid, c.paid);
    // 3.1 s is one frame past the notice's time and also covers the 1 s reload, which the next
    // round's first assertion relies on.
    frames(31);  // the notice goes after 3 s; the next video loads
    EXPECT_FALSE(ads->view().notice_text().game_object().active_in_hierarchy());
  }
  // Warned, then watched to the end after all: it pays, and the warning goes.
  paid = 0;
  ads->show_rewarded(kRewarded);
  frames(10);
  tap(close());
  // 10 frames before the warning and 40 after make the full 50, so the warning neither restarts
  // nor pauses the countdown.
  frames(40);
  EXPECT_EQ(ads->view().message_text().text(), ads->texts().rewarded);
  tap(close());
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(ads->view().notice_text().game_object().active_in_hierarchy());
  frames(10);
  ads->show_rewarded(kRewarded);
  // 2 s of the 5 have gone, leaving 3; the 30 frames after that use up the rest.
  frames(20);
  EXPECT_EQ(countdown(), "Reward in 3 s");
  frames(30);
  EXPECT_EQ(countdown(), "Reward earned! Close to collect.");
}

TEST_F(HouseAdsTest, BannersByUnitAndTheRectangleShowWhereAskedAndBelowFullScreenAdverts) {
  ads->start(false);
  ads->show_banner(kBanner);
  EXPECT_EQ(log.count("no banner was loaded"), 1);
  frames(1);
  EXPECT_FALSE(ads->is_banner_visible(kBanner)) << "a unit without a banner shows nothing";

  ads->load_banner(kBanner, AdSize::SmartBanner, AdPosition::Top);
  // Asked for while still loading, the banner is remembered and appears when the load ends,
  // without another show call.
  ads->show_banner(kBanner);
  EXPECT_FALSE(ads->is_banner_visible(kBanner)) << "not before its advert has loaded";
  frames(10);
  ASSERT_TRUE(ads->is_banner_visible(kBanner));
  const engine::Rect strip =
      ads->view().banner(kBanner)->get_component<engine::RectTransform>()->rect();
  EXPECT_EQ(strip.y, 0.0f);
  EXPECT_EQ(strip.w, engine::Canvas::kReferenceResolution.x) << "a smart banner spans the width";

  ads->request_rectangle(kRectangle, AdPosition::BottomRight);
  frames(10);
  // Unlike the banner above, no show was requested, so a loaded rectangle stays hidden until
  // show_rectangle.
  EXPECT_FALSE(ads->is_rectangle_visible());
  ads->show_rectangle();
  EXPECT_TRUE(ads->is_rectangle_visible());
  EXPECT_TRUE(ads->is_banner_visible(kBanner)) << "the rectangle sits beside the banner";
  const engine::Rect rect =
      ads->view().banner(kRectangle)->get_component<engine::RectTransform>()->rect();
  // The far corner lies exactly on the canvas's bottom-right corner, with no margin.
  EXPECT_EQ(rect.max(), engine::Canvas::kReferenceResolution);

  ads->hide_banner(kBanner);
  EXPECT_FALSE(ads->is_banner_visible(kBanner));
  EXPECT_TRUE(ads->is_rectangle_visible());

  // A full-screen advert covers the rectangle: a press on it reaches the panel, not the game.
  ads->load_interstitial(kInterstitial);
  frames(10);
  ads->show_interstitial(kInterstitial);
  const engine::Vec2 on_rectangle = rect.center();
  // Compares addresses: the topmost hit at the rectangle's centre has to be the advert's own
  // panel.
  EXPECT_EQ(ui.raycast(on_rectangle), &ads->view().panel());
}

TEST_F(HouseAdsTest, ThePlugInAndItsLoadedAdvertsOutliveSceneLoads) {
  ads->start(false);
  ads->load_rewarded(kRewarded);
  frames(10);
  // This scene creates no HouseAds, so whatever is found afterwards must be the first one, carried
  // over.
  engine.load_scene("MainMenu");
  frames(1);
  auto found = engine.find_object_of_type<AdsPlugin>();
  ASSERT_TRUE(found);
  // The same address rules out a replacement, and the loaded flag below shows its state came
  // along.
  EXPECT_EQ(found.get(), ads);
  EXPECT_TRUE(found->is_rewarded_loaded(kRewarded));
}

}  // namespace
