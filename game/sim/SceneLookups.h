#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class TruckController;
}

namespace game {

class RoadNetwork;

// What the tools need to know about the game's scenes, kept in one place so the scene set can
// change without touching the tools. Each lookup has a default that reads the scenes the way
// their behaviours are written (class and field names); the scene module overrides what it
// knows better. Every lookup may answer "nothing here" (null / nullopt / "").
struct SceneLookups {
  // The roads of the loaded town; without them the autopilot drives straight at its target.
  std::function<const RoadNetwork*()> roads;
  // The truck being driven. Default: the active TruckController.
  std::function<engine::TruckController*()> truck;
  // World position the truck must reach next. Default: the first live, active entry of the
  // active LevelComplete's `destinations` list (a reached destination is removed by the
  // sequence, so the first one left is the current one).
  std::function<std::optional<engine::Vec3>()> destination;
  // The name a `button:NAME` binding matches: the ButtonId's `buttonName` on the object, or "".
  std::function<std::string(const engine::GameObject&)> button_id_name;
  // The garage index of the truck the garage shows now, or -1 when unknown; the autopilot then
  // counts its own presses of `garage_next` and `garage_previous` from the stored
  // "TruckSelected" (the truck the garage opens on).
  std::function<int()> garage_shown;

  // The scene-side facts of a mission as conditions in the script's `expect` syntax
  // ("active Class.field true"), so they can be checked and fixed without code.
  std::string rating_shown = "active LevelComplete.rateUsPanel true";
  std::string completion_shown = "active LevelComplete.levelComplete true";
  std::string failure_shown = "active TruckHealthAndFuel.gameOverPanel true";
  // The way into a mission, as the scripts' open-mission and start-mission take it.
  std::string consent_pending = "pref TermsShown 0";  // the consent question will be asked
  std::string consent_shown = "active UserConsentManager.TermsPanel true";
  std::string menu_loaded = "scene MainMenu";
  std::string mission_loaded = "scene GamePlay";
  std::string briefing_shown = "active ObjectivesScript.objectivePanelLevel1 true";

  // The bindings the autopilot presses, by what each step means.
  std::string consent_yes = "UserConsentManager.OnClickYes";
  std::string skip_cutscene = "cUTsCENE.SkipCutScene1";
  std::string skip_timeline_cutscene = "CutsceneDirectorCallback.StopCuttScene";
  std::string briefing_confirm = "ObjectivesScript.GotItBtnLevel1";
  std::string rate_later = "button:Later";
  std::string rate_now = "button:Rate";
  std::string completion_to_menu = "LevelManager.NextLevel";
  std::string failure_to_menu = "UIScript.MainMenu";
  std::string menu_play = "MainMenu.Play";
  std::string garage_next = "TruckSelection1.TuggleRight";
  std::string garage_previous = "TruckSelection1.TuggleLeft";
  std::string garage_buy_truck1 = "TruckSelection1.BuyBtn1";
  std::string garage_select = "TruckSelection1.SelectBtn";
  std::string selection_back = "LevelSelection.Backbtn";
  // With the mission number counted from 1 appended as the argument: "...ButtonClicked(3)".
  std::string selection_mission = "LevelSelection.ButtonClicked";
  std::string selection_start = "LevelSelection.SelectBtn";
  std::string selection_daily = "DailyTile.PlayDaily";

  // Fills every empty lookup with its default.
  void complete_defaults();
};

}  // namespace game
