#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/presentation/RepeatingTimer.h"
#include "game/presentation/TextSwitcherBehaviour.h"
#include "game/presentation/TextSwitcherMixerBehaviour.h"

using engine::Color;
using engine::Engine;
using engine::TimelineClip;
using game::TextSwitcherBehaviour;
using game::TextSwitcherMixerBehaviour;

namespace {

// One frame per physics step, so a letter every 0.05 s + one step is exactly every 4 frames.
constexpr double kDt = 1.0 / 60.0;
const std::string kDefault = "Tap to skip";

TimelineClip subtitle(double start, double duration, std::string text, int font_size = 14,
                      Color color = Color::white()) {
  auto clip = std::make_shared<TextSwitcherBehaviour>();
  clip->text = std::move(text);
  clip->fontSize = font_size;
  clip->color = color;
  return {start, duration, 0.0, 0.0, clip};
}

struct TextTrackTest : ::testing::Test {
  Engine engine;
  engine::Text* widget = nullptr;
  engine::TimelinePlayer* director = nullptr;
  std::vector<std::string> shown{""};  // the widget's text at the end of each frame

  TextTrackTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) {
      auto& canvas = s.create("Canvas");
      canvas.add_component<engine::Canvas>();
      s.create("subtitle", &canvas).add_component<engine::Text>(kDefault, 20, Color::black());
      s.create("director").add_component<engine::TimelinePlayer>().set_play_on_awake(false);
      s.create("timer").add_component<game::RepeatingTimer>();
    });
    engine.load_scene("GamePlay");
    widget = engine.active_scene()->find("subtitle")->get_component<engine::Text>();
    director = engine.active_scene()->find("director")->get_component<engine::TimelinePlayer>();
  }

  // "Hi" from 0.5 s, "ABCDEF" right after it, a gap from 1.5 s, then "Ok" from 2 s.
  void play_cutscene() {
    auto asset = std::make_shared<engine::TimelineAsset>("Intro");
    asset->add_track(TextSwitcherMixerBehaviour::make_track(
        "Subtitles", {subtitle(0.5, 0.5, "Hi"), subtitle(1.0, 0.5, "ABCDEF", 30, {1, 0, 0, 1}),
                      subtitle(2.0, 1.0, "Ok")}));
    asset->set_duration(3.5);
    director->set_asset(asset);
    director->set_binding("Subtitles", widget);
    director->play();
  }
  void steps(int n) {
    for (int k = 0; k < n; ++k) {
      engine.step(kDt);
      shown.push_back(widget->text());
    }
  }
};

TEST_F(TextTrackTest, ClipsPrintLetterByLetterAndTheGapsShowTheWidgetsOwnText) {
  play_cutscene();
  steps(230);
  // Frame k processes timeline time (k - 1) / 60 s.
  EXPECT_EQ(shown[30], kDefault) << "no clip yet";
  EXPECT_EQ(shown[31], "") << "after a stretch without a clip, the clip clears the widget";
  EXPECT_EQ(shown[34], "");
  EXPECT_EQ(shown[35], "H") << "0.05 s plus one physics step later";
  EXPECT_EQ(shown[38], "H");
  EXPECT_EQ(shown[39], "Hi");

  // Back to back: the second clip goes on at letter 2 and appends.
  EXPECT_EQ(shown[62], "Hi");
  EXPECT_EQ(shown[63], "HiC");
  EXPECT_EQ(shown[75], "HiCDEF");
  EXPECT_EQ(shown[90], "HiCDEF");

  EXPECT_EQ(shown[92], kDefault) << "in the gap the widget's own text is back";
  EXPECT_EQ(shown[120], kDefault);

  // The printer keeps its 4-frame beat from the first clip on (frames 35, 39, ... 123).
  EXPECT_EQ(shown[121], "") << "the clip after the gap starts from its first letter";
  EXPECT_EQ(shown[123], "O");
  EXPECT_EQ(shown[127], "Ok");
  EXPECT_EQ(shown[180], "Ok");
}

TEST_F(TextTrackTest, ClipsBlendColourAndSizeAndStoppingGivesTheWidgetBack) {
  play_cutscene();
  steps(70);  // inside "ABCDEF"
  EXPECT_EQ(widget->font_size(), 30);
  EXPECT_EQ(widget->color(), (Color{1, 0, 0, 1}));
  director->stop();
  EXPECT_EQ(widget->text(), kDefault);
  EXPECT_EQ(widget->font_size(), 20);
  EXPECT_EQ(widget->color(), Color::black());
}

}  // namespace
