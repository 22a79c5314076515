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

 private:
  std::string sprite_;
};

}  // namespace engine
