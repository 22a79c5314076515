/*
 * Builds the widget tree for house adverts once, in the constructor, and afterwards only switches
 * parts of it on and off, moves them or rewrites their text. Three branches hang under one canvas
 * root: a layer of banner strips, the full-screen panel and the notice box. The panel and the
 * notice exist from the start but are inactive, while strips are added per unit by place_banner
 * and found again through the map of units. The stored pointers are used without checks, so the
 * root and its children must outlive this object.
 */
#include "engine/adsplugin/HouseAdsCanvas.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Canvas units on the 1920 x 1080 reference screen: the usual banner sizes at twice their
// density-independent size (320 x 50 and 300 x 250), and the strip height of a wide banner.
constexpr Vec2 kBannerSize{640.0f, 100.0f};
constexpr Vec2 kRectangleSize{600.0f, 500.0f};
constexpr float kWideBannerHeight = 100.0f;
constexpr Vec2 kCloseSize{140.0f, 140.0f};
constexpr Vec2 kNoticeSize{1300.0f, 110.0f};

const Color kBannerColor{0.98f, 0.78f, 0.12f, 1.0f};
const Color kPanelColor{0.06f, 0.07f, 0.10f, 0.97f};
const Color kCloseColor{0.85f, 0.85f, 0.85f, 1.0f};

// The vertical axis runs downwards: y is 0 at the top edge and 1 at the bottom. place_banner uses
// the result as both anchor and pivot.
Vec2 anchor_of(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 0.0f};
    case AdPosition::Bottom:
      return {0.5f, 1.0f};
    case AdPosition::TopLeft:
      return {0.0f, 0.0f};
    case AdPosition::TopRight:
      return {1.0f, 0.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 1.0f};
    case AdPosition::BottomRight:
      return {1.0f, 1.0f};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enumerators, which is then treated as top centre.
  return {0.5f, 0.0f};
}

// Centres a text box of `size` on the `anchor` point of its parent. The text starts empty, so the
// caller has to fill it.
Text& add_text(GameObject& parent, const char* name, int font_size, Color color, const Vec2& anchor,
               const Vec2& size) {
  GameObject& o = parent.scene().create(name, &parent);
  o.add_component<RectTransform>().place(anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  Text& t = o.add_component<Text>("", font_size, color);
  t.set_alignment(TextAlignment::MiddleCenter);
  return t;
}

}  // namespace

HouseAdsCanvas::HouseAdsCanvas(GameObject& host, Behaviour& target, std::string close_operation) {
  Scene& scene = host.scene();
  root_ = &scene.create("HouseAdsCanvas", &host);
  root_->add_component<Canvas>().set_sort_order(kSortOrder);
  // Created before the panel, so every banner draws beneath a full-screen advert.
  banner_layer_ = &scene.create("Banners", root_);

  panel_ = &scene.create("FullScreenAdvert", root_);
  panel_->add_component<RectTransform>().stretch();
  panel_->add_component<Image>().set_color(kPanelColor);  // catches presses meant for the game
  title_ = &add_text(*panel_, "Title", 96, Color::white(), {0.5f, 0.3f}, {1600.0f, 140.0f});
  message_ = &add_text(*panel_, "Message", 48, Color::white(), {0.5f, 0.5f}, {1600.0f, 200.0f});
  countdown_ = &add_text(*panel_, "Countdown", 56, kBannerColor, {0.5f, 0.7f}, {1600.0f, 100.0f});

  GameObject& close = scene.create("CloseButton", panel_);
  // Anchor and pivot are both the top right corner, so the offset moves the button 40 units left
  // and 40 down, inside the screen.
  close.add_component<RectTransform>().place({1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 40.0f},
                                             kCloseSize);
  close.add_component<Image>().set_color(kCloseColor);
  close_ = &close.add_component<Button>();
  close_->add_on_click(target, std::move(close_operation));
  close_label_ = &add_text(close, "Label", 64, Color::black(), {0.5f, 0.5f}, kCloseSize);
  // Title, message, countdown and close button are all children of the panel, so this one flag
  // hides or shows them together.
  panel_->set_active(false);

  notice_box_ = &scene.create("AdvertNotice", root_);
  // On the 1080-high reference screen the centre is at 0.82 x 1080 = 885.6, so the box spans about
  // 831 to 941 and clears a 100-high strip at the bottom, which begins at 980.
  notice_box_->add_component<RectTransform>().place({0.5f, 0.82f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                    kNoticeSize);
  auto& backdrop = notice_box_->add_component<Image>();
  backdrop.set_color(kPanelColor);
  backdrop.set_raycast_target(false);  // the game's controls beneath stay pressable
  notice_ = &add_text(*notice_box_, "Notice", 48, Color::white(), {0.5f, 0.5f}, kNoticeSize);
  notice_box_->set_active(false);
}

GameObject& HouseAdsCanvas::place_banner(std::string_view unit, AdSize size, AdPosition position,
                                         std::string_view label_text) {
  // `label_text` counts only when the strip is created. A later call for the same unit keeps the
  // old label and leaves visibility as it was.
  GameObject* strip = banner(unit);
  if (!strip) {
    strip = &root_->scene().create("Banner " + std::string(unit), banner_layer_);
    strip->add_component<RectTransform>();
    strip->add_component<Image>().set_color(kBannerColor);
    Text& label = add_text(*strip, "Label", 40, Color::black(), {0.5f, 0.5f}, {600.0f, 80.0f});
    label.set_text(std::string(label_text));
    // The strip's own width: one line across a wide banner, wrapped in a small one.
    label.game_object().get_component<RectTransform>()->stretch(12.0f);
    strip->set_active(false);
    banners_.emplace(std::string(unit), strip);
  }
  auto* rt = strip->get_component<RectTransform>();
  const Vec2 a = anchor_of(position);
  // Anchors at 0 and 1 with a zero width delta make the strip as wide as its parent. Only the
  // vertical part of the position matters here, so TopLeft and Top give the same strip.
  if (size == AdSize::SmartBanner || size == AdSize::Adaptive) {
    rt->set_anchors({0.0f, a.y}, {1.0f, a.y});
    rt->set_pivot({0.5f, a.y});
    rt->set_anchored_position({0.0f, 0.0f});
    rt->set_size_delta({0.0f, kWideBannerHeight});
  } else {
    // Using one point as anchor and pivot keeps the strip inside the screen: for BottomRight, {1,
    // 1} pins its bottom right corner to the screen's.
    rt->place(a, a, {0.0f, 0.0f}, size == AdSize::MediumRectangle ? kRectangleSize : kBannerSize);
  }
  return *strip;
}

GameObject* HouseAdsCanvas::banner(std::string_view unit) const {
  auto it = banners_.find(unit);
  return it == banners_.end() ? nullptr : it->second;
}

void HouseAdsCanvas::set_banner_visible(std::string_view unit, bool visible) {
  // A unit without a strip is ignored, so place_banner has to come first.
  if (GameObject* strip = banner(unit)) strip->set_active(visible);
}

// Leaves the countdown and the close button as they last were, so set_countdown and set_close must
// refresh them for a new advert.
void HouseAdsCanvas::show_panel(std::string title, std::string message) {
  title_->set_text(std::move(title));
  message_->set_text(std::move(message));
  panel_->set_active(true);
}

void HouseAdsCanvas::set_countdown(std::string line) {
  countdown_->set_text(std::move(line));
}

void HouseAdsCanvas::set_close(std::string label, bool pressable) {
  close_label_->set_text(std::move(label));
  close_->set_interactable(pressable);
}

void HouseAdsCanvas::hide_panel() {
  panel_->set_active(false);
}

void HouseAdsCanvas::show_notice(std::string line) {
  // Tests the line before the move below, which leaves `line` with unspecified content.
  notice_box_->set_active(!line.empty());
  notice_->set_text(std::move(line));
}

bool HouseAdsCanvas::panel_visible() const {
  return panel_->active_in_hierarchy();
}

}  // namespace engine
