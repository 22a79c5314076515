/*
 * Checks Ref, the engine's checked handle to objects and components, and the operations a
 * behaviour binds by name. Using a Ref without a live target throws MissingReference, which the
 * engine catches and logs around a hook; tests that use one directly catch it themselves. The
 * fixture's scene holds a Briefing and a Panel, but its builder leaves them unconnected, so
 * Briefing's fields start out unset.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Scene;

namespace {

struct Panel : engine::Behaviour {
  int shown = 0;
  void Show() { ++shown; }
};

// Uses a reference that the scene never set, then goes on with other work in later handlers.
struct Briefing : engine::Behaviour {
  // Passing `this` and a name puts the field on the owner's fields() list and lets an error say
  // "Briefing.panel". The third argument, as on `miniMap`, marks a field as optional.
  Ref<Panel> panel{this, "panel"};
  Ref<GameObject> miniMap{this, "miniMap", true};
  int started = 0;
  int updates = 0;
  void start() override {
    ++started;
    panel->Show();  // ends this handler when the panel is absent
    ++started;
  }
  void update() override { ++updates; }
};

struct RefTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    engine.add_scene("A", [](Scene& s) {
      s.create("briefing").add_component<Briefing>();
      s.create("panel").add_component<Panel>();
    });
    engine.load_scene("A");
  }
};

TEST_F(RefTest, MissingReferenceEndsOnlyTheHandlerThatUsedIt) {
  engine::LogCapture logs;
  auto b = engine.find_object_of_type<Briefing>();
  // The first step runs start, which throws after `started` reaches 1, and then update. The second
  // runs update alone: start is not retried, so the log holds one MissingReference.
  engine.step(0.01);
  engine.step(0.01);
  EXPECT_EQ(b->started, 1) << "start ended at the missing panel";
  EXPECT_EQ(b->updates, 2) << "later handlers still run";
  ASSERT_EQ(logs.count("MissingReference"), 1);
  EXPECT_TRUE(logs.contains("Briefing.panel is not set"));
}

TEST_F(RefTest, HandlesKnowLivenessAndKeepThePlainTest) {
  auto b = engine.find_object_of_type<Briefing>();
  GameObject& panel_obj = *engine.active_scene()->find("panel");
  // Assigning to the field replaces its target but keeps its owner and name, which the caught
  // exception reports further down.
  b->panel = panel_obj.get_component<Panel>();
  Ref<GameObject> copy(panel_obj);
  EXPECT_TRUE(b->panel && copy);
  engine.destroy(panel_obj);
  EXPECT_FALSE(b->panel) << "a handle to a destroyed object reads as absent at once";
  EXPECT_FALSE(copy);
  // is_set() asks whether something was ever stored, while the bool test also asks whether it is
  // alive. After a destroy the two differ.
  EXPECT_TRUE(b->panel.is_set()) << "the plain test still sees a stored reference";
  EXPECT_THROW(b->panel->Show(), engine::MissingReference);
  try {
    b->panel->Show();
  } catch (const engine::MissingReference& m) {
    EXPECT_EQ(m.owner_class(), "Briefing");
    EXPECT_EQ(m.field(), "panel");
    // was_set() tells a destroyed target from a field that was never given one.
    EXPECT_TRUE(m.was_set());
  }
  // Copies carry the target only, not the field's name.
  Ref<Panel> local = b->panel;
  try {
    local->Show();
  } catch (const engine::MissingReference& m) {
    EXPECT_EQ(m.field(), "");
  }
}

TEST_F(RefTest, FieldsAreListedByNameForSceneChecks) {
  auto b = engine.find_object_of_type<Briefing>();
  const auto& fields = b->fields();
  // The list follows declaration order in Briefing, so index 0 is `panel` and index 1 the optional
  // `miniMap`.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_STREQ(fields[0].name, "panel");
  EXPECT_FALSE(fields[0].ref->is_set());
  EXPECT_FALSE(fields[0].optional);
  EXPECT_TRUE(fields[1].optional);
}

TEST_F(RefTest, BoundOperationsCheckTheirArgument) {
  struct Picker : engine::Behaviour {
    int picked = -1;
    float level = 0;
    Picker() {
      bind_operation("Pick", &Picker::Pick);
      bind_operation("Level", &Picker::Level);
    }
    void Pick(int i) { picked = i; }
    void Level(float f) { level = f; }
  };
  auto& p = engine.active_scene()->create("p").add_component<Picker>();
  engine::LogCapture logs;
  EXPECT_TRUE(p.call_operation("Pick", 3));
  EXPECT_EQ(p.picked, 3);
  EXPECT_TRUE(p.call_operation("Level", 2)) << "an int fits a float parameter";
  EXPECT_FLOAT_EQ(p.level, 2.0f);
  // A string cannot become the int that Pick takes, so the call is refused.
  EXPECT_FALSE(p.call_operation("Pick", std::string("x")));
  EXPECT_FALSE(p.call_operation("Nope"));
  // One log line for each of the two refused calls; the calls that succeed, including the int
  // given to a float parameter, log nothing.
  EXPECT_EQ(logs.lines().size(), 2u);
}

}  // namespace
