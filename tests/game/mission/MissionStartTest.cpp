// The mission start, the briefing and the guidance markers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MissionFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"
#include "game/mission/ParkingSpotOffset.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using game::PrefKeys;
using game::SavedProgress;
using game::runstate::TimeCounter2;

namespace {

// Loads the level scene for a chosen mission and steps it frame by frame through the briefing,
// checking what is held back until the last page is closed and what starts then. The truck is
// already on the road behind the briefing, but its controller, the minimap and the countdown wait
// for the closing click. Stepping matters because the text is typed out and the arrow appears over
// time. The guidance tests further down do without the level and build single arrows and markers
// in an empty scene.
struct MissionStartTest : test::MissionFixture {};

TEST_F(MissionStartTest, MissionOneHasTwoBriefingPagesAndHoldsTheTruckUntilTheSecond) {
  load(0);
  steps(1);
  EXPECT_TRUE(missionRoots[0]->active_self());
  EXPECT_TRUE(truck().root->active_self());
  EXPECT_FALSE(truck().controller->enabled());
  EXPECT_FALSE(miniMap->active_self());
  EXPECT_TRUE(step_until([&] { return typed->text() == "Welcome"; }, 2));

  // The throttle goes on before the start position is noted, so the distance check shows the truck
  // being held against its input rather than merely standing idle.
  drive(1.0f);
  const Vec3 start = truck().root->transform().position();
  gotIt->click();
  EXPECT_TRUE(briefing->active_self()) << "the first page leads to the second";
  EXPECT_TRUE(step_until([&] { return typed->text() == "Collect"; }, 2));
  EXPECT_FALSE(countdown->enabled());
  EXPECT_NEAR(glm::distance(truck().root->transform().position(), start), 0.0f, 1e-3f)
      << "no driving during the briefing";
  EXPECT_EQ(TimeCounter2::timeLeft, 0.0f) << "no mission time passes during the briefing";

  gotIt->click();
  EXPECT_FALSE(briefing->active_self());
  EXPECT_TRUE(truck().controller->enabled());
  // An enabled controller could not move a body whose position is still frozen, so the constraints
  // are checked as well.
  EXPECT_EQ(truck().body->constraints(), engine::RigidbodyConstraints::None);
  EXPECT_TRUE(miniMap->active_self());
  EXPECT_TRUE(hud->active_self());
  EXPECT_TRUE(countdown->enabled());
  // No new drive call is needed: the input given during the first page is still in force and moves
  // the truck off.
  seconds(2);
  EXPECT_GT(glm::distance(truck().root->transform().position(), start), 0.5f);
  EXPECT_LT(TimeCounter2::timeLeft, 120.0f);
}

TEST_F(MissionStartTest, LaterMissionsHaveOnePageAndTheirOwnStartAndContent) {
  load(4);
  steps(1);
  EXPECT_TRUE(missionRoots[4]->active_self());
  EXPECT_FALSE(missionRoots[0]->active_self());
  // levelNum counts from 0 and LevelNumber from 1, so loading 4 gives 5.
  EXPECT_EQ(game::GameManager::instance->LevelNumber, 5);
  EXPECT_TRUE(step_until([&] { return typed->text() == "Miss"; }, 2));
  // Closed before the text is typed out: the rest of it must not trail onto the cleared line.
  gotIt->click();
  EXPECT_FALSE(briefing->active_self());
  EXPECT_TRUE(countdown->enabled());
  // One second gives any typing still pending the time to show itself on the line.
  seconds(1);
  EXPECT_EQ(typed->text(), "");
}

// The ten missions have indices 0 to 9, so 10 is the first without content. The briefing still
// closes and the truck is still handed over; only the mission's own content and its countdown stay
// away.
TEST_F(MissionStartTest, NoMissionOutsideTheTenStartsNothingAndTimesNothing) {
  load(10);
  steps(1);
  for (GameObject* root : missionRoots) EXPECT_FALSE(root->active_self());
  EXPECT_EQ(game::GameManager::instance->LevelNumber, 11);
  gotIt->click();
  EXPECT_FALSE(briefing->active_self());
  EXPECT_TRUE(truck().controller->enabled());
  seconds(1);
  EXPECT_FALSE(failPanel->active_self()) << "no countdown of a mission that is not there";
  EXPECT_EQ(typed->text(), "");
}

TEST_F(MissionStartTest, ReloadingReplacesTheMissionStartAndPlacesTheTruckAgain) {
  load(0);
  steps(1);
  // Held as a Ref because it can still be asked whether its object is alive after the reload has
  // destroyed it.
  const engine::Ref<game::GameManager> first = game::GameManager::instance;
  const Vec3 start = truck().root->transform().position();
  load(0);
  steps(1);
  EXPECT_FALSE(first.alive());
  ASSERT_TRUE(game::GameManager::instance.alive());
  EXPECT_EQ(truck().root->transform().position(), start);
}

TEST_F(MissionStartTest, TheChosenTruckItsArrowAndItsMapIcon) {
  struct Case {
    int stored;
    int truck;
    Color icon;
  };
  // Each row gives the stored selection, the index of the truck expected on the road and the
  // colour its map icon and outline take.
  for (const Case& c : {Case{0, 0, {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
                        Case{1, 1, {0.5f, 0.5f, 0.5f, 1.0f}}, Case{2, 2, {0, 1, 0, 1}}}) {
    SCOPED_TRACE(c.stored);
    // Stored before the load, because the truck is chosen while the scene starts.
    SavedProgress::store().set_int(PrefKeys::TruckSelected, c.stored);
    load(0);
    steps(1);
    const auto chosen = static_cast<std::size_t>(c.truck);
    for (std::size_t i = 0; i < trucks.size(); ++i)
      EXPECT_EQ(trucks[i].root->active_self(), i == chosen);
    EXPECT_EQ(mapIcon->color(), c.icon);
    EXPECT_EQ(mapIcon->game_object().get_component<engine::Outline>()->effect_color(), c.icon);
    // The true argument makes the search cover inactive objects, as the map is hidden while the
    // briefing is open.
    EXPECT_EQ(engine.find_object_of_type<engine::Minimap>(true)->target.get_if(),
              trucks[chosen].root);
    // The one frame already stepped and 0.95 s make about 0.97 s, just short of the second; the
    // next 0.1 s passes it. The briefing is never closed here, so the delay runs from the truck's
    // appearance.
    seconds(0.95);
    EXPECT_FALSE(arrows[chosen]->active_self());
    seconds(0.1);
    for (std::size_t i = 0; i < arrows.size(); ++i)
      EXPECT_EQ(arrows[i]->active_self(), i == chosen) << "a second after the truck appeared";
  }
}

TEST_F(MissionStartTest, TheUnloadingSceneShowsTheChosenTrucksModel) {
  SavedProgress::store().set_int(PrefKeys::TruckSelected, 1);
  load(0);
  steps(1);
  // Switching the scene object on by hand is enough to make it pick its model, without driving a
  // mission to its end. Child i stands for truck i.
  unload->set_active(true);
  EXPECT_FALSE(unload->child(0)->active_self());
  EXPECT_TRUE(unload->child(1)->active_self());
  EXPECT_FALSE(unload->child(2)->active_self());
}

// The arrow and the parking markers, on their own objects.
struct GuidanceTest : test::MissionFixture {
  Scene* scene = nullptr;
  // Replaces the fixture's own set-up without calling it, so the tagged objects an arrow can find
  // are the ones a test creates.
  void SetUp() override {
    engine.add_scene("Empty", [](Scene&) {});
    engine.load_scene("Empty");
    scene = engine.active_scene();
  }
  // The arrow looks for its target as soon as the component is added to an active object, so
  // callers can read target without stepping a frame, and must create the destinations first.
  game::ArrowMove& arrow_at(Vec3 position) {
    GameObject& o = at(*scene, "Arrow", position);
    return o.add_component<game::ArrowMove>();
  }
};

TEST_F(GuidanceTest, ArrowPrefersTheEndDestinationThenAnyOtherThenItsOwnTarget) {
  GameObject& other = at(*scene, "Other", {10, 0, 0});
  other.set_tag("OtherDestination");
  GameObject& preset = at(*scene, "Preset", {0, 0, 10});
  EXPECT_EQ(arrow_at({}).target.get_if(), &other);

  // With both tags present the end destination wins, although the other one was created earlier.
  GameObject& end = at(*scene, "End", {-10, 0, 0});
  end.set_tag("EndDestination");
  EXPECT_EQ(arrow_at({}).target.get_if(), &end);

  // Inactive destinations do not count, which leaves the arrow nothing to find by tag.
  end.set_active(false);
  other.set_active(false);
  GameObject& holder = scene->create("Holder");
  // Adding the component to an inactive object postpones its search until activation, so the
  // preset target is in place before the arrow looks for a tagged one.
  holder.set_active(false);
  auto& kept = holder.add_component<game::ArrowMove>();
  kept.target = preset;
  holder.set_active(true);
  EXPECT_EQ(kept.target.get_if(), &preset);
}

TEST_F(GuidanceTest, ArrowPointsAlongTheDirectionToItsTarget) {
  game::ArrowMove& arrow = arrow_at({2, 1, 3});
  GameObject& target = at(*scene, "Target", {2 + 30, 1 + 5, 3 - 40});
  arrow.ChangeTarget(target);
  steps(1);
  // The offset (30, 5, -40) is about 50.2 long, giving a direction near (0.60, 0.10, -0.80). A dot
  // product of 1 between unit vectors means that both point the same way.
  const Vec3 wanted = glm::normalize(target.transform().position() - Vec3(2, 1, 3));
  EXPECT_NEAR(glm::dot(arrow.transform().forward(), wanted), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(arrow.transform().right(), engine::kUp), 0.0f, 1e-5f) << "kept level";

  // The target moves without another ChangeTarget call, so the arrow has to aim afresh in its
  // update. From (2, 1, 3) to (-8, 1, 3) the direction is exactly -x.
  target.transform().set_position({2 - 10, 1, 3});
  steps(1);
  EXPECT_NEAR(glm::dot(arrow.transform().forward(), Vec3(-1, 0, 0)), 1.0f, 1e-5f);
}

TEST_F(GuidanceTest, ParkingTextureScrollsPerFrameWithTheTimeScale) {
  auto material = std::make_shared<engine::Material>("parking");
  scene->create("Markers").add_component<game::ParkingSpotOffset>().parkingMaterial = material;
  auto offset = [&] { return material->texture_offset("_MainTex"); };
  steps(10);
  EXPECT_NEAR(offset().x, 1.0f, 0.0f);
  // Ten frames at 0.01 each take y from 2 to 2.10. At half scale ten more add 0.005 each, giving
  // 2.15, and at scale 0 it stays there.
  EXPECT_NEAR(offset().y, 2.0f + 10 * 0.01f, 1e-5f);
  engine::Time::set_scale(0.5);
  steps(10);
  EXPECT_NEAR(offset().y, 2.0f + 10 * 0.01f + 10 * 0.005f, 1e-5f);
  engine::Time::set_scale(0);
  const float frozen = offset().y;
  steps(10);
  EXPECT_EQ(offset().y, frozen);
}

}  // namespace
