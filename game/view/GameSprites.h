#pragma once

namespace engine {
class GlRenderer;
}

namespace game {

// The sprites the game's screens swap to show a control's state: locked, open and chosen
// missions, the selected steering scheme, a switch that is on.
class GameSprites {
 public:
  static void install(engine::GlRenderer& renderer);
};

}  // namespace game
