#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A picture or, with no sprite, a plain rectangle of its colour. The sprite is a content id
// ("ui/lock_closed") that the renderer resolves; the colour tints it.
class Image : public Graphic {
 public:
  Image() : Graphic(Color::white(), true) {}
  explicit Image(std::string sprite, Color color = Color::white())
      : Graphic(color, true), sprite_(std::move(sprite)) {}

  const std::string& sprite() const { return sprite_; }
  void set_sprite(std::string sprite) { sprite_ = std::move(sprite); }
  bool has_sprite() const { return !sprite_.empty(); }
  // Drawn as large as it fits in the rectangle, centred, at the sprite's own proportions (an
  // icon on a control the player may stretch); otherwise it fills the rectangle.
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on) { preserve_aspect_ = on; }

 private:
  std::string sprite_;
  bool preserve_aspect_ = false;
};

}  // namespace engine
