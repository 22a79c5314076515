/*
 * Drives the mission selection screen, the loading screen it leads to, a simple level list and a
 * script that runs lists of operations as its object is switched on and off. The selection tests
 * share a menu fixture and read results back from picture names, levelNum and the active scene.
 * Preferences have to be written before the screen is opened, because opening it turns stored
 * progress into a chosen mission. The last two tests build small scenes on a headless runtime and
 * use pointers that are filled in during load_scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuScene.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/frontend/EnableDisableScript.h"
#include "game/frontend/LevelScene.h"

namespace {

using game::runstate::LevelSelection;

struct MissionSelectionTest : test::MenuScene {
  // Swaps the two panels directly instead of pressing a menu button, then steps one frame so that
  // the screen has handled its activation before anything is checked.
  void open_selection() {
    open_menu();
    obj("MainMenuPanel").set_active(false);
    obj("LevelSelectionScreen").set_active(true);
    engine.step(kDt);
  }
  std::string pictures() {
    std::string out;
    for (int i = 1; i <= 10; ++i) out += sprite("Mission" + std::to_string(i)) + " ";
    return out;
  }
};

TEST_F(MissionSelectionTest, StoredProgressUnlocksTheMissionsAndChoosesTheHighest) {
  struct Case {
    int stored;
    int unlocked;  // zero-based index of the highest unlocked mission
  };
  // 42 and -3 are never written by the game; they are read as the nearest bound, and levelNum
  // follows, so the gameplay scene always gets a mission that exists.
  const Case cases[] = {{0, 0}, {4, 4}, {9, 9}, {42, 9}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    rt->prefs().set_int("UnlockedMissions", c.stored);
    // 5 is the expected result of no case, so a match below shows that opening the screen assigned
    // levelNum.
    LevelSelection::levelNum = 5;
    open_selection();
    EXPECT_EQ(LevelSelection::levelNum, c.unlocked);
    std::string expected;
    // For a stored 4 this gives Mission1 to Mission4 open, Mission5 chosen and Mission6 to
    // Mission10 locked.
    for (int i = 0; i < 10; ++i)
      expected += std::string(i < c.unlocked    ? "mission_open"
                              : i == c.unlocked ? "mission_chosen"
                                                : "mission_locked") +
                  " ";
    EXPECT_EQ(pictures(), expected);
  }
}

TEST_F(MissionSelectionTest, PressingMovesTheHighlightAndSetsLevelNumBeforeTheWait) {
  rt->prefs().set_int("UnlockedMissions", 4);
  set_coins(250);
  open_selection();
  EXPECT_EQ(text("LevelCoins"), "Coins : 250");
  const std::size_t before = clicks();
  // Button names count from 1 and levelNum from 0, so Mission3 gives 2; with 4 stored, Mission5
  // held the highlight until now.
  press("Mission3");
  EXPECT_EQ(LevelSelection::levelNum, 2);
  EXPECT_EQ(sprite("Mission3"), "mission_chosen");
  EXPECT_EQ(sprite("Mission5"), "mission_open");
  press("Mission7");  // locked: the click and nothing else
  EXPECT_EQ(LevelSelection::levelNum, 2);
  EXPECT_EQ(sprite("Mission7"), "mission_locked");
  EXPECT_EQ(sprite("Mission3"), "mission_chosen");
  EXPECT_EQ(clicks() - before, 2u);
}

TEST_F(MissionSelectionTest, SelectShowsTheLoadingScreenWhoseBarWaits4sThenFollowsTheLoad) {
  engine.set_async_load_seconds(1.0);
  open_selection();
  // Time is frozen before the press, so the scale of 1 found below shows that selecting set it
  // running again.
  engine::Time::set_scale(0.0);
  press("LevelsSelect");
  EXPECT_TRUE(shown("LoadingScreen"));
  EXPECT_FALSE(shown("LevelSelectionScreen"));
  engine::Slider& bar = *obj("LoadingBar").get_component<engine::Slider>();
  run_for(3.9);
  EXPECT_EQ(engine::Time::scale(), 1.0);
  EXPECT_EQ(bar.value(), 0.0f);
  // This makes 4.4 s in all, 0.4 s into the 1 s load, so the bar is part way. The next 1.0 s
  // reaches 5.4 s, past the end of wait and load together at 5 s.
  run_for(0.5);
  EXPECT_GT(bar.value(), 0.0f);
  EXPECT_LT(bar.value(), 1.0f);
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  run_for(1.0);
  EXPECT_EQ(engine.active_scene()->name(), "GamePlay");
  EXPECT_EQ(engine::Time::scale(), 1.0);
}

TEST_F(MissionSelectionTest, ALoadingScreenThatLoadsNothingOrAnUnknownSceneStays) {
  for (const char* scene : {"", "NoSuchScene"}) {
    SCOPED_TRACE(scene);
    open_selection();
    auto& loading = *obj("LoadingScreen").get_component<game::LoadingScene>();
    loading.isGamePlay = *scene != '\0';
    loading.next_Scene = scene;
    press("LevelsSelect");
    // 6 s outlasts the 4 s wait, so a bar still at 0 means that no load moved it.
    run_for(6.0);
    EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
    EXPECT_EQ(obj("LoadingBar").get_component<engine::Slider>()->value(), 0.0f);
  }
}

// The simple list: a picture per entry, the highlight moving, the choice stored.
TEST(LevelSceneTest, TheHighlightMovesAndTheChoiceIsStoredOnlyForAnEntryOfEveryList) {
  auto rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  game::LevelScene* list = nullptr;
  engine.add_scene("List", [&](engine::Scene& s) {
    list = &s.create("List").add_component<game::LevelScene>();
    for (int i = 0; i < 6; ++i) {
      engine::GameObject& entry = s.create("Entry" + std::to_string(i));
      entry.add_component<engine::Image>("normal" + std::to_string(i));
      list->LevelList.push_back(entry);
      list->LevelSelected.push_back("selected" + std::to_string(i));
      list->PreviousSprite.push_back("normal" + std::to_string(i));
    }
    list->PreviousSprite.pop_back();  // the last entry has no normal picture
  });
  engine.load_scene("List");
  auto picture = [&](int i) {
    return list->LevelList[i]->get_component<engine::Image>()->sprite();
  };
  // Two choices in a row: the second has to give entry 2 its normal picture back as well as
  // highlight entry 4.
  list->AllLevels(2);
  list->AllLevels(4);
  EXPECT_EQ(picture(2), "normal2");
  EXPECT_EQ(picture(4), "selected4");
  EXPECT_EQ(rt->prefs().get_int("LevelLoad"), 4);
  // 5 has an object and a selected picture but no normal one, -1 lies below every list and 6
  // beyond them all; each must leave both the highlight and the stored choice alone.
  for (int outside : {5, -1, 6}) {
    list->AllLevels(outside);
    EXPECT_EQ(picture(4), "selected4");
    EXPECT_EQ(rt->prefs().get_int("LevelLoad"), 4);
  }
}

// Records the calls an EnableDisableScript makes.
struct Recorder : engine::Behaviour {
  std::string calls;
  Recorder() {
    bind_operation("Note", &Recorder::Note);
    bind_operation("Fail", &Recorder::Fail);
  }
  void Note(std::string s) { calls += s; }
  void Fail() { throw std::runtime_error("fails"); }
};

TEST(EnableDisableScriptTest, RunsItsListsInOrderOnEveryActivationAndAFailureStopsOnlyItself) {
  auto rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  engine::LogCapture log;
  Recorder* rec = nullptr;
  engine::GameObject* panel = nullptr;
  engine.add_scene("S", [&](engine::Scene& s) {
    panel = &s.create("Panel");  // first, so it is torn down while the recorder still exists
    // Inactive while the script is added and its lists are filled, so loading the scene runs
    // nothing and the first activation finds both lists complete.
    panel->set_active(false);
    rec = &s.create("Recorder").add_component<Recorder>();
    auto& script = panel->add_component<game::EnableDisableScript>();
    script.whenIEnable = {
        {rec, "Note", std::string("a")}, {rec, "Fail", {}}, {rec, "Note", std::string("b")}};
    script.whenIDisable = {{rec, "Note", std::string("x")}};
  });
  engine.load_scene("S");
  EXPECT_EQ(rec->calls, "");
  panel->set_active(true);
  panel->set_active(false);
  panel->set_active(true);
  // On gives "ab", off gives "x", on again gives "ab"; Fail throws between the two notes without
  // keeping "b" from running.
  EXPECT_EQ(rec->calls, "abxab");
  EXPECT_TRUE(log.contains("fails"));
}

}  // namespace
