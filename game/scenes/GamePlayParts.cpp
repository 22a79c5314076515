/*
 * Builds the gameplay scene from the content data and wires its components together. Each build_
 * method creates one group of objects and leaves pointers to them in the shared `parts`, which
 * later methods dereference without a check, so the call order matters. The overlay comes before
 * the HUD, then the controls, then the panels; trucks need all of these, and missions also need
 * the unloading scene and the chase camera. The briefing follows the missions, the pause menu
 * follows the panels, and the cutscene comes last because it moves finished objects under a root
 * of its own.
 */
#include "game/scenes/GamePlayParts.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/controls/ControlIndicator.h"
#include "engine/controls/JoystickWidget.h"
#include "engine/controls/OnScreenControls.h"
#include "engine/controls/PedalWidget.h"
#include "engine/controls/SteeringWheelWidget.h"
#include "engine/core/Engine.h"
#include "engine/input/DriverControls.h"
#include "engine/minimap/Minimap.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/TruckController.h"
#include "game/controls/Horn.h"
#include "game/core/CalendarDay.h"
#include "game/core/DailyProgress.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"
#include "game/cutscene/CutSceneChecker.h"
#include "game/cutscene/cUTsCENE.h"
#include "game/daily/DailyRoute.h"
#include "game/feedback/PlayFeedback.h"
#include "game/feedback/TruckEffects.h"
#include "game/ghost/GhostBuilder.h"
#include "game/mission/AnimationHandler.h"
#include "game/mission/ArrowMove.h"
#include "game/mission/ButtonId.h"
#include "game/mission/GameManager.h"
#include "game/mission/GarbageController.h"
#include "game/mission/GarbageItemPos.h"
#include "game/mission/LevelComplete.h"
#include "game/mission/LevelManager.h"
#include "game/mission/ObjectivesScript.h"
#include "game/mission/ParkingSpotOffset.h"
#include "game/mission/RefinaryTruckHandler.h"
#include "game/mission/TimeCounter2.h"
#include "game/mission/TriggerHandler.h"
#include "game/mission/TruckHealthAndFuel.h"
#include "game/mission/TruckSelection.h"
#include "game/mission/UIScript.h"
#include "game/models/CivilianModel.h"
#include "game/models/Palette.h"
#include "game/models/TownModels.h"
#include "game/models/TruckModel.h"
#include "game/presentation/Level_Instruction.h"
#include "game/presentation/ObjectiveTextTyping.h"
#include "game/presentation/UIFader.h"
#include "game/scenes/ActiveTruckFollower.h"
#include "game/scenes/BestTimeWidgets.h"
#include "game/scenes/CivilianWalker.h"
#include "game/scenes/ControlLayoutWidgets.h"
#include "game/scenes/IconWidgets.h"
#include "game/scenes/MinimapFraming.h"
#include "game/scenes/MinimapRoute.h"
#include "game/scenes/ObjectSwitch.h"
#include "game/scenes/TextBackdrop.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/TruckVisuals.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyle.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Place = UiKit::Place;

namespace {

// Gives a clip a name and a length but no tracks or events; callers add those afterwards. Left
// bare, it serves as a state that moves nothing, such as "Idle" or "Hidden".
std::shared_ptr<engine::AnimationClip> clip(std::string name, float length) {
  auto c = std::make_shared<engine::AnimationClip>(std::move(name));
  c->set_length(length);
  return c;
}

// Each state takes its clip's name, so the name given to clip() is also the state's name in the
// controller. The states are added in the order of the list, with resting states such as "Hidden"
// put first.
std::shared_ptr<engine::AnimatorController> states(
    std::initializer_list<std::shared_ptr<const engine::AnimationClip>> clips) {
  auto c = std::make_shared<engine::AnimatorController>();
  for (const auto& cl : clips) c->add_state(cl->name(), cl);
  return c;
}

// The position is a world one even when a parent is given: missions pass road and sidewalk points
// straight from the town. A caller that wants a place relative to the parent sets the local
// position afterwards, as the truck's container and bin do. The yaw is in degrees about the
// vertical axis.
GameObject& at(engine::Scene& s, std::string name, Vec3 position, GameObject* parent = nullptr,
               float yaw = 0.0f) {
  GameObject& o = s.create(std::move(name), parent);
  o.transform().set_position(position);
  o.transform().set_rotation(engine::euler_degrees(0, yaw, 0));
  return o;
}

// Returns the same object, so a creation call can be wrapped in it and its result still used.
GameObject& hidden(GameObject& o) {
  o.set_active(false);
  return o;
}

// Without a material the mesh gets the vertex-lit one, which shows the colours given to the mesh
// builder. The parking markers pass their own material instead.
void drawn(GameObject& o, engine::MeshBuilder& mb, bool is_static = false,
           std::shared_ptr<engine::Material> mat = nullptr) {
  o.add_component<engine::MeshRenderer>(mb.build_shared(),
                                        mat ? mat : engine::Material::vertex_lit(), is_static);
}

// The path of `object` below `ancestor`, as an animation track names its target.
std::string path_below(const GameObject& ancestor, const GameObject& object) {
  // Climbs from the object towards the ancestor and puts each name in front, leaving the
  // ancestor's own name out: B inside A inside the ancestor gives "A/B". The object itself as
  // ancestor gives an empty path. If the ancestor is not above the object, the climb ends at the
  // topmost parent and the path holds every name up to there.
  std::string path;
  for (const GameObject* o = &object; o && o != &ancestor; o = o->parent())
    path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

using Shared = GamePlayParts::Parts;

// What make_truck hands back to build_trucks: the truck's root and its two lamp objects, which are
// later given to TruckEffects. The pointers are borrowed; the objects were created by the scene.
struct Truck {
  GameObject* root = nullptr;
  GameObject* brakeLights = nullptr;
  GameObject* reverseLights = nullptr;
};

// Builds one truck with its physics, lamps, loading animation, falling bags and health. The HUD
// bars, the failure panel with its texts, the minimap and the death sound in `sh` are dereferenced
// near the end, so they must exist before the first truck is made.
Truck make_truck(engine::Scene& s, GameObject& player, int i, const GameContent::Truck& t,
                 const SceneAssets& assets, const Shared& sh) {
  Truck out;
  GameObject& root = s.create("Truck" + std::to_string(i), &player);
  out.root = &root;
  root.add_component<engine::RigidBody>(t.tuning.mass);
  // Body and controller take their figures from the same tuning, so a truck's mass is changed in
  // the content and not here.
  auto& controller = root.add_component<engine::TruckController>(t.tuning);
  (void)controller;
  // The engine sound is only prepared here, looping and at under half volume; nothing in this
  // function starts it.
  auto& hum = root.add_component<engine::AudioSource>();
  hum.set_clip(assets.sounds->get(GameSounds::kEngine));
  hum.set_loop(true);
  hum.set_volume(0.45f);
  // The truck faces -z. The two boxes meet without a gap: the cab is 2.2 long around z -2.9 and
  // covers -4.0 to -1.8, the body is 5.8 long around 1.1 and covers -1.8 to 4.0. Both start 0.6
  // above the root's origin (1.5 less half of 1.8). The "Truck" tag goes on these collider
  // objects, not on the root.
  for (auto [name, size, centre] :
       {std::tuple{"Cab", Vec3(2.5f, 1.8f, 2.2f), Vec3(0, 1.5f, -2.9f)},
        std::tuple{"Body", Vec3(2.5f, 1.8f, 5.8f), Vec3(0, 1.5f, 1.1f)}}) {
    GameObject& part = s.create(name, &root);
    part.set_tag("Truck");
    part.add_component<engine::BoxCollider>(size, centre);
  }
  // A trigger a little larger than the truck: crashes and civilians are reported through it.
  s.create("Bumper", &root)
      .add_component<engine::BoxCollider>(Vec3(2.9f, 1.6f, 8.6f), Vec3(0, 1.5f, -0.4f))
      .set_trigger(true);

  // Brake and reversing lamps over the tail lights, lit (shown) by TruckEffects. One unlit
  // material for both, so lit together they are one merged draw.
  static const auto lamp = [] {
    // Made on the first call and kept in a static, so every truck's lamps share this one material.
    // The lamp colours are therefore in the meshes and not in the material.
    auto m = std::make_shared<engine::Material>("TruckLamps");
    m->set_unlit(true);
    return m;
  }();
  // Makes a left and a right lamp as one mesh, mirrored at -x and x, so a pair is switched with a
  // single object. At z 4.08 and 0.06 deep the lamps span 4.05 to 4.11, just behind the body box's
  // end at 4.0.
  auto lamps = [&](const char* name, engine::Color c, float x, Vec3 size) -> GameObject& {
    GameObject& o = s.create(name, &root);
    engine::MeshBuilder mb;
    mb.box({-x, 1.0f, 4.08f}, size, c);
    mb.box({x, 1.0f, 4.08f}, size, c);
    auto& r = o.add_component<engine::MeshRenderer>(mb.build_shared(), lamp);
    // A lamp is a light, so its thin box should not throw a shadow on the road.
    r.set_cast_shadows(false);
    r.set_layers(engine::MeshRenderer::kWorld);  // too small to see on the map
    o.set_active(false);
    return o;
  };
  // The pairs sit side by side without overlapping: a brake lamp covers 0.78 to 1.12 from the
  // middle, a reversing lamp 0.44 to 0.66.
  out.brakeLights = &lamps("BrakeLights", engine::Color{1.0f, 0.12f, 0.08f, 1.0f}, 0.95f,
                           Vec3(0.34f, 0.22f, 0.06f));
  out.reverseLights = &lamps("ReverseLights", engine::Color{1.0f, 1.0f, 0.92f, 1.0f}, 0.55f,
                             Vec3(0.22f, 0.18f, 0.06f));

  // The loader: the model hangs below it so the loading animation can reach the lifting arm.
  GameObject& loader = s.create("Loader", &root);
  auto rig = game::TruckModel::build(s, t.look, &loader, "Model");
  root.add_component<TruckVisuals>().rig = rig;
  // The container's catch volume: the run-time box takes the object's size from its scale.
  GameObject& container = at(s, "Container", {0, 2.6f, 1.6f}, &root);
  // at() placed the container in world space; the local position keeps it in the same spot of the
  // truck wherever the root stands.
  container.transform().set_local_position({0, 2.6f, 1.6f});
  container.transform().set_local_scale({2.2f, 1.6f, 4.0f});
  auto& catcher = container.add_component<GarbageController>();

  // The timeline of one loading: the arm lifts until kLoadTip, stays up until kLoadHide and is
  // down again at kLoadEnd, with an event at each of the three times. The times must stay in that
  // order, as the arm's keys below are written in it.
  auto loading = clip("Loading", GamePlayParts::kLoadEnd);
  // The bin appears with the first frame and goes 0.05 s before the end, so it is already hidden
  // when "AnimationComplete" fires at kLoadEnd.
  loading->active("LoadBin", {{0.0f, true}, {GamePlayParts::kLoadEnd - 0.05f, false}});
  // A model without a lifting arm skips just this track. Its clip still shows the bin and fires
  // the three events, so the loading runs its full course.
  if (rig.arm) {
    const std::string arm = path_below(loader, *rig.arm);
    // The lift is applied on top of the arm's own resting rotation, about an axis in the arm's own
    // frame, so a model may be built with its arm at a slant. Both end keys use the same rest
    // value, which brings the arm back exactly where it began.
    const engine::Quat rest = rig.arm->transform().local_rotation();
    const engine::Quat lifted =
        rest * glm::angleAxis(glm::radians(rig.arm_lift_degrees), rig.arm_axis);
    loading->rotation(arm, {{0.0f, rest},
                            {GamePlayParts::kLoadTip, lifted},
                            {GamePlayParts::kLoadHide, lifted},
                            {GamePlayParts::kLoadEnd, rest}});
  }
  // Events are tied to their receivers by text alone. Renaming a method that answers one of these
  // names needs the same change here, and the compiler will not point it out.
  loading->event(GamePlayParts::kLoadTip, "BinTipped");
  loading->event(GamePlayParts::kLoadHide, "DestroyGarbageItems");
  loading->event(GamePlayParts::kLoadEnd, "AnimationComplete");
  auto& anim = loader.add_component<engine::Animator>(states({loading}));
  // A loading must not play by itself when the truck appears, so the animator waits until it is
  // enabled for a stop.
  anim.set_enabled(false);
  loader.add_component<AnimationHandler>().garbageController = catcher;
  loader.add_component<BinTipCue>();
  // The bin being tipped behind the truck, with the bags that fall into the container.
  GameObject& bin = at(s, "LoadBin", {0, 0, 5.0f}, &loader);
  // Local to the loader, so the bin stands 1.2 behind the body's rear end at z 4.0. The bin has to
  // be a direct child of the loader, since the clip's track names it simply "LoadBin".
  bin.transform().set_local_position({0, 0, 5.2f});
  {
    engine::MeshBuilder mb;
    game::TownModels::bin(mb, {0, 0, 0}, game::Palette::kRoofSlate);
    drawn(bin, mb);
  }
  // The bags are children of the bin, so the track that shows the bin for a loading brings them
  // out too.
  for (int k = 0; k < GamePlayParts::kItemsPerTruck; ++k) {
    // Staggered above the container so they arrive one by one, more than 0.1 s apart.
    const float dx = 0.35f * static_cast<float>(k % 3 - 1);
    GameObject& item = s.create("Bag" + std::to_string(k), &bin);
    // The places are relative to the bin at z 5.2, so -4.0 brings a bag forward to 1.2, over the
    // container centred at 1.6. Bag 0 is at x -0.35 and height 4.2, bag 1 at 0 and 5.1, bag 2 at
    // 0.35 and 6.0, then x starts again at -0.35. The 0.9 between heights is what spaces out their
    // arrival.
    item.transform().set_local_position(
        {dx, 4.2f + 0.9f * static_cast<float>(k), -4.0f + 0.3f * static_cast<float>(k % 2)});
    item.set_tag("Garbage");
    item.add_component<engine::RigidBody>(6.0f);
    // The collider is a cube as large as the bag's model, 0.45 on a side, centred on the object;
    // the model is drawn 0.2 lower so that the bag sits in it.
    item.add_component<engine::BoxCollider>(Vec3(0.45f));
    item.add_component<GarbageItemPos>();
    engine::MeshBuilder mb;
    game::TownModels::garbage_bag(mb, {0, -0.2f, 0},
                                  k % 2 ? engine::hex(0x2d3436) : engine::hex(0x1e6f3a), 0.45f);
    drawn(item, mb);
  }
  // Switched off once the bags are in place; the loading clip's first key turns it on.
  bin.set_active(false);

  // From here on the truck is tied to the shared HUD and failure panel. All trucks write to the
  // same widgets, which works because one truck is driven at a time.
  auto& health = root.add_component<TruckHealthAndFuel>();
  health.disableGamePlayUI = *sh.hud;
  health.healthSlider = *sh.health;
  health.fuelSlider = *sh.fuel;
  health.gameOverPanel = *sh.failPanel;
  health.healthStatusText = *sh.healthText;
  health.fuelStatusText = *sh.fuelText;
  health.totalFailedTime = *sh.failedTime;
  health.failureCause = *sh.failCause;
  health.civilianContainer = *sh.deathSound;
  health.miniMap = *sh.miniMap;
  // A truck leaves here inactive with its components ready, and build_trucks does not switch one
  // on either. That is left to the truck selection.
  root.set_active(false);
  return out;
}

// One mission's content root: its destinations, bins, loading poses and cameras, parking markers.
GameObject& make_mission(engine::Scene& s, const std::string& name,
                         const GameContent::Mission& mission, const Shared& sh,
                         LoadPosition& poses) {
  // Fills parallel lists with one entry per stop: destinations, objectives and load cameras in
  // LevelComplete, load poses in `poses`. They share the stop's index, so an entry skipped in one
  // would shift the rest against it. The bins are the exception: disposal stops add none, so two
  // pickups and one disposal give three destinations but two bins.
  GameObject& root = s.create(name);
  auto& level = root.add_component<LevelComplete>();
  level.miniMap = *sh.miniMap;
  level.progressCircle = *sh.progress;
  level.levelComplete = *sh.completePanel;
  level.objectivePanelLevel = *sh.objectivePanel;
  // Disposal stops count as tasks too: two pickups and one disposal make three.
  level.totalTaskToPerform = static_cast<int>(mission.stops.size());
  level.totalTime = *sh.totalTime;
  level.coinsText = *sh.coinsLine;
  level.totalCoins = *sh.coins;
  level.disableGamePlayUI = *sh.hud;
  level.rateUsPanel = *sh.ratePanel;
  for (std::size_t k = 0; k < mission.stops.size(); ++k) {
    const auto& stop = mission.stops[k];
    const bool dispose = stop.kind == GameContent::Stop::Kind::Dispose;
    const std::string n = std::to_string(k);
    // The destination: a trigger across the kerb lane, with its scrolling parking marker.
    GameObject& dest =
        at(s, "Destination" + n, stop.spot.on_road, &root, stop.spot.road_yaw_degrees);
    // The tag tells a disposal stop from a pickup, and the trigger's animation type below must
    // agree with it.
    dest.set_tag(dispose ? "EndDestination" : "OtherDestination");
    // Across both lanes (12 m; a lane's centre is 2.5 m from the kerb) so the truck arrives from
    // either direction; 6 m along the kerb.
    dest.add_component<engine::BoxCollider>(Vec3(12.0f, 3.0f, 6.0f), Vec3(0, 1.5f, 0))
        .set_trigger(true);
    // The trigger needs the progress ring from build_hud and, for a disposal stop, the scene from
    // build_unloading. At a pickup garbageExitAnimContainer stays unset.
    auto& trigger = dest.add_component<TriggerHandler>();
    trigger.progresBarAnimatorReference = *sh.progress;
    trigger.animationType = dispose ? TriggerHandler::AnimationType::ExitGarbage
                                    : TriggerHandler::AnimationType::PickGarbage;
    if (dispose) trigger.garbageExitAnimContainer = *sh.unload;
    {
      GameObject& mark = s.create("ParkingMarker", &dest);
      // Raised 3 cm above the road so that the two flat surfaces do not flicker through each
      // other.
      mark.transform().set_local_position({0, 0.03f, 0});
      engine::MeshBuilder mb;
      // The marker is 3.2 m wide and 6 m long. Its length matches the trigger's 6 m along the
      // kerb, while the trigger is much wider than the lane marked.
      mb.quad({-1.6f, 0, 3.0f}, {1.6f, 0, 3.0f}, {1.6f, 0, -3.0f}, {-1.6f, 0, -3.0f},
              engine::Color::white());
      // All markers use the one material in sh.marker, so changing it changes every marker
      // together. build_missions has to create it before the first mission.
      drawn(mark, mb, false, sh.marker);
    }
    // Destinations start hidden, marker included, and are handed to LevelComplete in stop order.
    dest.set_active(false);
    level.destinations.push_back(engine::Ref<GameObject>(dest));
    level.destinationObjectives.push_back(stop.objective);

    // The truck's pose while loading here, and the camera that films it from the sidewalk side.
    GameObject& pose = at(s, "LoadPose" + n, stop.spot.on_road + Vec3(0, 0.6f, 0), &root,
                          stop.spot.road_yaw_degrees);
    poses.garbageLoadPosition.push_back(engine::Ref<GameObject>(pose));
    // `side` points from the lane to the sidewalk, and `back` is the truck's rear direction, since
    // its cab faces -z. With the sidewalk 4 m from the lane's middle, the camera below stands 7.2
    // m to the other side of the lane, 10 m back and 4 m up.
    const Vec3 side = stop.spot.sidewalk - stop.spot.on_road;
    const Vec3 back = pose.transform().rotation() * Vec3(0, 0, 1);
    // Across the road from the bin, behind and above the truck, so the tipping shows.
    GameObject& cam = at(s, "LoadCamera" + n,
                         stop.spot.on_road - side * 1.8f + back * 10.0f + Vec3(0, 4.0f, 0), &root);
    // Aimed 3 m behind the truck's middle and 1.8 m up, between the truck and the bin being tipped
    // at its rear.
    cam.transform().look_at(stop.spot.on_road + back * 3.0f + Vec3(0, 1.8f, 0));
    // Depth 10 draws over the chase camera, which is given no depth of its own. The camera is
    // inactive until its loading is filmed, otherwise it would cover the driving view.
    cam.add_component<engine::Camera>(55.0f).set_depth(10);
    cam.set_active(false);
    level.garbageLoadCamera.push_back(engine::Ref<GameObject>(cam));
    if (!dispose) {
      // The bin waiting at the kerb, with a few bags beside it.
      GameObject& bin = at(s, "Bin" + n, stop.spot.sidewalk + Vec3(0, 0.15f, 0), &root,
                           stop.spot.road_yaw_degrees);
      engine::MeshBuilder mb;
      // Bin and bags go into one mesh, so hiding the bin hides its bags as well. At most four bags
      // are drawn, in two columns and two rows: with stop.bags at 6, bags 0 to 3 stand at x 0.9
      // and 1.4 and z -0.6 and 0. With none, the bin stands alone.
      game::TownModels::bin(mb, {0, 0, 0}, engine::hex(0x2e7d32));
      for (int b = 0; b < std::min(stop.bags, 4); ++b)
        game::TownModels::garbage_bag(
            mb,
            {0.9f + 0.5f * static_cast<float>(b % 2), 0, -0.6f + 0.6f * static_cast<float>(b / 2)},
            engine::hex(0x2d3436), 0.5f);
      drawn(bin, mb);
      // Hidden like its destination, and listed so that LevelComplete can show and remove it.
      bin.set_active(false);
      level.garbageBasket.push_back(engine::Ref<GameObject>(bin));
    }
  }
  // The whole mission stays off until its root, which the caller stores in GameManager, is
  // activated.
  root.set_active(false);
  return root;
}

// A civilian tagged "TrafficCar": a kinematic capsule the truck can run over, an animator with
// the "IsDied" flag, and a walker following `route` (metres, world) at `speed` m/s.
GameObject& make_civilian(engine::Scene& s, const std::string& name, int variant,
                          std::vector<Vec3> route, float speed, float kerb_wait_m) {
  // The route must hold at least one point, because its first one is the starting place. It is
  // read here, before the route is moved into the walker at the end.
  GameObject& c = at(s, name, route.front());
  c.set_tag("TrafficCar");
  // Kinematic: the walker moves the body along its route, and collisions do not push it about.
  c.add_component<engine::RigidBody>(70.0f).set_kinematic(true);
  // A 1.8 m capsule centred at 0.9 has its lower end at the object's origin, so route points are
  // places for the feet.
  c.add_component<engine::CapsuleCollider>(0.35f, 1.8f).set_center({0, 0.9f, 0});
  auto walkStates = std::make_shared<engine::AnimatorController>();
  // The clip moves nothing; the walker is given the rig below. The state is there so that the
  // controller has something to play beside its flag.
  walkStates->add_state("Walk", clip("Walk", 1.0f));
  walkStates->add_bool("IsDied");
  c.add_component<engine::Animator>(walkStates);
  auto& walker = c.add_component<CivilianWalker>();
  walker.rig = game::CivilianModel::build(s, variant, &c, "Body");
  walker.speed = speed;
  // Zero for those who stay on the sidewalk, 30 m for those who cross the road.
  walker.kerb_wait_m = kerb_wait_m;
  walker.loop = std::move(route);
  return c;
}

// A panel that pops in: its card grows from `from` to full size over `seconds` in state
// `state`, after an idle "Hidden" state.
std::shared_ptr<engine::AnimatorController> pop_in(const char* state, const char* card, float from,
                                                   float seconds) {
  // The card is named by text, as a path below the object with the animator, so the clip can be
  // made before the card exists. Both panels below do that: the name passed here must equal the
  // one the card is created with.
  auto c = clip(state, seconds);
  c->scale(card, {{0.0f, Vec3(from)}, {seconds, Vec3(1.0f)}});
  return states({clip("Hidden", 0.1f), c});
}

}  // namespace

GamePlayParts::GamePlayParts(engine::Scene& scene, const SceneAssets& assets)
    : scene_(scene), assets_(assets), ui_(scene) {}

// Sets up what the other groups stand on: sound, sunlight and the town. The sound controller is
// kept in `parts` because the cutscene needs it.
void GamePlayParts::build_world() {
  parts.soundController = &assets_.sound_controller(scene_, GameSounds::kDriveMusic[0]);
  assets_.sun(scene_);
  TownBuilder::build(scene_, assets_.content->town());
}

// Creates the main canvas, the typed line and the minimap, on which the HUD, the controls and the
// panels depend. Of the canvases, the HUD has order 0, the cutscene 40 and the fade 50, so a fade
// covers both others.
void GamePlayParts::build_overlay_and_minimap() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameSounds& sounds = *assets_.sounds;
  UiKit& ui = ui_;
  GameObject& canvas = ui.canvas("HudCanvas", 0);
  sh.canvas = &canvas;
  GameObject& overlayCanvas = ui.canvas("FadeCanvas", 50);

  // The fade overlay and the typewriter come first: the briefing calls on both at its start.
  GameObject& fade = ui.panel(overlayCanvas, "FadeOverlay");
  auto& overlay = fade.add_component<engine::Image>();
  overlay.set_color(engine::Color::black());
  overlay.set_enabled(false);  // until the first fade
  // The image fills the screen, so as a raycast target it would take the taps meant for the
  // buttons below it.
  overlay.set_raycast_target(false);
  fade.add_component<UIFader>().img = overlay;

  // At the top, below the health and fuel boxes (which end 260 units from the top) and between
  // the minimap's two sides, out of the road's way; on a translucent panel while it says
  // something; no wider than the result cards, which then hide the line whole instead of
  // letting its ends show at their sides.
  GameObject& typer = ui.box(canvas, "ObjectiveText", Place::at({0.5f, 0}, {0, 285}, {960, 120}));
  sh.typer = &typer;
  typer.add_component<engine::Image>("ui/rounded", engine::Color{0.0f, 0.0f, 0.0f, 0.45f})
      .set_raycast_target(false);
  // The source loops so that the typing sound can last as long as the line takes. It has no clip
  // of its own here; the sound is given to the typewriter below.
  typer.add_component<engine::AudioSource>().set_loop(true);
  auto& typing = typer.add_component<ObjectiveTextTyping>();
  typing.sound = sounds.get(GameSounds::kTyping);
  GameObject& typedText = s.create("Typed", &typer);
  // The text is a child that fills the box, which lets the backdrop image and the letters be
  // separate objects.
  typedText.add_component<engine::RectTransform>().stretch(0);
  typing.instructionText = typedText.add_component<engine::Text>("", 46, UiStyle::kText);
  typing.instructionText->set_alignment(engine::TextAlignment::MiddleCenter);
  // While driving the line stands over sky, buildings and the truck: a dark edge keeps it legible.
  typedText.add_component<engine::Outline>(engine::Color{0, 0, 0, 0.7f})
      .set_effect_distance({2.5f, -2.5f});
  typer.add_component<TextBackdrop>().text = *typing.instructionText;

  // The minimap follows the active truck; the HUD shows it in its frame at the top right, under
  // the gauges, where no thumb rests.
  // The map, its frame and the truck's icon are one object, so whatever hides the minimap (the
  // briefing, pause, a loading scene, the result panels) hides its frame too.
  sh.miniMap = &ui.box(canvas, "MiniMap", ControlLayoutWidgets::minimap_place());
  sh.miniMap->add_component<engine::Minimap>().view_radius = 90.0f;
  GameObject& mapFrame = ui.panel(*sh.miniMap, MinimapFraming::kFrame);
  mapFrame.add_component<engine::Image>("ui/frame", engine::Color{1, 1, 1, 0.9f})
      .set_raycast_target(false);
  // The icon stays in the middle of the frame because the map itself moves under the truck. It is
  // kept in `parts` for the briefing, which receives it together with the colours of the trucks.
  auto& mapIcon =
      ui.image(mapFrame, "MapIcon", Place::centre({0, 0}, {40, 40}), UiStyle::kAccent, "ui/arrow");
  sh.mapIcon = &mapIcon;
  mapIcon.set_raycast_target(false);
  mapIcon.game_object().add_component<engine::Outline>();
}

// Fills the gauges, timer, coin counter and progress ring into `parts`. They hang under one panel,
// so hiding sh.hud hides them together with the controls added to it later.
void GamePlayParts::build_hud() {
  Parts& sh = parts;
  const GameContent& content = *assets_.content;
  const GameSounds& sounds = *assets_.sounds;
  UiKit& ui = ui_;
  GameObject& canvas = *sh.canvas;
  // ---- HUD --------------------------------------------------------------------------------
  sh.hud = &ui.panel(canvas, "GamePlayUI");
  GameObject& hud = *sh.hud;
  // A labelled bar with its percentage text, in a box under the top-right corner.
  auto bar = [&](const char* name, const char* label, float y, engine::Color c, float max,
                 engine::Text*& text) -> engine::Slider& {
    // Inside the 560-wide box the label takes 16 to 160, the bar 160 to 410 and the percentage 418
    // to 548, so nothing overlaps. The boxes are 70 tall: the one at 110 ends at 180 and the next
    // starts at 190.
    GameObject& box =
        ui.box(hud, std::string(name) + "Box", Place::at({1, 0}, {-30, y}, {560, 70}));
    box.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
    ui.text(box, std::string(name) + "Label", Place::at({0, 0.5f}, {16, 0}, {144, 60}), label, 36,
            UiStyle::kText, engine::TextAlignment::MiddleLeft);
    // The bar runs from zero to `max` and starts full. It only displays a value, hence it does not
    // react to touch.
    auto& slider = ui.slider(box, name, Place::at({0, 0.5f}, {160, 0}, {250, 30}), 0, max, max);
    slider.set_interactable(false);
    slider.game_object().get_component<engine::Image>()->set_color(c);
    // `text` is a reference to the caller's pointer, so this assignment is what fills
    // sh.healthText and sh.fuelText.
    text = &ui.text(box, std::string(name) + "Text", Place::at({1, 0.5f}, {-12, 0}, {130, 60}), "",
                    36, UiStyle::kText, engine::TextAlignment::MiddleRight);
    return slider;
  };
  sh.health = &bar("HealthBar", "HEALTH", 110, UiStyle::kGo, 100, sh.healthText);
  sh.fuel = &bar("FuelBar", "FUEL", 190, UiStyle::kAccent, content.trucks()[0].tuning.tank_capacity,
                 sh.fuelText);
  GameObject& timerBox = ui.box(hud, "TimerBox", Place::at({0.5f, 0}, {0, 105}, {300, 100}));
  timerBox.add_component<engine::Image>().set_color(UiStyle::kCard);
  sh.timerText =
      &ui.text(timerBox, "Timer", Place::centre({0, 0}, {280, 90}), "00:00", 64, UiStyle::kText);
  // The tick source sits on the timer text's own object, which is the one
  // build_pause_and_countdown hands to the countdown.
  auto& tick = sh.timerText->game_object().add_component<engine::AudioSource>();
  tick.set_clip(sounds.get(GameSounds::kCountdownTick));
  GameObject& coinBox = ui.box(hud, "CoinBox", Place::at({0, 0}, {182, 115}, {300, 80}));
  coinBox.add_component<engine::Image>().set_color(UiStyle::kCard);
  sh.coins =
      &ui.text(coinBox, "Coins", Place::centre({0, 0}, {280, 70}), "0", 42, UiStyle::kAccent);
  // Left of the timer: on the right it would run into the health box on a 4:3 or 16:10 screen.
  sh.progress = &ui.box(hud, "ProgressCircle", Place::at({0.5f, 0}, {-225, 110}, {90, 90}));
  sh.progress->add_component<engine::Image>("ui/ring", UiStyle::kAccent).set_raycast_target(false);
  {
    // The empty path targets the ring itself instead of a child. It grows from a fifth of its size
    // to full size in 1.2 s; before that the "Idle" state leaves it alone.
    auto out = clip("GarbageOutAnimation", 1.2f);
    out->scale("", {{0.0f, Vec3(0.2f)}, {1.2f, Vec3(1.0f)}});
    sh.progress->add_component<engine::Animator>(states({clip("Idle", 0.1f), out}));
  }
}

// Builds the driving controls for every steering scheme at once; OnScreenControls is then given
// them as groups. Needs the HUD panel, and the minimap for the mirrored layout.
void GamePlayParts::build_controls() {
  Parts& sh = parts;
  const GameSounds& sounds = *assets_.sounds;
  UiKit& ui = ui_;
  GameObject& hud = *sh.hud;
  // The controls a mission hides while a loading scene plays: pause, horn, driving controls.
  sh.controls = &ui.panel(hud, "Controls");
  GameObject& controls = *sh.controls;
  // The switch offers "Show" by name, which the objective panel's Go button calls. Without it
  // build_panels would dereference a null component.
  controls.add_component<ObjectSwitch>();
  // The widgets are bound to the inputs of this one shared instance and not to a truck, so
  // choosing another truck needs no rewiring here.
  auto& dc = engine::DriverControls::instance();
  GameObject& buttons = ui.panel(controls, "SteerButtons");
  // A held on-screen button with its label.
  auto pedal = [&](GameObject& parent, const char* name, Place p, engine::PedalButton& b,
                   const char* label, int font, engine::Color c) -> GameObject& {
    GameObject& o = ui.box(parent, name, p);
    o.add_component<engine::Image>("ui/rounded", c);
    o.add_component<engine::PedalWidget>(b);
    ui.text(o, std::string(name) + "Label", Place::centre({0, 0}, p.size), label, font);
    return o;
  };
  // Each control's default place; OnScreenLayout moves them where the player put them.
  using CL = ControlLayout;
  // Indexed by ControlLayout::Control and null at first. Each control must have its slot filled
  // before the call to gameplay() below, so a new entry in the enum needs a new object here.
  std::array<GameObject*, CL::kCount> placed{};
  placed[CL::SteerLeft] = &pedal(buttons, "SteerLeft", ControlLayoutWidgets::place(CL::SteerLeft),
                                 dc.left(), "<", 110, UiStyle::kNeutral);
  placed[CL::SteerRight] =
      &pedal(buttons, "SteerRight", ControlLayoutWidgets::place(CL::SteerRight), dc.right(), ">",
             110, UiStyle::kNeutral);
  GameObject& pedals = ui.panel(controls, "Pedals");
  placed[CL::Accelerate] = &pedal(pedals, "Accelerate", ControlLayoutWidgets::place(CL::Accelerate),
                                  dc.accelerate(), "GO", 54, UiStyle::kGo);
  placed[CL::Brake] = &pedal(pedals, "Brake", ControlLayoutWidgets::place(CL::Brake), dc.brake(),
                             "BRAKE", 40, UiStyle::kDanger);
  // Pictures over the labels: arrows, the accelerator's tall pedal, the brake's wide one.
  IconWidgets::put(*placed[CL::SteerLeft], "icon/left");
  IconWidgets::put(*placed[CL::SteerRight], "icon/right");
  IconWidgets::put(*placed[CL::Accelerate], "icon/go");
  IconWidgets::put(*placed[CL::Brake], "icon/brake");
  GameObject& wheel =
      ui.box(controls, "SteeringWheel", ControlLayoutWidgets::place(CL::SteeringWheel));
  placed[CL::SteeringWheel] = &wheel;
  wheel.add_component<engine::Image>("ui/ring", UiStyle::kNeutral);
  wheel.add_component<engine::SteeringWheelWidget>(dc.wheel());
  // The presses go to the pad or wheel underneath, never to their moving parts.
  auto indicator = [&](GameObject& parent, const char* name, float size, engine::Color c) {
    engine::Image& img =
        ui.image(parent, name, Place::centre({0, 0}, {size, size}), c, "ui/circle");
    // The mark and the knob lie on top of the control they belong to and would otherwise catch the
    // finger first.
    img.set_raycast_target(false);
    return &img.game_object();
  };
  indicator(wheel, "WheelMark", 70, UiStyle::kAccent)
      ->add_component<engine::ControlIndicator>(dc.wheel(), 155.0f);
  GameObject& stick = ui.box(controls, "Joystick", ControlLayoutWidgets::place(CL::Joystick));
  placed[CL::Joystick] = &stick;
  stick.add_component<engine::Image>("ui/circle", engine::Color{0.3f, 0.4f, 0.55f, 0.7f});
  stick.add_component<engine::JoystickWidget>(dc.joystick());
  indicator(stick, "JoystickKnob", 150, engine::Color{0.85f, 0.9f, 1.0f, 0.9f})
      ->add_component<engine::ControlIndicator>(dc.joystick(), 105.0f);
  // Buttons and pedals are handed over as whole panels, the wheel and the joystick as single
  // objects, so each can be switched with one call.
  auto& scheme = controls.add_component<engine::OnScreenControls>();
  scheme.buttons = buttons;
  scheme.pedals = pedals;
  scheme.wheel = wheel;
  scheme.joystick = stick;
  GameObject& horn = ui.box(controls, "Horn", ControlLayoutWidgets::place(CL::Horn));
  placed[CL::Horn] = &horn;
  // The horn's box was the last empty slot, so this is the earliest point at which the layout can
  // be applied. What is added to the horn afterwards hangs on the same box and moves with it.
  ControlLayoutWidgets::gameplay(ui, controls, placed, *sh.miniMap);
  horn.add_component<engine::Image>("ui/rounded", UiStyle::kAccent);
  horn.add_component<engine::Button>();
  horn.add_component<engine::AudioSource>().set_clip(sounds.get(GameSounds::kHorn));
  horn.add_component<Horn>();
  ui.text(horn, "HornLabel", Place::centre({0, 0}, {150, 100}), "HONK", 36);
  IconWidgets::put(horn, "icon/horn", 10.0f);
}

// Creates the panels that cover the play view. Children of the canvas are drawn in order, so a
// panel made later covers an earlier one. Apart from the briefing they start hidden; the cards are
// kept in `parts` because their buttons need objects that are built later.
void GamePlayParts::build_panels() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameSounds& sounds = *assets_.sounds;
  UiKit& ui = ui_;
  GameObject& controls = *sh.controls;
  GameObject& canvas = *sh.canvas;
  GameObject& typer = *sh.typer;
  // ---- panels -----------------------------------------------------------------------------
  GameObject& briefing = ui.panel(canvas, "BriefingPanel", UiStyle::kDim);
  sh.briefing = &briefing;
  GameObject& briefCard =
      ui.box(briefing, "BriefingCard", Place::at({0.5f, 0}, {0, 140}, {1400, 560}));
  sh.briefCard = &briefCard;
  briefCard.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  sh.objectivePanel =
      &hidden(ui.box(canvas, "ObjectivePanel", Place::at({0.5f, 0}, {0, 280}, {1380, 300})));
  sh.objectivePanel->add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  // Clicks call a method by its name on a component, so the panel carries a switch that can hide
  // it.
  auto& objectiveSwitch = sh.objectivePanel->add_component<ObjectSwitch>();
  // One press does three things: it hides this panel, then shows the controls and the minimap
  // again.
  auto& ok =
      ui.button(*sh.objectivePanel, "ObjectiveOk", Place::at({0.5f, 1}, {0, -24}, {260, 128}),
                "Go!", &objectiveSwitch, "Hide", {}, UiStyle::kGo);
  ok.add_on_click(*controls.get_component<ObjectSwitch>(), "Show");
  // The arrival hid the minimap; nothing else brings it back before the next stop.
  ok.add_on_click(sh.miniMap->add_component<ObjectSwitch>(), "Show");
  // The typed text sits above every panel: last among the canvas's children.
  typer.set_parent(nullptr, false);
  // Detaching and attaching again moves the line behind the children made so far, so it is drawn
  // over the briefing and the objective panel. The result, rating and pause panels are created
  // after this point and therefore cover it, so keep them below this line.
  typer.set_parent(&canvas, false);

  sh.completePanel = &hidden(ui.panel(canvas, "LevelCompletePanel", UiStyle::kDim));
  GameObject& completeCard =
      ui.box(*sh.completePanel, "CompleteCard", Place::centre({0, 0}, {1100, 700}));
  sh.completeCard = &completeCard;
  completeCard.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  ui.text(completeCard, "CompleteTitle", Place::at({0.5f, 0}, {0, 50}, {1000, 120}),
          "Mission complete!", 80, UiStyle::kAccent);
  // Time and coins are blank until LevelComplete, which gets both texts in make_mission, has a
  // result to write.
  sh.totalTime = &ui.text(completeCard, "TotalTime", Place::centre({0, -70}, {900, 80}), "", 50);
  sh.coinsLine = &ui.text(completeCard, "CoinsLine", Place::centre({0, 30}, {900, 80}), "", 50,
                          UiStyle::kAccent);
  BestTimeWidgets::completion(ui, *sh.completePanel, completeCard);
  sh.ratePanel = &hidden(ui.panel(canvas, "RateUsPanel", UiStyle::kDim));
  GameObject& rateCard = ui.box(*sh.ratePanel, "RateCard", Place::centre({0, 0}, {1000, 520}));
  rateCard.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  ui.text(rateCard, "RateQuestion", Place::at({0.5f, 0}, {0, 60}, {900, 200}),
          "Enjoying Skipwagon?\nPlease rate it in the store!", 52);
  // These two buttons are given no action here. ButtonId carries the name by which a listener can
  // tell "Rate" from "Later". They are 360 wide with centres 440 apart, which leaves 80 between
  // them.
  for (auto [name, label, x, colour] : {std::tuple{"Rate", "Rate now", -220.0f, UiStyle::kGo},
                                        std::tuple{"Later", "Later", 220.0f, UiStyle::kNeutral}}) {
    auto& b = ui.button(rateCard, name, Place::at({0.5f, 1}, {x, -60}, {360, 128}), label, nullptr,
                        "", {}, colour);
    b.game_object().add_component<ButtonId>().buttonName = name;
  }
  sh.failPanel = &hidden(ui.panel(canvas, "LevelFailedPanel", UiStyle::kDim));
  // A failure brings the card in from 0.6 of its size within 0.6 s; the pause card is quicker,
  // from 0.7 in half a second.
  sh.failPanel->add_component<engine::Animator>(
      pop_in("LevelFailedPanelAnimation", "FailCard", 0.6f, 0.6f));
  GameObject& failCard = ui.box(*sh.failPanel, "FailCard", Place::centre({0, 0}, {1100, 700}));
  sh.failCard = &failCard;
  failCard.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  ui.text(failCard, "FailTitle", Place::at({0.5f, 0}, {0, 50}, {1000, 120}), "Mission failed", 80,
          UiStyle::kDanger);
  // In the 700-tall card the title ends at 170 from the top, the cause takes 170 to 250 and the
  // time 270 to 350, so a longer cause cannot grow downwards by more than 20 before it meets the
  // time.
  sh.failedTime = &ui.text(failCard, "FailedTime", Place::centre({0, -40}, {900, 80}),
                           "Total Time :      00:00", 50);
  // Between the title and the time: why it failed, written when the panel comes up.
  sh.failCause = &ui.text(failCard, "FailCause", Place::centre({0, -140}, {1000, 80}), "", 54,
                          UiStyle::kAccent);
  sh.pausePanel = &hidden(ui.panel(canvas, "PausePanel", UiStyle::kDim));
  sh.pausePanel->add_component<engine::Animator>(
      pop_in("GamePausedPanelAnimation", "PauseCard", 0.7f, 0.5f));
  GameObject& pauseCard = ui.box(*sh.pausePanel, "PauseCard", Place::centre({0, 0}, {900, 800}));
  sh.pauseCard = &pauseCard;
  pauseCard.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
  ui.text(pauseCard, "PauseTitle", Place::at({0.5f, 0}, {0, 40}, {800, 120}), "Paused", 80);

  // The sound has an object of its own, apart from the civilians, and make_truck gives it to each
  // truck. It must therefore exist before build_trucks.
  sh.deathSound = &s.create("CivilianSounds");
  sh.deathSound->add_component<engine::AudioSource>().set_clip(
      sounds.get(GameSounds::kCivilianDeath));
}

// Depends on nothing in `parts`, only on the town's data. Every loop and crossing used must have
// at least one point, as make_civilian reads the first.
void GamePlayParts::build_civilians() {
  engine::Scene& s = scene_;
  const GameContent& content = *assets_.content;
  // ---- civilians: strolling round the blocks' sidewalks, and over the crossings -----------
  {
    const Vec3 sidewalk_top{0, 0.15f, 0};  // metres: they walk on the raised sidewalk
    const auto& loops = content.town().walk_loops();
    for (std::size_t k = 0; k < loops.size(); k += 2) {  // every other block has a walker
      const auto& loop = loops[k];
      std::vector<Vec3> route;
      // Starts each walker at a different point of its loop by rotating the list: with four
      // points, loop 0 starts at point 0 and loop 2 goes 2, 3, 0, 1. The modulo keeps the index
      // inside the loop.
      for (std::size_t q = 0; q < loop.size(); ++q)
        route.push_back(loop[(k + q) % loop.size()] + sidewalk_top);
      make_civilian(s, "Civilian" + std::to_string(k), static_cast<int>(k), std::move(route), 1.3f,
                    0.0f);
    }
    const auto& crossings = content.town().crossings();
    // Each crossing has its pedestrian. The 7 added to the number shifts the look, so pedestrian 0
    // does not look like civilian 0.
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      std::vector<Vec3> route;
      for (const auto& p : crossings[k]) route.push_back(p + sidewalk_top);
      make_civilian(s, "Pedestrian" + std::to_string(k), static_cast<int>(k) + 7, std::move(route),
                    1.1f, 30.0f);
    }
  }
}

// Builds the scene shown at a disposal stop. make_mission hands it to those stops' triggers, so it
// has to come before build_missions.
void GamePlayParts::build_unloading() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameContent& content = *assets_.content;
  // ---- the unloading scene at the disposal site -------------------------------------------
  {
    const auto& spot = content.disposal_site();
    // Five times as far from the lane as the sidewalk is: with the sidewalk 4 m away, the scene
    // stands 16 m beyond it. The extra 90 degrees turn the truck at right angles to the road.
    sh.unload = &at(s, "UnloadingScene", spot.sidewalk + (spot.sidewalk - spot.on_road) * 4.0f,
                    nullptr, spot.road_yaw_degrees + 90);
    // This clip moves nothing. It lasts kUnloadEnd seconds and then reports its end with the same
    // event name as the loading clip.
    auto unloading = clip("Unloading", kUnloadEnd);
    // A model of each truck is built in advance and hidden, named by the truck's index, so that
    // the one being driven can be shown without building anything during play.
    for (int i = 0; i < SavedProgress::kTruckCount; ++i) {
      auto rig = game::TruckModel::build(s, content.trucks()[static_cast<std::size_t>(i)].look,
                                         sh.unload, "Model" + std::to_string(i));
      rig.root->set_active(false);
    }
    unloading->event(kUnloadEnd, "AnimationComplete");
    sh.unload->add_component<engine::Animator>(states({unloading}));
    sh.unload->add_component<AnimationHandler>().isRegister = false;
    sh.unload->add_component<RefinaryTruckHandler>();
    // A child of the scene, so the view switches on and off with it. The offsets are added in
    // world space and do not turn with the scene's yaw.
    GameObject& cam =
        at(s, "UnloadCamera", sh.unload->transform().position() + Vec3(10, 7, 12), sh.unload);
    cam.transform().look_at(sh.unload->transform().position() + Vec3(0, 1.5f, 0));
    cam.add_component<engine::Camera>(50.0f).set_depth(10);
    sh.unload->set_active(false);
  }
}

// Creates the trucks and everything that follows them: arrows, selection, chase camera, minimap
// route and effects. Needs the HUD, the panels and the minimap.
void GamePlayParts::build_trucks() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const SceneAssets& assets = assets_;
  const GameContent& content = *assets_.content;
  // ---- trucks, arrows and the chase camera -------------------------------------------------
  GameObject& player = s.create("Trucks");
  std::array<Truck, SavedProgress::kTruckCount> trucks;
  for (int i = 0; i < SavedProgress::kTruckCount; ++i)
    trucks[static_cast<std::size_t>(i)] =
        make_truck(s, player, i, content.trucks()[static_cast<std::size_t>(i)], assets, sh);
  std::array<GameObject*, SavedProgress::kTruckCount> arrows{};
  for (int i = 0; i < SavedProgress::kTruckCount; ++i) {
    // A child of the truck, so it rides 4.6 above it. It starts hidden, and its place in the
    // selection's list equals the truck's index.
    GameObject& arrow =
        s.create("Arrow" + std::to_string(i), trucks[static_cast<std::size_t>(i)].root);
    arrow.transform().set_local_position({0, 4.6f, -1.0f});
    arrow.add_component<ArrowMove>();
    engine::MeshBuilder mb;
    const engine::Color c = content.trucks()[static_cast<std::size_t>(i)].arrow_colour;
    // The shaft is 1.4 long around z 0.3 and so covers -0.4 to 1.0; the head is placed at -0.4,
    // where the shaft ends.
    mb.box({0, 0, 0.3f}, {0.35f, 0.2f, 1.4f}, c);
    mb.cone({0, 0, -0.4f}, 0.5f, 0.9f, 8, c);
    auto& r = arrow.add_component<engine::MeshRenderer>(mb.build_shared(),
                                                        engine::Material::vertex_lit());
    r.set_cast_shadows(false);
    arrow.set_active(false);
    arrows[static_cast<std::size_t>(i)] = &arrow;
  }
  auto& selection = s.create("TruckSelection").add_component<TruckSelection>();
  selection.player = player;
  for (GameObject* a : arrows) selection.arrow.push_back(engine::Ref<GameObject>(a));
  sh.chaseCamera = &s.create("ChaseCamera");
  sh.chaseCamera->add_component<engine::Camera>(60.0f, 0.3f, 700.0f);
  // Camera and map need a target from the start, so both begin with truck 0 although it is still
  // inactive. The follower added below works from the selection.
  sh.chaseCamera->add_component<engine::ChaseCamera>().set_target(*trucks[0].root);
  // Until the truck selection points it at the chosen truck.
  sh.miniMap->get_component<engine::Minimap>()->set_target(*trucks[0].root);
  // The way to the next destination along the roads, on the minimap only.
  s.create("MinimapRoute").add_component<MinimapRoute>(content.town().roads());
  sh.chaseCamera->add_component<ActiveTruckFollower>().selection = selection;

  // ---- what driving shows and makes felt: one shared pool per effect (fixed room) ----------
  GameObject& effects = s.create("Effects");
  auto system = [&](const char* name, std::size_t capacity) -> engine::ParticleSystem& {
    // The capacity is the number of particles the pool can hold at once. All trucks draw on the
    // same five pools, so another truck costs no further particle memory.
    return s.create(name, &effects).add_component<engine::ParticleSystem>(capacity);
  };
  auto& exhaust = system("Exhaust", 96);
  auto& dust = system("Dust", 128);
  auto& sparks = system("Sparks", 128);
  auto& skids = system("SkidMarks", 256);
  auto& litter = system("Litter", 72);
  auto* chase = sh.chaseCamera->get_component<engine::ChaseCamera>();
  // A copy of the shared pointer, captured by value in each onRoad callback. It keeps the content
  // alive for as long as a truck may ask about the road, even after this builder is gone.
  std::shared_ptr<const GameContent> town = assets.content;
  for (const Truck& t : trucks) {
    auto& fx = t.root->add_component<TruckEffects>();
    fx.exhaust = exhaust;
    fx.dust = dust;
    fx.sparks = sparks;
    fx.skids = skids;
    fx.litter = litter;
    fx.brakeLights = *t.brakeLights;
    fx.reverseLights = *t.reverseLights;
    fx.chaseCamera = *chase;
    fx.onRoad = [town](const Vec3& p) { return town->town().roads().on_road(p); };
  }
  s.create("PlayFeedback").add_component<PlayFeedback>();
}

// Creates the manager and every mission's objects in advance. Needs the controls, the panels, the
// unloading scene and the chase camera.
void GamePlayParts::build_missions() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameContent& content = *assets_.content;
  GameObject& controls = *sh.controls;
  // ---- missions ---------------------------------------------------------------------------
  sh.marker =
      std::make_shared<engine::Material>("ParkingMarker", engine::Color{0.15f, 0.85f, 0.35f, 1});
  // Unlit keeps the stripes readable in shade, and transparent lets the road show between them.
  // ParkingSpotOffset below holds this same material, so moving its texture scrolls all markers at
  // once.
  sh.marker->set_texture("marker_stripes");
  sh.marker->set_unlit(true);
  sh.marker->set_transparent(true);
  s.create("ParkingMarkers").add_component<ParkingSpotOffset>().parkingMaterial = sh.marker;

  GameObject& managerObject = s.create("GameManager");
  sh.managerObject = &managerObject;
  auto& manager = managerObject.add_component<GameManager>();
  manager.UIEnable = controls;
  manager.chaseCamera = *sh.chaseCamera;
  // The content counts missions from 0 and the manager from 1, hence the m + 1. The load poses
  // keep the zero-based order: mission 1 uses loadPosition[0].
  for (int m = 0; m < SavedProgress::kMissionCount; ++m) {
    const auto& mission = content.missions()[static_cast<std::size_t>(m)];
    manager.startingPosition(m + 1) =
        at(s, "Start" + std::to_string(m + 1), mission.start.position + Vec3(0, 0.6f, 0), nullptr,
           mission.start.yaw_degrees);
    // The reference is used for this mission alone. The next emplace_back may move the list's
    // storage, so it must not be kept beyond this pass.
    LoadPosition& poses = manager.loadPosition.emplace_back();
    manager.destinationRoot(m + 1) =
        make_mission(s, "Mission" + std::to_string(m + 1), mission, sh, poses);
  }
  // The daily route, in the slot after the ten missions, when it is the one to play.
  if (runstate::LevelSelection::levelNum == DailyProgress::kLevelNum) {
    // A reference into the run state, so the chosen day outlasts this scene. Zero means none was
    // picked and becomes today; a day already set is kept, and a restart after midnight still
    // gives the same route.
    int& day = runstate::DailyRoute::day;
    if (day == 0) day = CalendarDay::today();
    const DailyRoute route = DailyRoute::generate(day, content);
    runstate::DailyRoute::limitSeconds = static_cast<float>(route.limit_s);
    const GameContent::Mission mission = route.mission();
    manager.daily_startingPostition = at(s, "StartDaily", mission.start.position + Vec3(0, 0.6f, 0),
                                         nullptr, mission.start.yaw_degrees);
    // Has to follow the loop above: with one entry per mission already there, this one lands at
    // index kMissionCount.
    LoadPosition& poses = manager.loadPosition.emplace_back();
    manager.daily_destination = make_mission(s, "DailyRoute", mission, sh, poses);
    // The briefing must have at least one line. When the daily route is not played,
    // sh.dailyBriefing keeps its initial value, and build_briefing copies that.
    sh.dailyBriefing = mission.briefing.back();
  }
  // Kept off while the briefing is read; build_briefing hands this object to ObjectivesScript.
  managerObject.set_active(false);
}

// Gives ObjectivesScript its panel, its texts and the objects it controls. It reads the manager
// and the daily text, so build_missions must have run.
void GamePlayParts::build_briefing() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameContent& content = *assets_.content;
  UiKit& ui = ui_;
  GameObject& hud = *sh.hud;
  engine::Image& mapIcon = *sh.mapIcon;
  GameObject& briefing = *sh.briefing;
  GameObject& briefCard = *sh.briefCard;
  GameObject& managerObject = *sh.managerObject;
  // ---- the briefing ----------------------------------------------------------------------
  GameObject& briefingObject = s.create("Objectives");
  sh.briefingObject = &briefingObject;
  auto& objectives = briefingObject.add_component<ObjectivesScript>();
  objectives.objectivePanelLevel1 = briefing;
  objectives.gameManager = managerObject;
  objectives.allUI = hud;
  objectives.miniMap = *sh.miniMap;
  objectives.mapIcon = mapIcon.game_object();
  // One colour per truck in the content's order, so the truck's index picks the colour of the map
  // icon.
  for (const auto& truck : content.trucks()) objectives.iconColors.push_back(truck.icon_colour);
  objectives.text = content.missions()[0].briefing[0];
  // The texts are ten separate fields, so an array of pointers lets a loop fill them. It has ten
  // entries: a larger kMissionCount needs a field and an entry here, or the loop would run past
  // the end. Each mission's last briefing line is the one used, so none may be empty.
  std::string* texts[] = {&objectives.level1obj, &objectives.level2obj, &objectives.level3obj,
                          &objectives.level4obj, &objectives.level5obj, &objectives.level6obj,
                          &objectives.level7obj, &objectives.level8obj, &objectives.level9obj,
                          &objectives.level10obj};
  for (int m = 0; m < SavedProgress::kMissionCount; ++m)
    *texts[m] = content.missions()[static_cast<std::size_t>(m)].briefing.back();
  objectives.dailyobj = sh.dailyBriefing;
  ui.button(briefCard, "GotIt", Place::at({0.5f, 1}, {0, -40}, {340, 128}), "Got it!", &objectives,
            "GotItBtnLevel1", {}, UiStyle::kGo);
}

// Connects the cards made in build_panels to the components that act on their buttons. It comes
// later because those components need the timer, the minimap and the panels.
void GamePlayParts::build_pause_and_countdown() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  UiKit& ui = ui_;
  GameObject& hud = *sh.hud;
  GameObject& controls = *sh.controls;
  GameObject& completeCard = *sh.completeCard;
  GameObject& failCard = *sh.failCard;
  GameObject& pauseCard = *sh.pauseCard;
  // ---- pause menu, countdown and the panels' buttons ---------------------------------------
  GameObject& pauseObject = s.create("PauseMenu");
  auto& pause = pauseObject.add_component<UIScript>();
  pause.pausePanel = *sh.pausePanel;
  pause.miniMap = *sh.miniMap;
  pause.disableGamePlayUI = hud;
  GameObject& levelObject = s.create("LevelManager");
  auto& levelManager = levelObject.add_component<LevelManager>();
  auto& countdown = levelObject.add_component<TimeCounter2>();
  countdown.timerText = *sh.timerText;
  countdown.tickSeconds = 15;
  countdown.lastSecondsColor = UiStyle::kDanger;
  // Disabled so that no time runs down before play begins.
  countdown.set_enabled(false);
  GhostBuilder::build(s, countdown, *sh.completePanel);

  // Part of the controls panel, so it disappears with them during a loading scene. It covers x 30
  // to 158, which leaves 24 before the coin box at 182.
  IconWidgets::put(ui.button(controls, "Pause", Place::at({0, 0}, {30, 110}, {128, 128}), "II",
                             &pause, "PauseBtn", {}, UiStyle::kNeutral)
                       .game_object(),
                   "icon/pause", 20.0f);
  // Four fingertip-tall buttons 24 units apart under the title, inside the 800-unit card.
  ui.button(pauseCard, "Resume", Place::centre({0, -150}, {520, 128}), "Resume", &pause, "Resume",
            {}, UiStyle::kGo);
  // Centres are 152 apart, the button's 128 plus the gap of 24. The last one, at 306, ends at 370,
  // and the card's edge is 400 from its middle.
  ui.button(pauseCard, "PauseRestart", Place::centre({0, 2}, {520, 128}), "Restart", &pause,
            "Restart");
  ui.button(pauseCard, "PauseSettings", Place::centre({0, 154}, {520, 128}), "Settings", &pause,
            "Setting", {}, UiStyle::kNeutral);
  ui.button(pauseCard, "PauseMainMenu", Place::centre({0, 306}, {520, 128}), "Main menu", &pause,
            "MainMenu", {}, UiStyle::kNeutral);
  // Only this button goes to LevelManager. Restart and main menu go to UIScript from whichever
  // card they are pressed on, so they behave alike in the pause, completion and failure cards.
  ui.button(completeCard, "NextLevel", Place::at({0.5f, 1}, {220, -60}, {380, 128}), "Continue",
            &levelManager, "NextLevel", {}, UiStyle::kGo);
  ui.button(completeCard, "CompleteRestart", Place::at({0.5f, 1}, {-220, -60}, {380, 128}),
            "Play again", &pause, "Restart", {}, UiStyle::kNeutral);
  ui.button(failCard, "FailRestart", Place::at({0.5f, 1}, {-220, -60}, {380, 128}), "Try again",
            &pause, "Restart", {}, UiStyle::kGo);
  ui.button(failCard, "FailMainMenu", Place::at({0.5f, 1}, {220, -60}, {380, 128}), "Main menu",
            &pause, "MainMenu", {}, UiStyle::kNeutral);
}

// Builds the opening talk and then gathers the play objects under one root that can be hidden
// meanwhile. It moves the canvas, the briefing and the chase camera, so it must run after the
// methods that make them.
void GamePlayParts::build_cutscene() {
  Parts& sh = parts;
  engine::Scene& s = scene_;
  const GameContent& content = *assets_.content;
  const GameSounds& sounds = *assets_.sounds;
  UiKit& ui = ui_;
  SoundController& soundController = *sh.soundController;
  GameObject& canvas = *sh.canvas;
  GameObject& briefingObject = *sh.briefingObject;
  // ---- the first mission's cutscene --------------------------------------------------------
  {
    const auto& start = content.missions()[0].start;
    // The fixed kerb point from which the two actors and the camera are measured.
    const Vec3 kerb = content.town().kerb_spot(2, 2, TownLayout::Side::North, 0.15f).sidewalk;
    GameObject& scene = s.create("CutScene");
    GameObject& truckPos =
        at(s, "TruckPos", start.position + Vec3(2.5f, 0, 0), &scene, start.yaw_degrees);
    auto driverRig = game::CivilianModel::build(s, 1, &scene, "Driver");
    driverRig.root->transform().set_position(kerb + Vec3(-6, 0.15f, 0));
    auto driverStates = std::make_shared<engine::AnimatorController>();
    // cUTsCENE is given the driver and the manager as objects; their animator flags are found by
    // text, so these names must match the ones it sets.
    driverStates->add_state("Talk", clip("Talk", 1.0f));
    driverStates->add_bool("stopTalk");
    driverStates->add_trigger("walking");
    driverRig.root->add_component<engine::Animator>(driverStates);
    // The driver has an agent because he walks off; the manager stays where he stands.
    driverRig.root->add_component<engine::NavAgent>().set_speed(1.6f);
    auto managerRig = game::CivilianModel::build(s, 3, &scene, "Manager");
    managerRig.root->transform().set_position(kerb + Vec3(-4, 0.15f, 1.2f));
    managerRig.root->transform().set_rotation(engine::euler_degrees(0, 180, 0));
    auto managerStates = std::make_shared<engine::AnimatorController>();
    managerStates->add_state("Chat", clip("Chat", 1.0f));
    managerStates->add_bool("stopChat");
    managerRig.root->add_component<engine::Animator>(managerStates);
    // The manager is out of sight until the cutscene brings him in.
    managerRig.root->set_active(false);
    // From across the road (the road is on the kerb's -z side), so the block's buildings make
    // the backdrop instead of standing between the camera and the two talking.
    GameObject& cam = at(s, "CutsceneCamera", kerb + Vec3(-10, 2.8f, -9), &scene);
    // The aim is midway between the two: the driver stands at x -6 and z 0, the manager at -4 and
    // 1.2, which gives -5 and 0.6, at 1.2 m height.
    cam.transform().look_at(kerb + Vec3(-5, 1.2f, 0.6f));
    // Depth 20 puts this view over the chase camera and the loading cameras, which use 10.
    cam.add_component<engine::Camera>(45.0f).set_depth(20);

    GameObject& cutCanvas = ui.canvas("CutsceneCanvas", 40);
    // As a child of the scene object the dialogue canvas disappears with the cutscene.
    cutCanvas.set_parent(&scene, false);
    GameObject& fadeImg = hidden(ui.panel(cutCanvas, "CutsceneFade", engine::Color::black()));
    GameObject& dialoguePanel =
        hidden(ui.box(cutCanvas, "DialoguePanel", Place::at({0.5f, 1}, {0, -60}, {1500, 220})));
    dialoguePanel.add_component<engine::Image>("ui/rounded", UiStyle::kCard);
    // The voice babbles on while its line types; the typewriter stops it after the last letter.
    dialoguePanel.add_component<engine::AudioSource>().set_loop(true);
    auto& lines = dialoguePanel.add_component<Level_Instruction>();
    lines.instructionText =
        ui.text(dialoguePanel, "DialogueText", Place::centre({0, 0}, {1440, 200}), "", 44);
    auto& cut = scene.add_component<cUTsCENE>();
    cut.truckPos = truckPos;
    cut.driver = *driverRig.root;
    cut.manager = *managerRig.root;
    cut.fadeImg = fadeImg;
    cut.dialoguePanel = dialoguePanel;
    cut.soundController = soundController;
    // The driver speaks lines 0, 2 and 4, the manager 1 and 3 (cUTsCENE's turns). Each line is
    // typed out before the next begins: at 0.07 s a letter, line 0 has 3 s (33 letters at most),
    // line 2 has 5 s (62), the others 8.
    cut.dialogue = {"Morning! I'm the new driver.",
                    "Welcome aboard! The bins on Market Street are overflowing. Take the truck "
                    "there.",
                    "Then I tip the load at the disposal site on Station Road?",
                    "Exactly. Mind the clock, mind your fuel, and mind the pedestrians.",
                    "First day on the trucks. Off I go!"};
    const auto& voices = sounds.voices();
    // One sound per dialogue line, so the count must follow cut.dialogue. Even lines take voice 2
    // and odd ones voice 1, wrapped to the number available: with two voices the driver gets 0 and
    // the manager 1, with a single voice both share it. At least one voice is required, since the
    // remainder by zero is undefined.
    for (int k = 0; k < 5; ++k)
      cut.dialogueSound.push_back(
          voices[static_cast<std::size_t>(k % 2 == 0 ? 2 : 1) % voices.size()]);
    ui.button(cutCanvas, "SkipCutscene", Place::at({1, 0}, {-30, 110}, {240, 128}), "Skip", &cut,
              "SkipCutScene1", {}, UiStyle::kNeutral);
    // Everything of play stays hidden while the cutscene runs.
    GameObject& playRoot = s.create("PlayObjects");
    cut.all_Mat = playRoot;
    // The checker gets both roots, the play objects and the cutscene, so it can choose between
    // them.
    auto& checker = s.create("CutSceneChecker").add_component<CutSceneChecker>();
    checker.allMaterial = playRoot;
    checker.cuttScene = scene;
    // The HUD, controls and panels come along as the canvas's children. The fade canvas is left
    // outside on purpose of order: it must stay usable while the play objects are hidden.
    canvas.set_parent(&playRoot, false);
    briefingObject.set_parent(&playRoot, false);
    sh.chaseCamera->set_parent(&playRoot, false);
  }
}

}  // namespace game
