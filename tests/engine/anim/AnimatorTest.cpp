/*
 * Plays clips on a small object tree and checks poses, marked moments and state changes frame by
 * frame. The fixture builds a truck with a lid and a hidden sign and puts a recording handler on
 * the truck, and each test then adds an Animator with its own controller. Stepping the engine
 * advances the animation, which moves the children and calls the handler's operations by name.
 * Those calls are noted with the engine's frame number, so the expected lists depend on how many
 * steps a test has run in total.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::Engine;
using engine::GameObject;
using engine::Vec3;

namespace {

// A hundred frames make one second, so a frame number reads as hundredths of a second.
constexpr double kDt = 0.01;

// Stands for a behaviour such as the garbage loading handler: records the operations marked
// moments call, with the frame they fire in.
struct Handler : engine::Behaviour {
  std::vector<std::string> calls;
  Handler() {
    // Clips name their operations as text, so these strings must match the names given to the
    // clips' events.
    bind_operation("DestroyGarbageItems", &Handler::DestroyGarbageItems);
    bind_operation("AnimationComplete", &Handler::AnimationComplete);
    bind_operation("Count", &Handler::Count);
  }
  void note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(engine::Time::frame_count()));
  }
  void DestroyGarbageItems() { note("destroy"); }
  void AnimationComplete() { note("complete"); }
  void Count(int n) { note("count" + std::to_string(n)); }
};

struct AnimatorTest : ::testing::Test {
  Engine engine;
  // Declared after the engine it is built on, so it is also destroyed before it.
  engine::AnimationSystem animation{engine};
  GameObject* truck = nullptr;
  GameObject* lid = nullptr;
  Handler* handler = nullptr;

  // No animator is added here, so a test can set the starting pose first.
  AnimatorTest() {
    engine.add_scene("GamePlay", [](engine::Scene& s) {
      auto& truck = s.create("truck");
      auto& lid = s.create("Lid", &s.create("Bin", &truck));
      lid.add_component<engine::Image>();
      s.create("Sign", &truck).set_active(false);
    });
    engine.load_scene("GamePlay");
    truck = engine.active_scene()->find("truck");
    lid = truck->find_child("Bin/Lid");
    // Sits on the same object as the animator, where the marked moments find their operations.
    handler = &truck->add_component<Handler>();
  }

  void steps(int n) {
    for (int k = 0; k < n; ++k) engine.step(kDt);
  }

  // The loading animation: the lid rises 2 m and fades out over 1 s; the sign shows at 0.5 s;
  // marked moments at 0.5 s and at the end.
  static std::shared_ptr<AnimationClip> loading_clip() {
    auto clip = std::make_shared<AnimationClip>("Loading");
    // Paths start at the object that carries the animator. No length is set, so the clip ends with
    // its last keys at 1 s.
    clip->position("Bin/Lid", {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(0, 2, 0)}})
        .alpha("Bin/Lid", {{0.0f, 1.0f}, {1.0f, 0.0f}})
        .active("Sign", {{0.0f, false}, {0.5f, true}})
        .event(0.5f, "DestroyGarbageItems")
        .event(1.0f, "AnimationComplete");
    return clip;
  }
};

TEST_F(AnimatorTest, TracksMoveChildrenFadeImagesAndSwitchObjectsAtExactFrames) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->add_state("Loading", loading_clip());
  truck->add_component<Animator>(ctrl);
  GameObject* sign = truck->find_child("Sign");

  // A quarter of the way through, the straight-line blend gives a height of 2 * 0.25 = 0.5 and an
  // alpha of 1 - 0.25 = 0.75.
  steps(25);
  EXPECT_NEAR(lid->transform().local_position().y, 0.5f, 1e-5f);
  EXPECT_NEAR(lid->get_component<engine::Image>()->alpha(), 0.75f, 1e-5f);
  EXPECT_FALSE(sign->active_self());
  steps(25);
  EXPECT_TRUE(sign->active_self()) << "switched on at 0.5 s, the frame its key is reached";
  // Brings the total to 1.10 s, past the end of a clip that does not loop.
  steps(60);
  EXPECT_FLOAT_EQ(lid->transform().local_position().y, 2.0f) << "holds the end pose";

  engine::Time::set_scale(0);
  const auto before = truck->get_component<Animator>()->state_time();
  steps(10);
  EXPECT_EQ(truck->get_component<Animator>()->state_time(), before) << "halted at time scale 0";
}

TEST_F(AnimatorTest, AMarkedMomentCallsItsOperationOncePerPass) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->add_state("Loading", loading_clip());
  auto looping = std::make_shared<AnimationClip>("Blink", true);
  // This clip has no tracks and its last moment is at 0.25 s, so the half-second loop has to be
  // set by hand.
  looping->set_length(0.5f);
  looping->event(0.0f, "Count", 0).event(0.25f, "Count", 1);
  ctrl->add_state("Blink", looping);
  Animator& anim = truck->add_component<Animator>(ctrl);

  steps(150);  // well past the end: the clip holds, its moments do not fire again
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"destroy@50", "complete@100"}));

  handler->calls.clear();
  // Playing the state that is already current starts it over. The pass begins after frame 150, so
  // its moments land 50 and 100 frames later.
  anim.play("Loading");  // played anew: a new pass
  steps(100);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"destroy@200", "complete@250"}));

  handler->calls.clear();
  anim.play("Blink");
  // Covers frames 251 to 350. Wraps at 300 and 350 fire the moment at 0 again, which makes three
  // calls of it against two of the one at 0.25 s.
  steps(100);  // two loops of 0.5 s; the moment at 0 fires on the first frame
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"count0@251", "count1@275", "count0@300",
                                                      "count1@325", "count0@350"}));
}

TEST_F(AnimatorTest, ResetRestoresThePoseAndRestartsTheEntryStateFromItsBeginning) {
  // Set before the animator exists, and different from the clip's own start at height 0, so a
  // restored pose cannot be mistaken for the clip's first key.
  lid->transform().set_local_position({0, -1, 0});
  auto ctrl = std::make_shared<AnimatorController>();
  auto idle = std::make_shared<AnimationClip>("Idle");
  idle->set_length(1.0f);
  idle->event(0.0f, "Count", 7);
  // The first state added becomes the entry state; nothing else marks it as such.
  ctrl->add_state("Idle", idle);
  ctrl->add_state("Loading", loading_clip());
  ctrl->add_bool("IsDied");
  Animator& anim = truck->add_component<Animator>(ctrl);

  steps(1);
  anim.play("Loading");
  anim.set_bool("IsDied", true);
  // At 0.7 s the lid is at 1.4, clearly away from the pose that reset must bring back.
  steps(70);
  ASSERT_EQ(anim.current_state(), "Loading");
  ASSERT_GT(lid->transform().local_position().y, 1.0f);

  handler->calls.clear();
  // Takes effect at once: state, time, flag and pose are all checked before another step runs.
  anim.reset();
  EXPECT_EQ(anim.current_state(), "Idle");
  EXPECT_EQ(anim.state_time(), 0.0);
  EXPECT_FALSE(anim.get_bool("IsDied"));
  EXPECT_EQ(lid->transform().local_position().y, -1.0f) << "the pose before the animator ran";
  EXPECT_TRUE(lid->get_component<engine::Image>()->alpha() == 1.0f);
  // One step in Idle, seventy in Loading and this one make frame 72. Idle's moment at 0 fires
  // again because the state really starts over.
  steps(1);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"count7@72"})) << "from its beginning";

  // Disabling and enabling again restarts it the same way.
  anim.play("Loading");
  steps(30);
  anim.set_enabled(false);
  steps(10);
  EXPECT_EQ(anim.current_state(), "Loading") << "a disabled animator stands still";
  anim.set_enabled(true);
  EXPECT_EQ(anim.current_state(), "Idle");
}

TEST_F(AnimatorTest, BoolParametersAndTriggersMoveBetweenStates) {
  auto ctrl = std::make_shared<AnimatorController>();
  auto talk = std::make_shared<AnimationClip>("Talk", true);
  talk->set_length(1.0f);
  auto walk = std::make_shared<AnimationClip>("Walk");
  walk->set_length(0.3f);
  // Talk and Listen share one clip, so only the state name tells them apart.
  ctrl->add_state("Talk", talk);
  ctrl->add_state("Listen", talk);
  ctrl->add_state("Walk", walk);
  // A state may have no clip; it simply holds.
  ctrl->add_state("Arrived", nullptr);
  ctrl->add_bool("stopTalk");
  ctrl->add_trigger("walking");
  ctrl->add_transition("Talk", "Listen", {{"stopTalk", true}});
  ctrl->add_transition("Listen", "Talk", {{"stopTalk", false}});
  // Leaves from whichever state is current, including Walk itself, so a trigger that stayed set
  // would keep restarting Walk.
  ctrl->add_transition(std::string(AnimatorController::kAnyState), "Walk", {{"walking"}});
  // With no conditions, the exit time alone decides. It counts in clip lengths, not seconds: Walk
  // lasts 0.3 s and is left within 32 frames.
  ctrl->add_transition("Walk", "Arrived", {}, 1.0f);
  Animator& anim = truck->add_component<Animator>(ctrl);

  steps(5);
  EXPECT_EQ(anim.current_state(), "Talk");
  // Setting a parameter changes no state by itself; the next step evaluates the transitions.
  anim.set_bool("stopTalk", true);
  steps(1);
  EXPECT_EQ(anim.current_state(), "Listen");
  anim.set_bool("stopTalk", false);
  steps(1);
  EXPECT_EQ(anim.current_state(), "Talk");

  anim.set_trigger("walking");
  steps(1);
  EXPECT_EQ(anim.current_state(), "Walk");
  // Together with the entering frame this makes 30 frames, the full 0.3 s, and Walk is still
  // current. The two frames after it leave room for the exit.
  steps(29);
  EXPECT_EQ(anim.current_state(), "Walk") << "the trigger was used up, not re-entered";
  steps(2);
  EXPECT_EQ(anim.current_state(), "Arrived") << "left at the end of its clip";

  engine::LogCapture log;
  // Unknown names are logged and leave the current state alone; they do not throw.
  anim.set_bool("noSuchFlag", true);
  EXPECT_FALSE(anim.play("NoSuchState"));
  EXPECT_EQ(anim.current_state(), "Arrived");
  EXPECT_TRUE(log.contains("noSuchFlag"));
  EXPECT_TRUE(log.contains("NoSuchState"));
}

}  // namespace
