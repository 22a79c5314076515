/*
 * Checks that a behaviour deriving from a run-state holder works on the holder's own statics and
 * event rather than on copies. The test behaviour subscribes while enabled and unsubscribes when
 * disabled; the test raises the event in both states, then reloads the scene to see which state is
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "game/core/RunState.h"

using engine::Scene;
namespace runstate = game::runstate;

namespace {

// Stands in for a behaviour written later that adopts its run state by deriving from the holder.
class LevelSelection : public engine::Behaviour, public runstate::LevelSelection {};
class LevelComplete : public engine::Behaviour, public runstate::LevelComplete {
 public:
  std::vector<std::string> clicked;
  void on_enable() override {
    runstate::ButtonId::buttonAction.add(this, &LevelComplete::OnClicked);
  }
  void on_disable() override {
    runstate::ButtonId::buttonAction.remove(this, &LevelComplete::OnClicked);
  }
  void OnClicked(std::string name) { clicked.push_back(name); }
};

struct RunStateTest : test::CoreFixture {};

TEST_F(RunStateTest, AdoptingBehaviourSharesTheStaticsAndEvents) {
  EXPECT_EQ(&LevelSelection::levelNum, &runstate::LevelSelection::levelNum);
  EXPECT_EQ(&LevelComplete::timeStop, &runstate::LevelComplete::timeStop);

  engine.add_scene("GamePlay",
                   [](Scene& s) { s.create("complete").add_component<LevelComplete>(); });
  engine.load_scene("GamePlay");
  LevelComplete& complete = *engine.find_object_of_type<LevelComplete>();
  runstate::ButtonId::buttonAction.raise("Rate");
  complete.game_object().set_active(false);
  runstate::ButtonId::buttonAction.raise("Later");  // nobody listening: nothing happens
  // "Later" is absent because set_active(false) ran on_disable, which removed the handler before
  // the second raise.
  EXPECT_EQ(complete.clicked, std::vector<std::string>{"Rate"});

  // Statics outlive the scene; handlers do not.
  LevelSelection::levelNum = 7;
  engine.load_scene("GamePlay");
  EXPECT_EQ(runstate::LevelSelection::levelNum, 7);
  // The first component already unsubscribed when its object went inactive, so this one handler
  // belongs to the newly loaded component.
  EXPECT_EQ(runstate::ButtonId::buttonAction.handler_count(), 1u);
}

}  // namespace
