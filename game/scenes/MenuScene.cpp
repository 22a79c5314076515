/*
 * Builds the menu scene: a small 3D showroom for the trucks, and one canvas with the main menu,
 * garage, mission selection, settings, exit and loading screens. MenuScene::build makes the empty
 * root of every screen first, gathers the roots in a Screens, then runs one builder per screen to
 * fill it and give its behaviour the other roots it needs. Since the roots exist before any wiring
 * starts, two screens can refer to each other. Buttons name their handler as text, with an
 * optional argument, so a handler's name here has to match the one its behaviour answers to.
 */
#include "game/scenes/MenuScene.h"
#include "game/core/SavedProgress.h"

#include <memory>

#include "engine/adsplugin/HouseAds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "game/ads/HouseAdTexts.h"
#include "game/ads/MyAdsManager.h"
#include "game/controls/Controller.h"
#include "game/core/Coins.h"
#include "game/daily/DailyTile.h"
#include "game/feedback/Haptics.h"
#include "game/frontend/ExitMenu.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/TruckSelection1.h"
#include "game/ghost/GhostSwitch.h"
#include "game/models/Palette.h"
#include "game/models/TownModels.h"
#include "game/models/TruckModel.h"
#include "game/presentation/ObjectiveTextTyping.h"
#include "game/scenes/BestTimeWidgets.h"
#include "game/scenes/ControlLayoutWidgets.h"
#include "game/scenes/IconWidgets.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyle.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using Place = UiKit::Place;

namespace {

// Shared by the main menu and the garage, with the amount taken from Coins, so the two offers
// cannot name different rewards.
const std::string kWatchVideoLabel =
    "Watch a video: +" + std::to_string(Coins::kRewardedVideoReward);

// Hands back the object it was given, so a panel can be made, hidden and bound to a reference in
// one expression.
GameObject& hidden(GameObject& o) {
  o.set_active(false);
  return o;
}

// The corner coin counter every screen has.
engine::Text& coins(UiKit& ui, GameObject& parent, const char* name) {
  // The box takes the given name plus "Box" and the text the name itself, so each screen passes a
  // name of its own. The text is returned for the caller to hand to its screen's behaviour.
  GameObject& box =
      ui.box(parent, std::string(name) + "Box", Place::at({1, 0}, {-30, 120}, {420, 90}));
  box.add_component<engine::Image>().set_color(UiStyle::kCard);
  return ui.text(box, name, Place::centre({0, 0}, {400, 90}), "Coins : 0", 42, UiStyle::kAccent);
}

engine::Text& title(UiKit& ui, GameObject& parent, const std::string& text) {
  return ui.text(parent, "Title", Place::at({0.5f, 0}, {0, 120}, {1100, 120}), text, 80,
                 UiStyle::kText);
}

// A slide-in for the main menu panel's entrance: the panel's alpha rises over half a second.
std::shared_ptr<engine::AnimatorController> menu_animation() {
  auto c = std::make_shared<engine::AnimatorController>();
  auto clip = std::make_shared<engine::AnimationClip>("MainMenuAnim");
  // The rise ends at 0.94, not at 1, so the panel stays slightly see-through after its entrance.
  clip->alpha("", {{0.0f, 0.0f}, {0.5f, 0.94f}});
  // A state without a clip: while it is current, nothing drives the alpha.
  c->add_state("Idle", nullptr);
  c->add_state("MainMenuAnim", clip);
  return c;
}

// The menu's screens, made before their contents: each screen's builder wires its controls to the
// others it opens or hides.
struct Screens {
  // Every member is a reference, one of them to the UiKit that is local to MenuScene::build, so a
  // Screens must not outlive that call. Builders pass on the objects themselves, never the
  // Screens.
  engine::Scene& s;
  const SceneAssets& assets;
  UiKit& ui;
  GameObject& canvas;
  ObjectiveTextTyping& typing;  // the garage's popup typewriter
  GameObject& menuPanel;
  GameObject& garageUi;
  GameObject& display;  // the trucks on show, carrying the garage's behaviour
  GameObject& levels;
  GameObject& settings;
  GameObject& exitPanel;
  GameObject& loading;
};

// The garage floor the trucks are shown on, with a few houses behind, and its camera.
void build_showroom(engine::Scene& s, const SceneAssets& assets) {
  engine::MeshBuilder mb;
  game::TownModels::ground(mb, {0, 0, 0}, 160, game::Palette::kGrass);
  // Raised 0.01 above the ground: two surfaces at the same height would flicker through each
  // other.
  game::TownModels::road(mb, {0, 0.01f, 0}, 60, 12, false);
  game::TownModels::building(mb, {-14, 0, -22}, {12, 10},
                             {game::Palette::kWallCream, game::Palette::kRoofRed});
  game::TownModels::building(
      mb, {2, 0, -24}, {14, 10},
      {game::Palette::kWallSky, game::Palette::kRoofSlate, game::TownModels::RoofKind::Hip, 3});
  game::TownModels::building(mb, {18, 0, -22}, {10, 10},
                             {game::Palette::kWallMint, game::Palette::kRoofBrown});
  game::TownModels::tree(mb, {-8, 0, -12}, 0, 6);
  game::TownModels::tree(mb, {11, 0, -13}, 1, 7);
  // All the scenery went into one mesh builder, so it becomes a single static object.
  game::TownModels::add_static(s, s.create("Showroom"), mb);
  s.create("RenderSettings").add_component<engine::RenderSettings>(game::TownModels::environment());
  // The camera stands on the positive z side, so the houses at z -22 and -24 and the trees at -12
  // and -13 fill the view behind the trucks.
  assets.camera(s, "GarageCamera", {7.5f, 4.0f, 11.0f}, {0, 1.4f, 0}, 50);
}

// The main menu: the logo, PLAY, the row of buttons, the video offer.
void build_main_menu(const Screens& m) {
  const SceneAssets& assets = m.assets;
  UiKit& ui = m.ui;
  m.menuPanel.add_component<engine::Animator>(menu_animation());
  auto& menuSource = m.menuPanel.add_component<engine::AudioSource>();
  menuSource.set_loop(true);
  auto& menu = m.menuPanel.add_component<MainMenu>();
  menu.mainMenu = m.menuPanel;
  menu.truckSelection = m.garageUi;
  menu.truckContainer = m.display;
  menu.settingControlls = m.settings;
  menu.levelSelection = m.levels;
  menu.exitMenu = m.exitPanel;
  menu.TotalCoins = coins(ui, m.menuPanel, "MenuCoins");
  menu.countingSound = assets.sounds->get(GameSounds::kCoinCount);
  ui.text(m.menuPanel, "Logo", Place::at({0.5f, 0}, {0, 150}, {1400, 200}), "SKIPWAGON", 150,
          UiStyle::kAccent);
  ui.button(m.menuPanel, "Play", Place::centre({0, 30}, {520, 170}), "PLAY", &menu, "Play", {},
            UiStyle::kGo);
  // Each entry serves twice, as the button's object name and as the MainMenu handler it calls. It
  // is paired by index with the label the player reads, so "Rate" shows as "Rate us".
  const char* row[] = {"Setting", "Rate", "More", "Exit"};
  // The centres fall at -495, -165, 165 and 495; buttons 300 wide leave 30 units between
  // neighbours.
  const char* labels[] = {"Settings", "Rate us", "More games", "Exit"};
  // The row keeps its distance from the bottom edge (centres 264 units up: 276 below the
  // middle on a 16:9 screen), so on a wide phone screen, whose canvas is shorter, it stays
  // above the video offer in the bottom-left corner instead of running into it.
  // Their labels on one line: a fingertip-tall button's would be 54 units.
  for (int i = 0; i < 4; ++i)
    ui.button(m.menuPanel, row[i], Place{{0.5f, 1}, {-495 + 330.0f * i, -264}, {300, 128}},
              labels[i], &menu, row[i])
        .game_object()
        .get_component_in_children<engine::Text>(true)
        ->set_font_size(46);
  // Its top edge is 40 + 128 = 168 units above the bottom, and the lower edge of the button row is
  // at 264 - 64 = 200, which leaves 32 units between them.
  ui.button(m.menuPanel, "GetCashBtn", Place::at({0, 1}, {40, -40}, {620, 128}), kWatchVideoLabel,
            &menu, "GetCashBtn", {}, UiStyle::kAccent);
}

// The garage: the three trucks on show, their specifications and prices, buy, select.
void build_garage(const Screens& m) {
  engine::Scene& s = m.s;
  const SceneAssets& assets = m.assets;
  UiKit& ui = m.ui;
  // The garage's behaviour sits on the truck container, not on the garage panel. The screen is
  // therefore made of two objects, and the main menu, mission selection and settings are each
  // given both.
  m.display.add_component<engine::AudioSource>().set_loop(true);
  auto& garage = m.display.add_component<TruckSelection1>();
  for (int i = 0; i < SavedProgress::kTruckCount; ++i) {
    // The content has to list at least kTruckCount trucks, and at least three for the
    // specification cards further down.
    auto rig =
        game::TruckModel::build(s, assets.content->trucks()[static_cast<std::size_t>(i)].look,
                                &m.display, "Truck" + std::to_string(i));
    // The trucks are turned alike and not moved apart here, so only the first starts active; the
    // others would stand in the same place.
    rig.root->transform().set_local_rotation(engine::euler_degrees(0, -30, 0));
    if (i > 0) rig.root->set_active(false);
  }
  garage.truckContainer = m.display;
  garage.truckSelection = m.garageUi;
  garage.mainMenu = m.menuPanel;
  garage.levelSelection = m.levels;
  garage.settingControlls = m.settings;
  garage.availableCoins = coins(ui, m.garageUi, "GarageCoins");
  garage.countingSound = assets.sounds->get(GameSounds::kCoinCount);
  garage.popupText = "Not enough coins! Watch a video or finish missions to earn more.";
  title(ui, m.garageUi, "Garage");
  GameObject& popup = hidden(ui.box(m.garageUi, "Popup", Place::centre({0, -120}, {1000, 340})));
  popup.add_component<engine::Image>().set_color(UiStyle::kCard);
  // The typewriter was made before the garage had any contents, so the text it types into is
  // connected only here. It starts empty because the words come from popupText.
  m.typing.instructionText =
      ui.text(popup, "PopupText", Place::centre({0, -60}, {940, 160}), "", 40);
  ui.button(popup, "PopupDisable", Place::at({0.5f, 1}, {0, -24}, {240, 128}), "OK", &garage,
            "PopupDisable");
  garage.popupPanel = popup;
  const auto& trucks = assets.content->trucks();
  // Makes the specification card of truck i, counted from 0, while the object's name counts from
  // 1. The cards lie on top of each other at the bottom left, so only the first starts active.
  auto spec = [&](int i) -> GameObject& {
    const auto& t = trucks[static_cast<std::size_t>(i)].tuning;
    GameObject& box = ui.box(m.garageUi, "Spec" + std::to_string(i + 1),
                             Place::at({0, 1}, {40, -180}, {520, 220}));
    box.add_component<engine::Image>().set_color(UiStyle::kCard);
    // The casts drop the fraction: a mass of 12500 reads as "Mass 12 t", not 13.
    ui.text(box, "SpecText", Place::centre({0, 0}, {480, 200}),
            trucks[static_cast<std::size_t>(i)].name + "\nTop speed " +
                std::to_string(static_cast<int>(t.top_speed_kmh)) + " km/h\nMass " +
                std::to_string(static_cast<int>(t.mass / 1000)) + " t",
            38, UiStyle::kText, engine::TextAlignment::MiddleLeft);
    if (i > 0) box.set_active(false);
    return box;
  };
  garage.truck1Specifications = spec(0);
  garage.truck2Specifications = spec(1);
  garage.truck3Specifications = spec(2);
  // The first truck has no price label. The price constants count from the first truck that has
  // one, so the label of truck 2 shows kTruck1Price and that of truck 3 shows kTruck2Price.
  garage.priceTruck2 =
      ui.text(m.garageUi, "Price2", Place::at({0.5f, 1}, {0, -220}, {600, 80}),
              "Price : " + std::to_string(Coins::kTruck1Price), 48, UiStyle::kAccent)
          .game_object();
  garage.priceTruck3 =
      ui.text(m.garageUi, "Price3", Place::at({0.5f, 1}, {0, -220}, {600, 80}),
              "Price : " + std::to_string(Coins::kTruck2Price), 48, UiStyle::kAccent)
          .game_object();
  // Both prices share one position and belong to trucks that are not on show at the start, so both
  // begin hidden.
  garage.priceTruck2->set_active(false);
  garage.priceTruck3->set_active(false);
  // The two Buy buttons and Select have the same place and size, so no more than one of them
  // should be active at a time. The garage opens on the first truck, which is why Select is the
  // one left visible.
  garage.buyBtn1 = ui.button(m.garageUi, "BuyBtn1", Place::at({0.5f, 1}, {0, -80}, {420, 128}),
                             "Buy", &garage, "BuyBtn1", {}, UiStyle::kAccent)
                       .game_object();
  garage.buyBtn2 = ui.button(m.garageUi, "BuyBtn2", Place::at({0.5f, 1}, {0, -80}, {420, 128}),
                             "Buy", &garage, "BuyBtn2", {}, UiStyle::kAccent)
                       .game_object();
  garage.buyBtn1->set_active(false);
  garage.buyBtn2->set_active(false);
  garage.selectBtn = ui.button(m.garageUi, "SelectBtn", Place::at({0.5f, 1}, {0, -80}, {420, 128}),
                               "Select", &garage, "SelectBtn", {}, UiStyle::kGo)
                         .game_object();
  // 560 wide: on a 4:3 screen it then ends left of Select, which stands at the middle.
  garage.getCoinBtn = ui.button(m.garageUi, "GetCoins", Place::at({1, 1}, {-40, -40}, {560, 128}),
                                kWatchVideoLabel, &garage, "GetCashBtn", {}, UiStyle::kAccent)
                          .game_object();
  // One line across the button, not the fingertip-tall button's 54 units.
  garage.getCoinBtn->get_component_in_children<engine::Text>(true)->set_font_size(46);
  // The picture keeps 14 units clear on each side, the default inset, so in this 150 by 200 button
  // it has 122 by 172 to fit into.
  IconWidgets::put(ui.button(m.garageUi, "TuggleLeft", Place::at({0, 0.5f}, {40, -120}, {150, 200}),
                             "<", &garage, "TuggleLeft")
                       .game_object(),
                   "icon/left");
  IconWidgets::put(
      ui.button(m.garageUi, "TuggleRight", Place::at({1, 0.5f}, {-40, -120}, {150, 200}), ">",
                &garage, "TuggleRight")
          .game_object(),
      "icon/right");
  // Ends at 30 + 220 = 250, so the Settings button that starts at 274 leaves a gap of 24.
  ui.button(m.garageUi, "Back", Place::at({0, 0}, {30, 110}, {220, 128}), "Back", &garage, "Back",
            {}, UiStyle::kNeutral);
  // Beside Back, as on the mission selection: on the right it ran into the title on 4:3.
  ui.button(m.garageUi, "GarageSetting", Place::at({0, 0}, {274, 110}, {240, 128}), "Settings",
            &garage, "Setting", {}, UiStyle::kNeutral);
}

// The daily route's tile, right of Start and as tall (the save notice finds its place above
// the two): its title, then the streak and today's best.
void build_daily_tile(const Screens& m) {
  UiKit& ui = m.ui;
  // The behaviour sits on the mission selection's root rather than on the tile, beside the
  // LevelSelection that runs the same screen.
  auto& tile = m.levels.add_component<DailyTile>();
  // Start is 460 wide and centred, so it ends at 230; this tile is 520 wide around 560 and begins
  // at 300, 70 units further right. Its own label is empty because separate texts are laid over
  // it.
  auto& b = ui.button(m.levels, "DailyRoute", Place::at({0.5f, 1}, {560, -60}, {520, 130}), "",
                      &tile, "PlayDaily", {}, UiStyle::kLocked);
  // Relies on the button carrying an Image. White replaces the tint given to the button, so the
  // sprite shows in its own colours.
  auto* img = b.game_object().get_component<engine::Image>();
  img->set_sprite("mission_locked");
  img->set_color(engine::Color::white());
  tile.button = b;
  tile.picture = *img;
  ui.text(b.game_object(), "DailyTitle", Place::at({0.5f, 0}, {0, 6}, {500, 54}), "Today's route",
          42);
  // Left empty for DailyTile to fill.
  tile.streakText =
      ui.text(b.game_object(), "DailyStreak", Place::at({0.5f, 1}, {0, -8}, {500, 50}), "", 36);
  // The same two screens that LevelSelection gets: the one being left and the loading screen.
  tile.disableAllUI = m.levels;
  tile.loadingImage = m.loading;
}

// The mission selection: ten tiles with their best times, start, back.
void build_mission_selection(const Screens& m) {
  UiKit& ui = m.ui;
  auto& selection = m.levels.add_component<LevelSelection>();
  // The screen's root is what every other screen shows and what leaving it hides.
  GameObject& levelsUi = m.levels;
  selection.disableAllUI = m.levels;
  selection.loadingImage = m.loading;
  selection.truckSelection = m.garageUi;
  selection.truckContainer = m.display;
  selection.settingControlls = m.settings;
  selection.TotalCoins = coins(ui, levelsUi, "LevelCoins");
  title(ui, levelsUi, "Choose a mission");
  std::vector<GameObject*> tiles;
  for (int i = 0; i < SavedProgress::kMissionCount; ++i) {
    // Five tiles to a row, with i % 5 as the column and i / 5, in whole numbers, as the row.
    // Mission 8 has i = 7, so column 2 and row 1, which puts its centre at x = -640 + 640 = 0 and
    // y = -120 + 240 = 120.
    const float x = -640 + 320.0f * static_cast<float>(i % 5),
                y = -120 + 240.0f * static_cast<float>(i / 5);
    // The handler receives the mission's number, counted from 1, not its index in the list below.
    auto& b =
        ui.button(levelsUi, "Mission" + std::to_string(i + 1), Place::centre({x, y}, {260, 200}),
                  std::to_string(i + 1), &selection, "ButtonClicked", i + 1, UiStyle::kLocked);
    // The sprites carry the state's colour: locked, open, chosen.
    auto* img = b.game_object().get_component<engine::Image>();
    img->set_sprite("mission_locked");
    img->set_color(engine::Color::white());
    // Entries are added in mission order, so entry i belongs to mission i + 1; the loop must not
    // skip or reorder tiles.
    selection.ref_total_missions.push_back(
        {engine::Ref<GameObject>(b.game_object()), "mission_open", false, "mission_chosen"});
    tiles.push_back(&b.game_object());
  }
  // Needs the complete list of tiles, in mission order, so it comes after the loop.
  BestTimeWidgets::mission_tiles(ui, levelsUi, tiles);
  build_daily_tile(m);
  ui.button(levelsUi, "LevelsSelect", Place::at({0.5f, 1}, {0, -60}, {460, 130}), "Start",
            &selection, "SelectBtn", {}, UiStyle::kGo);
  ui.button(levelsUi, "Backbtn", Place::at({0, 0}, {30, 110}, {220, 128}), "Back", &selection,
            "Backbtn", {}, UiStyle::kNeutral);
  ui.button(levelsUi, "LevelsSetting", Place::at({0, 0}, {274, 110}, {240, 128}), "Settings",
            &selection, "Setting", {}, UiStyle::kNeutral);
}

// The loading screen: its bar follows the gameplay scene's load.
void build_loading_screen(const Screens& m) {
  UiKit& ui = m.ui;
  auto& load = m.loading.add_component<LoadingScene>();
  load.isGamePlay = true;
  // Has to equal kGamePlayScene, the name under which register_scenes adds the gameplay scene.
  load.next_Scene = "GamePlay";
  ui.text(m.loading, "LoadingTitle", Place::centre({0, -120}, {1200, 140}), "Loading the town...",
          72, UiStyle::kText);
  auto& bar = ui.slider(m.loading, "LoadingBar", Place::centre({0, 80}, {1200, 60}), 0, 1, 0);
  // The bar only reports progress from 0 to 1, so the player must not be able to drag it.
  bar.set_interactable(false);
  load.truckMoveSlider = bar.game_object();
  ui.text(m.loading, "Tip", Place::at({0.5f, 1}, {0, -80}, {1600, 80}),
          "Tip: bumps cost health, and running over a pedestrian ends the mission.", 38,
          UiStyle::kText);
}

// The settings: steering schemes, tilt sensitivity, sound and music, the layout editor.
void build_settings(const Screens& m) {
  UiKit& ui = m.ui;
  auto& controller = m.settings.add_component<Controller>();
  title(ui, m.settings, "Settings");
  // The position in this list is the number sent to SetMobileController: 0 for tilt, 1 for
  // buttons, 2 for the wheel, 3 for the joystick. Reordering the names would make the tiles choose
  // other schemes.
  const char* schemes[] = {"Tilt", "Buttons", "Wheel", "Joystick"};
  for (int i = 0; i < 4; ++i) {
    auto& b = ui.button(m.settings, std::string("Scheme") + schemes[i],
                        Place::centre({-540 + 360.0f * i, -160}, {300, 160}), schemes[i],
                        &controller, "SetMobileController", i, UiStyle::kNeutral);
    // The tall tiles would scale their labels past the tile's width ("Joystick").
    b.game_object().get_component_in_children<engine::Text>(true)->set_font_size(52);
    auto* img = b.game_object().get_component<engine::Image>();
    img->set_sprite("scheme_normal");
    img->set_color(engine::Color::white());
    // Three lists matched by index, so each tile has to add to all of them.
    controller.controlImg.push_back(engine::Ref<engine::Image>(img));
    controller.normalSprite.push_back("scheme_normal");
    controller.clickedSprite.push_back("scheme_selected");
  }
  ui.text(m.settings, "SensitivityLabel", Place::centre({-560, 40}, {400, 70}), "Tilt sensitivity",
          40, UiStyle::kText, engine::TextAlignment::MiddleLeft);
  // A fingertip tall; its bar is drawn a third of that.
  auto& sens = ui.slider(m.settings, "Sensitivity", Place::centre({0, 40}, {600, 128}), 0, 4, 2);
  sens.add_on_value_changed(controller, "GyroSensitivity");
  controller.sensitivity = sens;
  // The starting text agrees with the slider's starting value: 2 on a scale from 0 to 4 is 50%.
  controller.sliderValue = ui.text(m.settings, "SliderValue", Place::centre({420, 40}, {200, 70}),
                                   "50%", 40, UiStyle::kAccent);
  // Makes a switch from a button and a small picture on its upper right corner, and returns only
  // the picture, which is what the controller keeps. The switches share the ButtonInput handler,
  // which tells them apart by the text in `arg`.
  auto toggle = [&](const char* name, const char* label, const char* arg,
                    float x) -> engine::Image& {
    ui.button(m.settings, std::string(name) + "Toggle", Place::centre({x, 220}, {340, 128}), label,
              &controller, "ButtonInput", std::string(arg), UiStyle::kNeutral);
    return ui.image(m.settings, std::string(name) + "On", Place::centre({x + 130, 190}, {50, 50}),
                    engine::Color::white(), "switch_on");
  };
  // The row runs in steps of 400, with the ghost at -600 and vibration at 600. Where vibration is
  // not supported, that last place stays empty.
  controller.sound = toggle("Sound", "Sound", "Sound", -200);
  controller.music = toggle("Music", "Music", "Music", 200);
  {
    // The ghost of the best run, beside the sound switches: a switch of its own.
    auto& ghost = m.settings.add_component<GhostSwitch>();
    // Laid out with the same offsets as the `toggle` switches, its picture at -600 + 130 = -470.
    // It is written out because `toggle` always targets the controller, and this button calls
    // GhostSwitch.
    ui.button(m.settings, "GhostToggle", Place::centre({-600, 220}, {340, 128}), "Ghost", &ghost,
              "Toggle", {}, UiStyle::kNeutral);
    ghost.onImage = ui.image(m.settings, "GhostOn", Place::centre({-470, 190}, {50, 50}),
                             engine::Color::white(), "switch_on");
  }
  // Only where the machine can vibrate (a phone, a gamepad with rumble in the browser).
  if (Haptics::supported())
    controller.vibration = toggle("Vibration", "Vibration", "Vibration", 600);
  ui.button(m.settings, "BackPress", Place::at({0, 0}, {30, 110}, {220, 128}), "Back", &controller,
            "BackPress", {}, UiStyle::kNeutral);
  // Goes through the same ButtonInput handler as the sound and music switches, told apart by the
  // text "Next".
  ui.button(m.settings, "Next", Place::at({1, 1}, {-40, -40}, {320, 128}), "Drive!", &controller,
            "ButtonInput", std::string("Next"), UiStyle::kGo);
  controller.totalCoins = coins(ui, m.settings, "SettingsCoins");
  // Settings can be reached from several screens, so the controller holds the roots of the main
  // menu, the mission selection and the garage, the last as panel and truck container.
  controller.loadingScreen = m.loading;
  controller.levelSelection = m.levels;
  controller.mainMenu = m.menuPanel;
  controller.truck_Selection = m.garageUi;
  controller.truckContainer = m.display;
  ControlLayoutWidgets::settings_mode(ui, m.canvas, m.settings);
}

// The exit panel: the other games, quit or stay.
void build_exit_panel(const Screens& m) {
  UiKit& ui = m.ui;
  auto& exit = m.exitPanel.add_component<ExitMenu>();
  exit.exitPanel = m.exitPanel;
  exit.mainMenuPanel = m.menuPanel;
  exit.settingControlls = m.settings;
  // Below the coins and settings boxes at the top right.
  GameObject& exitCard = ui.box(m.exitPanel, "ExitCard", Place::centre({0, 50}, {1300, 700}));
  exitCard.add_component<engine::Image>().set_color(UiStyle::kCard);
  exit.TotalCoins = coins(ui, m.exitPanel, "ExitCoins");
  ui.text(exitCard, "ExitQuestion", Place::at({0.5f, 0}, {0, 40}, {1200, 100}),
          "Leaving already? Try our other games:", 48);
  // The order matters: ButtonInput receives the title's place in this list, counted from 1, so
  // "Tow Truck Town" sends 2.
  const char* promos[] = {"Bus Depot", "Tow Truck Town", "Street Sweeper"};
  for (int i = 0; i < 3; ++i)
    ui.button(exitCard, std::string("Promo") + std::to_string(i + 1),
              Place::centre({-400 + 400.0f * i, -104}, {360, 180}), promos[i], &exit, "ButtonInput",
              i + 1, UiStyle::kButton)
        .game_object()
        .get_component_in_children<engine::Text>(true)
        ->set_font_size(50);  // two lines of a title fit the tile
  ui.button(exitCard, "View", Place::centre({0, 80}, {460, 128}), "All our games", &exit, "View",
            {}, UiStyle::kNeutral);
  // Quit and Stay are centred at -200 and 200 and are 340 wide, so 60 units separate them.
  ui.button(exitCard, "ExitGame", Place::at({0.5f, 1}, {-200, -40}, {340, 128}), "Quit", &exit,
            "Exit", {}, UiStyle::kDanger);
  ui.button(exitCard, "ExitBack", Place::at({0.5f, 1}, {200, -40}, {340, 128}), "Stay", &exit,
            "Back", {}, UiStyle::kGo);
  // The coin box is 420 wide and ends 30 from the right edge, so it begins 450 in. This button
  // ends 480 in, which leaves 30 between the two.
  ui.button(m.exitPanel, "ExitSetting", Place::at({1, 0}, {-480, 110}, {240, 128}), "Settings",
            &exit, "Setting", {}, UiStyle::kNeutral);
}

}  // namespace

void MenuScene::build(engine::Scene& s, const SceneAssets& assets) {
  engine::Engine& engine = s.engine();
  // Looks for any AdsPlugin, not just HouseAds, so one that is already there is kept and no second
  // one is made beside it.
  if (!engine.find_object_of_type<engine::AdsPlugin>(true))
    s.create("AdsPlugin")
        .add_component<engine::HouseAds>(engine::HouseAds::Timing{}, HouseAdTexts::texts());
  assets.sound_controller(s, GameSounds::kMenuMusic);
  assets.sun(s);
  // Made after the check above, so an ads plugin exists by the time the manager does.
  s.create("AdsManager").add_component<MyAdsManager>();

  build_showroom(s, assets);

  UiKit ui(s);
  GameObject& canvas = ui.canvas("Canvas");

  // The typewriter for the garage's popups.
  GameObject& typer = ui.box(canvas, "PopupTyper", Place::centre({0, 0}, {10, 10}));
  // The typewriter hangs directly on the canvas, outside the garage panel and its popup, so hiding
  // either of those does not deactivate it.
  typer.add_component<engine::AudioSource>().set_loop(true);
  auto& typing = typer.add_component<ObjectiveTextTyping>();
  typing.sound = assets.sounds->get(GameSounds::kTyping);

  // ---- panels (all but the main menu start hidden) -------------------------------------
  GameObject& menuPanel = ui.panel(canvas, "MainMenuPanel");
  menuPanel.add_component<engine::Image>().set_color(UiStyle::kPanel);
  // Made without a backdrop colour, unlike the other hidden panels, because the trucks in the
  // world have to be seen behind it.
  GameObject& garageUi = hidden(ui.panel(canvas, "TruckSelection"));
  // A scene object, not a child of the canvas, so hiding the garage panel does not hide the
  // trucks; both have to be switched.
  GameObject& display = hidden(s.create("TruckContainer"));
  GameObject& levels = hidden(ui.panel(canvas, "LevelSelectionScreen", UiStyle::kPanel));
  GameObject& settings = hidden(ui.panel(canvas, "Settings", UiStyle::kPanel));
  GameObject& exitPanel = hidden(ui.panel(canvas, "ExitPanel", UiStyle::kDim));
  GameObject& loading = hidden(ui.panel(canvas, "LoadingScreen", UiStyle::kBackdrop));

  // The values are matched to the members by position. Eight of them are GameObject references, so
  // two swapped by mistake would still compile and wire the wrong screens together.
  const Screens screens{s,        assets,  ui,     canvas,   typing,    menuPanel,
                        garageUi, display, levels, settings, exitPanel, loading};
  build_main_menu(screens);
  build_garage(screens);
  build_mission_selection(screens);
  build_loading_screen(screens);
  build_settings(screens);
  build_exit_panel(screens);
}

}  // namespace game
