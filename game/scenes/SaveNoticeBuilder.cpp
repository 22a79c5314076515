#include "game/scenes/SaveNoticeBuilder.h"

#include "engine/ui/Image.h"
#include "game/presentation/SaveNotice.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyle.h"

namespace game {

SaveNotice& SaveNoticeBuilder::build(engine::Scene& scene) {
  UiKit ui(scene);
  engine::GameObject& canvas = ui.canvas("SaveNoticeCanvas", kSortOrder);
  auto& notice = canvas.add_component<SaveNotice>();
  // Canvas units: a line of 36-unit text (14.3 CSS px on a 844×390 phone) on a dark backdrop,
  // below the top banner, the timer and the health and fuel boxes, from 4:3 to phone-landscape
  // screens.
  engine::GameObject& box =
      ui.box(canvas, "SaveNoticePanel", UiKit::Place::at({0.5f, 0.0f}, {0, 280}, {1100, 64}));
  auto& backdrop = box.add_component<engine::Image>();
  backdrop.set_color({0.05f, 0.05f, 0.08f, 0.82f});
  backdrop.set_raycast_target(false);
  engine::Text& line = ui.text(box, "SaveNoticeText", UiKit::Place::centre({0, 0}, {1080, 60}), "",
                               36, UiStyle::kAccent);
  notice.panel = box;
  notice.message = line;
  return notice;
}

}  // namespace game
