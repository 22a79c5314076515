#pragma once

namespace engine {
class UiRenderer;
}

namespace game {

// The controls' icons, drawn white so the control's colour shows through: the accelerator and
// brake pedals, steering arrows, the horn, pause bars, a lock for a mission not yet open and a
// star for a grade earned. Sprite ids "icon/go", "icon/brake", "icon/left", "icon/right",
// "icon/horn", "icon/pause", "icon/lock", "icon/star".
class GameIcons {
 public:
  static constexpr int kSize = 80;  // pixels a side: all eight share the sprites' page
  static void install(engine::UiRenderer& ui);
};

}  // namespace game
