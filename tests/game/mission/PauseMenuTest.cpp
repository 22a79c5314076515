// The pause menu: stopping and freezing, resuming, restarting and leaving.

#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/Time.h"

using game::runstate::TimeCounter2;

namespace {

// Works the pause menu's buttons during a running mission and checks the countdown, the music, the
// time scale and the active scene. Pausing stops the count immediately, while the time scale drops
// to 0 only after a delay that resuming has to cancel. Restarting and leaving are also tried from
// the frozen state.
struct PauseMenuTest : test::MissionFixture {
  // Metres the truck has come down the road from the missions' start.
  float along() {
    // The two points lie a metre apart, so their difference is the road's unit direction and the
    // dot product gives signed metres along it.
    return glm::dot(truck().root->transform().position() - ahead(0), ahead(1) - ahead(0));
  }
};

TEST_F(PauseMenuTest, PausingStopsTheCountAtOnceAndFreezesTheGameAfterTwoAndAHalfSeconds) {
  start_mission(0);
  drive(1.0f);
  seconds(3);
  pauseMenu->PauseBtn();
  EXPECT_FALSE(hud->active_self());
  EXPECT_FALSE(miniMap->active_self());
  EXPECT_TRUE(pausePanel->active_self());
  EXPECT_TRUE(
      pausePanel->get_component<engine::Animator>()->is_in_state("GamePausedPanelAnimation"));
  EXPECT_FALSE(music->is_playing());
  const float left = TimeCounter2::timeLeft;
  const float before = along();
  // 2.45 s and the later 0.1 s bracket the freeze at 2.5 s.
  seconds(2.45);
  EXPECT_EQ(TimeCounter2::timeLeft, left) << "the countdown stopped at once";
  EXPECT_GT(along(), before + 1.0f) << "while the truck rolls on";
  EXPECT_EQ(engine::Time::scale(), 1.0);
  seconds(0.1);
  EXPECT_EQ(engine::Time::scale(), 0.0);
  const float frozen = along();
  seconds(1);
  EXPECT_EQ(along(), frozen);
}

TEST_F(PauseMenuTest, ResumingAfterOneSecondKeepsTheGameRunning) {
  start_mission(0);
  // Stopped before the pause, so Resume is shown to start the music whatever its earlier state.
  music->stop();
  pauseMenu->PauseBtn();
  seconds(1);
  pauseMenu->Resume();
  EXPECT_TRUE(hud->active_self());
  EXPECT_TRUE(miniMap->active_self());
  EXPECT_FALSE(pausePanel->active_self());
  EXPECT_EQ(TimeCounter2::value, 1);
  EXPECT_TRUE(music->is_playing());
  const float left = TimeCounter2::timeLeft;
  // Five seconds run well past the 1.5 s that were left until the freeze.
  seconds(5);
  EXPECT_EQ(engine::Time::scale(), 1.0) << "the pending freeze was cancelled";
  EXPECT_NEAR(TimeCounter2::timeLeft, left - 5.0f, 0.05f);
}

TEST_F(PauseMenuTest, RestartAfterAFailureReplaysTheSameMissionAtFullSpeedAndFullTime) {
  start_mission(2);
  // Less than one frame of time, so the next step runs the countdown out.
  TimeCounter2::timeLeft = 0.01f;
  steps(1);
  ASSERT_TRUE(failPanel->active_self());
  seconds(4);
  ASSERT_EQ(engine::Time::scale(), 0.0);

  pauseMenu->Restart();
  EXPECT_EQ(engine::Time::scale(), 1.0);
  ASSERT_FALSE(failPanel->active_self()) << "the scene was loaded again";
  EXPECT_EQ(game::runstate::LevelSelection::levelNum, 2);
  steps(2);
  EXPECT_TRUE(missionRoots[2]->active_self());
  // One click is enough, since missions after the first have a single briefing page.
  gotIt->click();
  steps(1);
  EXPECT_EQ(countdown->startTime, 360.0f);
  seconds(2);
  EXPECT_NEAR(TimeCounter2::timeLeft, 358.0f, 0.05f);
  EXPECT_FALSE(failPanel->active_self());
}

TEST_F(PauseMenuTest, MainMenuAndSettingsLeaveForTheMenuScene) {
  start_mission(0);
  pauseMenu->MainMenu();
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  EXPECT_EQ(game::GameController::Instance()->settingBtnPressed, 0);

  start_mission(0);
  pauseMenu->PauseBtn();
  // Waits past the 2.5 s freeze, so the settings button is used with time stopped.
  seconds(3);
  pauseMenu->Setting();
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
  EXPECT_EQ(game::GameController::Instance()->settingBtnPressed, 1);

  start_mission(0);
  levelManager->NextLevel();
  EXPECT_EQ(engine.active_scene()->name(), "MainMenu");
}

}  // namespace
