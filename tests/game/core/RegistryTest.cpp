#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "engine/core/Routine.h"
#include "game/core/GameController.h"
#include "game/core/SingletonManager.h"

using engine::Behaviour;
using engine::Scene;
using game::GameController;
using game::SingletonManager;

namespace {

// Asks for the registry when its object is first created and at its first frame, the way the
// scene-wide behaviours do.
class Asker : public Behaviour {
 public:
  static inline std::vector<GameController*> seen;
  void awake() override { seen.push_back(GameController::Instance().get()); }
  void start() override { seen.push_back(GameController::Instance().get()); }
};

struct RegistryTest : test::CoreFixture {
  RegistryTest() {
    Asker::seen.clear();
    for (const char* name : {"MainMenu", "GamePlay"})
      engine.add_scene(name, [](Scene& s) {
        s.create("a").add_component<Asker>();
        s.create("b").add_component<Asker>();
      });
  }
};

TEST_F(RegistryTest, OneRegistryAcrossSceneLoadsWithItsCounters) {
  EXPECT_EQ(count_objects(SingletonManager::kHolderName), 0);  // nothing before first access
  engine.load_scene("MainMenu");
  engine.step(kDt);

  GameController& reg = *GameController::Instance();
  EXPECT_EQ(reg.switchScreen, 1);
  EXPECT_EQ(reg.NextLevelCalled, 0);
  EXPECT_EQ(reg.settingBtnPressed, 0);
  EXPECT_FALSE(reg.ref_soundController.is_set());
  EXPECT_FALSE(reg.ref_LevelComplete.is_set());
  reg.switchScreen = 3;
  reg.NextLevelCalled = 1;
  reg.settingBtnPressed = 1;

  engine.load_scene("GamePlay");
  engine.step(kDt);
  engine.load_scene("MainMenu");
  engine.step(kDt);

  ASSERT_EQ(Asker::seen.size(), 12u);  // 3 scenes x 2 objects x (created, first frame)
  for (GameController* g : Asker::seen) EXPECT_EQ(g, &reg);
  EXPECT_EQ(count_objects(SingletonManager::kHolderName), 1);
  EXPECT_EQ(&GameController::Instance()->game_object(), &SingletonManager::gameobject());
  EXPECT_EQ(reg.switchScreen, 3);
  EXPECT_EQ(reg.NextLevelCalled, 1);
  EXPECT_EQ(reg.settingBtnPressed, 1);
}

// Each engine is one run of the game: the registry of an ended run must neither leak its
// counters nor be handed out after its memory is gone.
TEST(RegistryRunTest, ANewEngineStartsAFreshRegistry) {
  {
    engine::Engine first;
    GameController::Instance()->NextLevelCalled = 1;
    GameController::Instance()->switchScreen = 2;
  }
  engine::Engine second;
  GameController& reg = *GameController::Instance();
  EXPECT_EQ(reg.NextLevelCalled, 0);
  EXPECT_EQ(reg.switchScreen, 1);
}

TEST_F(RegistryTest, InstanceIsAPlainTestNotALivenessTest) {
  GameController* first = GameController::Instance().get();
  engine.destroy(SingletonManager::gameobject());

  // Within the frame the registry was destroyed in, the same (dead) registry is handed out
  // rather than a new one being made: using it is a missing reference.
  engine::Ref<GameController> again = GameController::Instance();
  EXPECT_TRUE(again.is_set());
  EXPECT_FALSE(again.alive());
  EXPECT_EQ(again.raw(), first);
  EXPECT_THROW((void)again->switchScreen, engine::MissingReference);
  EXPECT_EQ(count_objects(SingletonManager::kHolderName), 0);

  // Once the engine has released it there is nothing left to hand out: a new holder and
  // registry are made.
  engine.step(kDt);
  EXPECT_TRUE(GameController::Instance().alive());
  EXPECT_EQ(count_objects(SingletonManager::kHolderName), 1);
}

TEST_F(RegistryTest, LastConstructedRegistryWins) {
  GameController& held = *GameController::Instance();
  held.switchScreen = 2;
  engine.load_scene("MainMenu");
  GameController& stray = engine.active_scene()->create("stray").add_component<GameController>();
  EXPECT_EQ(GameController::Instance().get(), &stray);
  EXPECT_EQ(stray.switchScreen, 1);  // the reason scenes must not carry one
}

TEST_F(RegistryTest, InstantiateCreatesOnce) {
  GameController::Instantiate();
  GameController::Instantiate();
  EXPECT_EQ(count_objects(SingletonManager::kHolderName), 1);
  EXPECT_EQ(SingletonManager::gameobject().get_components<GameController>().size(), 1u);
}

engine::Routine two_waits(std::vector<std::string>& log) {
  log.push_back("step 1");
  co_await engine::WaitSeconds{0.5};
  log.push_back("step 2");
}

TEST_F(RegistryTest, RunThenCallCallsBackOnceAfterTheSequenceEnds) {
  std::vector<std::string> log;
  GameController::Instance()->RunThenCall(two_waits(log), [&] { log.push_back("callback"); });
  EXPECT_EQ(log, std::vector<std::string>{"step 1"});
  for (int i = 0; i < 60; ++i) engine.step(kDt);  // one second of game time
  EXPECT_EQ(log, (std::vector<std::string>{"step 1", "step 2", "callback"}));
}

}  // namespace
