// A mission from the briefing to the completion panel: the destination sequence, the loading
// and unloading scenes, the rating prompt and the payout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MissionFixture.h"
#include "game/core/Coins.h"
#include "game/core/GameTexts.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

using engine::GameObject;
using engine::Vec3;
using game::Coins;
using game::PrefKeys;
using game::SavedProgress;
using game::runstate::TimeCounter2;
using game::runstate::TriggerHandler;

namespace {

struct MissionFlowTest : test::MissionFixture {
  int arrivals = 0;

  MissionFlowTest() {
    TriggerHandler::PickDestination.add_fn(nullptr, [this] { ++arrivals; });
  }

  const std::vector<std::string>& opened() {
    return static_cast<engine::HeadlessPlatform&>(runtime->platform()).opened();
  }
  // From the briefing to the end of the unloading scene, driving both legs.
  void play_to_completion() {
    start_mission(0);
    ASSERT_TRUE(drive_to_arrival());
    drive(0);
    ASSERT_TRUE(step_until([&] { return dest1->active_self(); }, 10));
    ASSERT_TRUE(drive_to_arrival());
    drive(0);
    ASSERT_TRUE(step_until([&] { return !truck().root->active_self(); }, 10));
    steps(1);  // the prompt's buttons hook up on their first frame
  }
};

TEST_F(MissionFlowTest, CollectionPointThenDisposalSite) {
  start_mission(0);
  EXPECT_FALSE(briefing->active_self());
  EXPECT_TRUE(hud->active_self());
  EXPECT_TRUE(countdown->enabled());
  EXPECT_FALSE(arrows[0]->active_self());
  seconds(1);
  ASSERT_TRUE(arrows[0]->active_self()) << "a second after the truck appeared";
  EXPECT_EQ(arrows[0]->get_component<game::ArrowMove>()->target.get_if(), dest0);

  // First arrival, at the collection point.
  ASSERT_TRUE(drive_to_arrival());
  drive(0);
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(miniMap->active_self());
  EXPECT_FALSE(controls->active_self());
  EXPECT_FALSE(progress->active_self());
  EXPECT_FALSE(arrows[0]->active_self());
  const engine::Ref<GameObject> firstDestination(dest0);
  const Vec3 stoppedAt = truck().root->transform().position();

  steps(5);
  EXPECT_TRUE(firstDestination.alive());
  steps(1);
  EXPECT_FALSE(firstDestination.alive()) << "removed 0.1 s after arrival";
  EXPECT_EQ(arrivals, 1) << "both truck colliders entered, the destination fired once";
  steps(24);
  EXPECT_NEAR(overlay->alpha(), 0.5f, 0.05f) << "half way through the 1 s fade to black";
  steps(35);
  EXPECT_EQ(overlay->alpha(), 1.0f);
  EXPECT_EQ(truck().root->transform().position(), stoppedAt) << "held while the screen fades";
  steps(6);  // 71 frames after arrival
  EXPECT_TRUE(chaseCamera->active_self());
  steps(1);  // 1.2 s after arrival
  EXPECT_NEAR(glm::distance(truck().root->transform().position(), loadPose->transform().position()),
              0.0f, 1e-4f);
  EXPECT_FALSE(chaseCamera->active_self());
  EXPECT_TRUE(loadCamera->active_self());
  EXPECT_FALSE(bin0->active_self());
  EXPECT_TRUE(truck().loader->enabled());

  // The loading scene: the items drop into the container one by one and are caught.
  seconds(kHideItemsAt - 0.1);
  ASSERT_EQ(truck().container->caught().size(), static_cast<std::size_t>(kItems));
  for (GameObject* item : truck().items) {
    EXPECT_TRUE(item->active_in_hierarchy());
    EXPECT_TRUE(item->get_component<engine::RigidBody>()->is_kinematic());
  }
  seconds(0.15);
  for (GameObject* item : truck().items) EXPECT_FALSE(item->active_self()) << "marked moment";
  EXPECT_FALSE(dest1->active_self());
  ASSERT_TRUE(step_until([&] { return dest1->active_self(); }, 2));

  // The end of the loading scene shows destination 1 and gives the truck back.
  for (GameObject* item : truck().items) EXPECT_TRUE(item->active_self());
  EXPECT_TRUE(chaseCamera->active_self());
  EXPECT_FALSE(loadCamera->active_self());
  EXPECT_TRUE(bin0->active_self());
  EXPECT_TRUE(arrows[0]->active_self());
  EXPECT_EQ(arrows[0]->get_component<game::ArrowMove>()->target.get_if(), dest1);
  EXPECT_FALSE(truck().body->is_kinematic());
  EXPECT_TRUE(objectivePanel->active_self());
  EXPECT_TRUE(step_until([&] { return typed->text() == "Take it to the refinery"; }, 3));
  EXPECT_EQ(TimeCounter2::value, 1) << "the countdown runs on through a collection point";

  // Second arrival, at the disposal site: the countdown freezes on the next frame.
  ASSERT_TRUE(drive_to_arrival());
  drive(0);
  EXPECT_EQ(arrivals, 2);
  const float left = TimeCounter2::timeLeft;
  steps(1);
  EXPECT_EQ(TimeCounter2::value, 0);
  EXPECT_FALSE(game::runstate::LevelComplete::timeStop);
  EXPECT_EQ(TimeCounter2::consumedTime, 120.0f - std::trunc(left));
  steps(71);
  EXPECT_TRUE(unload->active_self());
  EXPECT_TRUE(unload->child(0)->active_self()) << "the model of truck 0";
  EXPECT_FALSE(unload->child(1)->active_self());
  EXPECT_FALSE(chaseCamera->active_self());

  // The end of the unloading scene completes the mission: the truck goes, the prompt shows.
  ASSERT_TRUE(step_until([&] { return !truck().root->active_self(); }, kUnloadingEnd + 0.1));
  EXPECT_TRUE(ratePanel->active_self());
  EXPECT_FALSE(completePanel->active_self());
  EXPECT_EQ(Coins::balance(), 0) << "nothing paid before the prompt is answered";

  steps(1);
  ASSERT_TRUE(rateButton->click());
  EXPECT_EQ(SavedProgress::store().get_string(PrefKeys::IsRateBtnClick), "yes");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://play.google.com/store/apps/details?id=com.Vantrel.Skipwagon");
  EXPECT_FALSE(ratePanel->active_self());
  EXPECT_TRUE(completePanel->active_self());
  const float taken = TimeCounter2::consumedTime;
  EXPECT_LE(taken, 40.0f) << "a third of the 120 s limit";
  EXPECT_EQ(totalTime->text(), game::GameTexts::total_time(taken));
  EXPECT_EQ(coinsLine->text(), "Coins : 1000");
  EXPECT_EQ(Coins::balance(), 1000);
  EXPECT_EQ(coinDisplay->text(), "");
  EXPECT_FALSE(hud->active_self());
  EXPECT_FALSE(music->is_playing());
  EXPECT_EQ(game::GameController::Instance()->NextLevelCalled, 1);
  EXPECT_EQ(SavedProgress::unlocked_missions(), 1);
  EXPECT_EQ(game::runstate::LevelSelection::levelNum, 1);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(MissionFlowTest, LaterShowsTheCompletionAndThePromptReturnsNextTime) {
  play_to_completion();
  ASSERT_TRUE(ratePanel->active_self());
  ASSERT_TRUE(laterButton->click());
  EXPECT_FALSE(ratePanel->active_self());
  EXPECT_TRUE(completePanel->active_self());
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(SavedProgress::rated());

  // Replaying mission 1: the prompt is offered again.
  game::runstate::LevelSelection::levelNum = 0;
  play_to_completion();
  EXPECT_TRUE(ratePanel->active_self());
  EXPECT_FALSE(completePanel->active_self());
}

TEST_F(MissionFlowTest, AfterRatingOnceTheCompletionPanelComesStraightAway) {
  SavedProgress::mark_rated();
  play_to_completion();
  EXPECT_FALSE(ratePanel->active_self());
  EXPECT_TRUE(completePanel->active_self());
  EXPECT_EQ(coinsLine->text(), "Coins : 1000");
}

TEST_F(MissionFlowTest, OtherButtonNamesAndAClickWithNoMissionDoNothing) {
  game::runstate::ButtonId::buttonAction.raise("Rate");  // nothing subscribed yet
  play_to_completion();
  game::runstate::ButtonId::buttonAction.raise("rate");
  game::runstate::ButtonId::buttonAction.raise("Retry");
  EXPECT_TRUE(ratePanel->active_self());
  EXPECT_FALSE(completePanel->active_self());
  EXPECT_TRUE(opened().empty());
}

// The payout against a mission's limit T: 1000 up to T / 3, 500 up to T / 2, else 100.
struct PayoutCase {
  int levelNum;
  float consumed;  // s
  int payout;
  const char* timeLine;
};

struct PayoutTest : MissionFlowTest, ::testing::WithParamInterface<PayoutCase> {};

TEST_P(PayoutTest, GradesTheTimeTakenAndPaysOnce) {
  const PayoutCase c = GetParam();
  SavedProgress::store().set_int(PrefKeys::RewardedCoins, 250);
  start_mission(c.levelNum);
  TimeCounter2::consumedTime = c.consumed;
  level->LevelComp();
  EXPECT_EQ(coinsLine->text(), "Coins : " + std::to_string(c.payout));
  EXPECT_EQ(totalTime->text(), c.timeLine);
  EXPECT_EQ(Coins::balance(), 250 + c.payout);
  const int selected = game::runstate::LevelSelection::levelNum;

  // The panel's other controls lead to the same step: no second payout, no second unlock.
  level->LaterBtn();
  level->OnClicked("Later");
  EXPECT_EQ(Coins::balance(), 250 + c.payout);
  EXPECT_EQ(game::runstate::LevelSelection::levelNum, selected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PayoutTest,
    ::testing::Values(PayoutCase{0, 40, 1000, "Total Time :      00:40"},   // exactly 120 / 3
                      PayoutCase{0, 41, 500, "Total Time :      00:41"},    // one second more
                      PayoutCase{0, 60, 500, "Total Time :      01:00"},    // exactly half
                      PayoutCase{0, 61, 100, "Total Time :      01:01"},    // over half
                      PayoutCase{1, 100, 1000, "Total Time :      01:40"},  // 300 s limit
                      PayoutCase{1, 125, 500, "Total Time :      02:05"},
                      PayoutCase{1, 151, 100, "Total Time :      02:31"}));

}  // namespace
