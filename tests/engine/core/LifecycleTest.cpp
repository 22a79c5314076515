/*
 * Checks when the engine calls component hooks and when changes to objects become visible. Most
 * tests build a scene from a lambda, load it, advance it with engine.step and compare what
 * Recorder components wrote to the shared journal; take() empties the journal, so each comparison
 * covers just the hooks since the previous one. Other tests cover lookups by type and tag,
 * per-frame hook counts, delayed destruction and transforms under a parent.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::Scene;
using test::Recorder;
using Journal = std::vector<std::string>;

namespace {

constexpr double kDt = 0.01;

struct LifecycleTest : ::testing::Test {
  Journal j;  // declared first: the engine's teardown still writes destroy hooks into it
  Engine engine;

  // Returns the journal entries written since the last call.
  Journal take() {
    Journal out;
    out.swap(j);
    return out;
  }
};

// Awake and enable come in pairs, component by component, with the parent ahead of its child.
// Within a frame each phase finishes for both recorders before the next begins: p.start, c.start,
// then the updates, then the late updates. "d" gets awake alone because it is disabled, and "h"
// writes nothing because its object is inactive.
TEST_F(LifecycleTest, SceneLoadRunsCreatedAndEnabledThenFirstFrameBeforePerFrame) {
  engine.add_scene("A", [&](Scene& s) {
    auto& parent = s.create("parent");
    parent.add_component<Recorder>(j, "p", true);
    auto& child = s.create("child", &parent);
    child.add_component<Recorder>(j, "c", true);
    auto& disabled = child.add_component<Recorder>(j, "d", true);
    disabled.set_enabled(false);
    auto& hidden = s.create("hidden");
    hidden.add_component<Recorder>(j, "h", true);
    hidden.set_active(false);
  });
  engine.load_scene("A");
  // Hooks wait until the whole scene is built; a disabled behaviour is still created; an
  // inactive object's behaviour is not.
  EXPECT_EQ(take(), (Journal{"p.awake", "p.enable", "c.awake", "c.enable", "d.awake"}));
  engine.step(kDt);
  EXPECT_EQ(take(), (Journal{"p.start", "c.start", "p.update", "c.update", "p.late", "c.late"}));
  engine.step(kDt);
  EXPECT_EQ(take(), (Journal{"p.update", "c.update", "p.late", "c.late"}));
}

// A behaviour counts as running only when it is enabled and its object and parents are active. The
// test toggles the two conditions separately and checks that awake and start happen once, while
// enable and disable follow each change of the combined state.
TEST_F(LifecycleTest, ActivationDeactivationAndEnablingFollowTheHierarchy) {
  engine.add_scene("A", [](Scene& s) { s.create("root"); });
  engine.load_scene("A");
  GameObject& root = *engine.active_scene()->find("root");
  GameObject& child = engine.active_scene()->create("child", &root);
  // Deactivated before the Recorder is attached, so awake has to wait for the activation below
  // instead of running inside add_component.
  root.set_active(false);
  auto& rec = child.add_component<Recorder>(j, "r");
  EXPECT_TRUE(take().empty()) << "nothing runs while a parent is inactive";

  root.set_active(true);
  EXPECT_EQ(take(), (Journal{"r.awake", "r.enable"}));
  root.set_active(false);
  EXPECT_EQ(take(), (Journal{"r.disable"}));
  engine.step(kDt);
  EXPECT_TRUE(take().empty()) << "first frame waits until the behaviour is enabled and active";

  // Disabled while the root is inactive, so no disable hook is due: the behaviour already received
  // one when the root was deactivated.
  rec.set_enabled(false);
  root.set_active(true);
  EXPECT_TRUE(take().empty()) << "created once only; a disabled behaviour gets no enable";
  rec.set_enabled(true);
  EXPECT_EQ(take(), (Journal{"r.enable"}));
  engine.step(kDt);
  EXPECT_EQ(take(), (Journal{"r.start"}));
  rec.set_enabled(false);
  rec.set_enabled(true);
  engine.step(kDt);
  EXPECT_EQ(take(), (Journal{"r.disable", "r.enable"})) << "first frame runs only once";

  engine.destroy(root);
  EXPECT_EQ(take(), (Journal{"r.disable", "r.destroy"}));
  // `rec` can still be read here because a destroyed object keeps its memory until the end of a
  // frame; after the next step the reference must not be used.
  EXPECT_FALSE(rec.alive());
  engine.step(kDt);
  EXPECT_EQ(engine.active_scene()->find("child"), nullptr);
}

// The object is inactive by the time the scene is built, so awake never runs, and a behaviour
// without an awake gets no disable or destroy hook either.
TEST_F(LifecycleTest, NeverCreatedBehaviourIsDestroyedWithoutHooks) {
  engine.add_scene("A", [&](Scene& s) {
    auto& o = s.create("o");
    o.add_component<Recorder>(j, "r");
    o.set_active(false);
  });
  engine.load_scene("A");
  engine.destroy(*engine.active_scene()->find("o"));
  EXPECT_TRUE(take().empty());
}

// The order at a load is: the old scene's disable and destroy hooks, then awake and enable for the
// new scene's objects, then those of the component newly attached to the kept object. "k" itself
// writes nothing during the load, since the kept object is neither disabled nor awakened again.
TEST_F(LifecycleTest, SceneLoadDestroysTheOldSceneButKeepsKeptObjects) {
  engine.add_scene("A", [&](Scene& s) {
    s.create("a").add_component<Recorder>(j, "a");
    auto& kept = s.create("kept");
    kept.add_component<Recorder>(j, "k");
    s.engine().keep_across_loads(kept);
  });
  engine.add_scene("B", [&](Scene& s) {
    s.create("b").add_component<Recorder>(j, "b");
    // Attached to a kept object while the new scene is built: its hooks come with the scene's.
    s.engine().find("kept")->add_component<Recorder>(j, "kb");
  });
  engine.load_scene("A");
  engine.step(kDt);
  // Discards the awake, enable and start entries of "a" and "k", so the next comparison holds just
  // what the load causes.
  take();

  // Asked for during a frame, the load happens at that frame's end.
  struct Loader : engine::Behaviour {
    // Index 1 is "B", because scenes are numbered from 0 in the order they were added. The Loader
    // lives on "a" and is destroyed by the load it asks for, which is why the load must not happen
    // inside this call.
    void update() override { engine::Engine::current().load_scene(1); }
  };
  engine.active_scene()->find("a")->add_component<Loader>();
  engine.step(kDt);
  EXPECT_EQ(take(),
            (Journal{"a.disable", "a.destroy", "b.awake", "b.enable", "kb.awake", "kb.enable"}));
  EXPECT_EQ(engine.active_scene()->name(), "B");
  engine.step(kDt);
  EXPECT_EQ(take(), (Journal{"b.start", "kb.start"}));
  ASSERT_NE(engine.find("kept"), nullptr);
  // Keeping an object across loads moves it to the persistent scene, so engine.find sees it
  // although it does not belong to the active scene.
  EXPECT_EQ(&engine.find("kept")->scene(), &engine.persistent_scene());
}

TEST_F(LifecycleTest, FindByTypeAndTagSeeOnlyActiveObjects) {
  engine.add_scene("A", [&](Scene& s) {
    auto& a = s.create("a");
    a.set_tag("Truck");
    a.add_component<Recorder>(j, "a");
    auto& b = s.create("b");
    b.set_tag("Truck");
    b.add_component<Recorder>(j, "b");
  });
  engine.load_scene("A");
  GameObject& a = *engine.active_scene()->find("a");
  EXPECT_EQ(&engine.find_object_of_type<Recorder>()->game_object(), &a);
  EXPECT_EQ(engine.find_all_with_tag("Truck").size(), 2u);
  a.set_active(false);
  EXPECT_EQ(engine.find_object_of_type<Recorder>()->game_object().name(), "b");
  EXPECT_EQ(engine.find_with_tag("Truck")->name(), "b");
  // The lookup returns "b", the last active truck, so this leaves none for the checks that follow.
  engine.find_with_tag("Truck")->set_active(false);
  EXPECT_FALSE(engine.find_object_of_type<Recorder>());
  // Passing true includes components on inactive objects, so the same lookup that just failed now
  // succeeds.
  EXPECT_TRUE(engine.find_object_of_type<Recorder>(true));
  EXPECT_EQ(engine.find_with_tag("Truck"), nullptr);
}

// The engine stops calling a per-frame hook a component does not override; each one it does
// override goes on being called.
TEST_F(LifecycleTest, EachPerFrameHookAComponentOverridesRunsEveryFrame) {
  struct Counts {
    int fixed = 0, update = 0, late = 0;
  };
  struct FixedOnly : engine::Component {
    Counts* n = nullptr;
    void fixed_update() override { ++n->fixed; }
  };
  struct UpdateOnly : engine::Component {
    Counts* n = nullptr;
    void update() override { ++n->update; }
  };
  struct LateOnly : engine::Component {
    Counts* n = nullptr;
    void late_update() override { ++n->late; }
  };
  Counts counts;
  engine.add_scene("A", [&](Scene& s) {
    auto& o = s.create("o");
    // A plain Component overrides no hook. It stands first on the object, so dropping its calls
    // must not disturb the components after it.
    o.add_component<engine::Component>();
    o.add_component<LateOnly>().n = &counts;
    o.add_component<UpdateOnly>().n = &counts;
    o.add_component<FixedOnly>().n = &counts;
  });
  engine.load_scene("A");
  for (int i = 0; i < 4; ++i) engine.step(1.0 / 60.0);
  // The first frame's fixed step comes before its first-frame calls (start).
  EXPECT_EQ(counts.update, 4);
  EXPECT_EQ(counts.late, 4);
  // Each 1/60 s frame holds one fixed step. In the first frame the component has not started when
  // that step comes, so it misses one: 4 - 1 = 3.
  EXPECT_EQ(counts.fixed, 3);
}

// Lookups by type keep what they found between changes; each change must show at once.
TEST_F(LifecycleTest, FindByTypeSeesEveryComponentAddedOrDestroyedSinceTheLastLookup) {
  struct Other : engine::Behaviour {};
  engine.add_scene("A", [&](Scene& s) { s.create("a").add_component<Recorder>(j, "a"); });
  engine.load_scene("A");
  Scene& scene = *engine.active_scene();
  // Passes true so that inactive objects would be listed too; the names come back in the order the
  // objects were created.
  auto names = [&] {
    std::vector<std::string> out;
    for (Recorder* r : engine.find_objects_of_type<Recorder>(true))
      out.push_back(r->game_object().name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  // This finds nothing, and that empty result must not be kept once an Other is added below.
  EXPECT_FALSE(engine.find_object_of_type<Other>()) << "a lookup of another type";

  GameObject& b = scene.create("b");
  b.add_component<Recorder>(j, "b");
  b.add_component<Other>();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"})) << "added in the same frame";
  EXPECT_TRUE(engine.find_object_of_type<Other>());
  // A lookup by base type matches derived components: the Recorders on a and b plus the Other on b
  // make 3.
  EXPECT_EQ(engine.find_objects_of_type<engine::Behaviour>().size(), 3u);

  engine.destroy(*scene.find("a"));
  EXPECT_EQ(names(), (std::vector<std::string>{"b"})) << "destroyed, its memory not yet freed";
  engine.step(kDt);
  EXPECT_EQ(names(), (std::vector<std::string>{"b"})) << "freed at the frame's end";
  scene.create("c").add_component<Recorder>(j, "c");
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));

  // Called outside a frame, so the reload happens at once and replaces b and c. `scene` and `b`
  // refer to the old scene and must not be used after it.
  engine.load_scene("A");
  EXPECT_EQ(names(), (std::vector<std::string>{"a"})) << "a new scene's objects only";
  EXPECT_FALSE(engine.find_object_of_type<Other>());
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsScaledTime) {
  engine.add_scene("A", [&](Scene& s) { s.create("o").add_component<Recorder>(j, "o"); });
  engine.load_scene("A");
  GameObject& o = *engine.active_scene()->find("o");
  // The Ref turns false as soon as the object is destroyed, so it can be tested after `o` itself
  // has become unusable.
  engine::Ref<GameObject> ref(o);
  engine.destroy(o, 0.1);
  // Nine steps of 0.01 s make 0.09 s, just short of the 0.1 s delay. The 50 frozen frames add
  // nothing, and one more step at normal scale reaches it.
  for (int i = 0; i < 9; ++i) engine.step(kDt);
  EXPECT_TRUE(ref);
  engine.set_time_scale(0);
  for (int i = 0; i < 50; ++i) engine.step(kDt);
  EXPECT_TRUE(ref) << "frozen time does not count";
  engine.set_time_scale(1);
  engine.step(kDt);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TransformWorldPoseFollowsParent) {
  engine.add_scene("A", [](Scene& s) { s.create("p"); });
  engine.load_scene("A");
  GameObject& p = *engine.active_scene()->find("p");
  GameObject& c = engine.active_scene()->create("c", &p);
  // Two units forward in the parent's space. With the parent at x = 10 and turned to face -X, the
  // child ends up at x = 10 - 2 = 8 and z = 0.
  c.transform().set_local_position({0, 0, -2});
  p.transform().set_position({10, 0, 0});
  p.transform().set_rotation(engine::euler_degrees(0, 90, 0));  // forward turns from -Z to -X
  const auto w = c.transform().position();
  EXPECT_NEAR(w.x, 8.0f, 1e-5);
  EXPECT_NEAR(w.z, 0.0f, 1e-5);
  c.transform().set_position({0, 0, 0});
  // The world origin lies 10 units along -X from the parent, which is the parent's forward
  // direction, so the local position becomes z = -10.
  EXPECT_NEAR(c.transform().local_position().z, -10.0f, 1e-4);
  c.set_parent(nullptr);
  EXPECT_NEAR(c.transform().position().x, 0.0f, 1e-4) << "reparenting keeps the world pose";
}

}  // namespace
