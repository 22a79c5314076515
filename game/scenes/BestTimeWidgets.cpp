#include "game/scenes/BestTimeWidgets.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/TimeCounter2.h"
#include "game/scenes/UiStyle.h"

namespace game {

using Place = UiKit::Place;

BestTimePanel& BestTimeWidgets::completion(UiKit& ui, engine::GameObject& panel,
                                           engine::GameObject& card) {
  auto& best = panel.add_component<BestTimePanel>();
  // Canvas units of the 1100×700 card: between the coin line (centre +30) and the buttons.
  best.bestText = &ui.text(card, "BestTime", Place::centre({-100, 102}, {520, 60}), "", 42);
  engine::GameObject& mark = ui.box(card, "NewBestMark", Place::centre({270, 102}, {230, 60}));
  // The pill and its words on one object, drawn in that order.
  mark.add_component<engine::Image>("ui/rounded", UiStyle::kGo);
  mark.add_component<engine::Text>("New best!", 36, UiStyle::kText)
      .set_alignment(engine::TextAlignment::MiddleCenter);
  mark.set_active(false);
  best.newBestMark = mark;
  return best;
}

MissionBestTimes& BestTimeWidgets::mission_tiles(UiKit& ui, engine::GameObject& screen,
                                                 const std::vector<engine::GameObject*>& tiles) {
  auto& times = screen.add_component<MissionBestTimes>();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // At the tile's foot, under its number (tiles are 260×200).
    auto& t = ui.text(*tiles[i], "BestTime" + std::to_string(i + 1),
                      Place::at({0.5f, 1}, {0, -10}, {250, 46}), "", 36);
    times.tileTexts.push_back(&t);
    // The grade along the tile's top edge, and the lock in its top-left corner.
    for (int k = 0; k < 3; ++k) {
      auto& star = ui.image(*tiles[i], "Star" + std::to_string(i + 1) + "_" + std::to_string(k),
                            Place::at({0.5f, 0}, {-42.0f + 42.0f * k, 8}, {38, 38}),
                            engine::Color::white(), "icon/star");
      star.set_raycast_target(false);
      times.gradeStars.push_back(&star);
    }
    auto& lock = ui.image(*tiles[i], "Lock" + std::to_string(i + 1),
                          Place::at({0, 0}, {14, 14}, {50, 50}), UiStyle::kText, "icon/lock");
    lock.set_raycast_target(false);
    times.lockIcons.push_back(&lock.game_object());
  }
  for (float seconds : TimeCounter2::kMissionSeconds) times.missionSeconds.push_back(seconds);
  return times;
}

}  // namespace game
