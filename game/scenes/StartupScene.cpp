/*
 * Lays out the title screen: background, title and tagline, a consent card on a dimmed panel and a
 * privacy button, plus menu music and a camera. One UserConsentManager on the canvas takes both
 * answers' clicks and gets references to the three objects it works on. The card's panel and the
 * privacy button start inactive, and nothing here activates them.
 */
#include "game/scenes/StartupScene.h"

#include "engine/adsplugin/HouseAds.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/ads/HouseAdTexts.h"
#include "game/ads/UserConsentManager.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyle.h"

namespace game {

using engine::Vec2;

void StartupScene::build(engine::Scene& s, const SceneAssets& assets) {
  // The plug-in is kept for the whole run, so building this scene again must find it rather than
  // add a second.
  if (!s.engine().find_object_of_type<engine::AdsPlugin>(true))
    s.create("AdsPlugin")
        .add_component<engine::HouseAds>(engine::HouseAds::Timing{}, HouseAdTexts::texts());
  assets.sound_controller(s, GameSounds::kMenuMusic);
  assets.camera(s, "TitleCamera", {0, 12, 30}, {0, 0, 0});

  UiKit ui(s);
  engine::GameObject& canvas = ui.canvas("Canvas");
  engine::GameObject& background = ui.panel(canvas, "Background", UiStyle::kBackdrop);
  ui.text(background, "Title", UiKit::Place::centre({0, -330}, {1400, 200}), "SKIPWAGON", 150,
          UiStyle::kAccent);
  ui.text(background, "Tagline", UiKit::Place::centre({0, -200}, {1400, 80}),
          "Ten missions. One garbage truck. A town that needs you.", 44, UiStyle::kText);

  // Added before the buttons, because they bind their clicks to this component.
  auto& consent = canvas.add_component<UserConsentManager>();
  engine::GameObject& terms = ui.panel(canvas, "TermsPanel", UiStyle::kDim);
  engine::GameObject& card = ui.box(terms, "Card", UiKit::Place::centre({0, 150}, {1200, 480}));
  card.add_component<engine::Image>().set_color(UiStyle::kCard);
  ui.text(card, "Question", UiKit::Place::at({0.5f, 0.0f}, {0, 60}, {1100, 260}),
          "Skipwagon is free and shows adverts.\nMay they be personalised for you?", 48,
          UiStyle::kText);
  // Anchor and pivot are both bottom centre, so Yes spans x -420 to -40 and No 40 to 420, leaving
  // an 80 unit gap.
  ui.button(card, "Yes", UiKit::Place::at({0.5f, 1.0f}, {-230, -70}, {380, 128}), "Yes", &consent,
            "OnClickYes", {}, UiStyle::kGo);
  ui.button(card, "No", UiKit::Place::at({0.5f, 1.0f}, {230, -70}, {380, 128}), "No, thanks",
            &consent, "OnClickNo", {}, UiStyle::kNeutral);
  terms.set_active(false);
  engine::GameObject& privacy =
      ui.box(canvas, "PrivacyButton", UiKit::Place::at({1, 1}, {-30, -30}, {300, 80}));
  privacy.add_component<engine::Image>().set_color(UiStyle::kNeutral);
  ui.text(privacy, "PrivacyLabel", UiKit::Place::centre({0, 0}, {300, 80}), "Privacy", 36);
  privacy.set_active(false);

  consent.TermsPanel = terms;
  consent.PrivacyButton = privacy;
  consent.Background = background;
}

}  // namespace game
