#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/adsplugin/AdFormat.h"

namespace engine {

class Behaviour;
class Button;
class GameObject;
class Text;

// The widgets house adverts are drawn with, on a canvas of their own above every game canvas:
// banner strips, the medium rectangle and one full-screen panel shared by interstitials and
// rewarded videos. It only builds and shows widgets; HouseAds decides what they say and when.
class HouseAdsCanvas {
 public:
  // Draw order of the adverts' canvas: above the game's panels, whose orders stay small.
  static constexpr int kSortOrder = 1000;

  // Builds under `host`. The close button calls `close_operation` on `target`, the way an
  // editor binds a control, so tools can find it as "HouseAds.<operation>".
  HouseAdsCanvas(GameObject& host, Behaviour& target, std::string close_operation);

  // Creates the strip of `unit` on first use, hidden, labelled `label`; later calls move and
  // resize it.
  GameObject& place_banner(std::string_view unit, AdSize size, AdPosition position,
                           std::string_view label);
  // Null for a unit that has no strip.
  GameObject* banner(std::string_view unit) const;
  void set_banner_visible(std::string_view unit, bool visible);

  // The full-screen panel: a title, a message, a countdown line and the close button, whose
  // label doubles as the close countdown while it cannot be pressed yet.
  void show_panel(std::string title, std::string message);
  void set_countdown(std::string line);
  void set_close(std::string label, bool pressable);
  void hide_panel();
  bool panel_visible() const;
  // A line on a backdrop near the bottom, over the game; hidden while `line` is empty.
  void show_notice(std::string line);
  Text& notice_text() const { return *notice_; }

  GameObject& panel() const { return *panel_; }
  Button& close_button() const { return *close_; }
  Text& countdown_text() const { return *countdown_; }
  Text& message_text() const { return *message_; }
  Text& close_label() const { return *close_label_; }

 private:
  GameObject* root_;
  GameObject* banner_layer_;
  GameObject* panel_;
  Text* title_;
  Text* message_;
  Text* countdown_;
  Button* close_;
  Text* close_label_;
  GameObject* notice_box_;
  Text* notice_;
  std::map<std::string, GameObject*, std::less<>> banners_;
};

}  // namespace engine
