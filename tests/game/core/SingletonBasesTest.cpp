#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonInternal.h"
#include "game/core/SingletonPro.h"
#include "game/core/SingletonScene.h"
#include "game/core/SingletonScenePro.h"

using engine::Engine;
using engine::GameObject;
using engine::Scene;

namespace {

class Kept : public game::Singleton<Kept> {};
class KeptPro : public game::SingletonPro<KeptPro> {};
class Local : public game::SingletonScene<Local> {};
class LocalPro : public game::SingletonScenePro<LocalPro> {};
class Internal : public game::SingletonInternal<Internal> {};
class Marker : public engine::Behaviour {};

static_assert(std::is_base_of_v<game::ROL, KeptPro> && std::is_base_of_v<game::ROL, LocalPro>);
static_assert(!std::is_base_of_v<game::ROL, Kept> && !std::is_base_of_v<game::ROL, Internal>);

bool kept(Engine& e, const GameObject& o) {
  return &o.scene() == &e.persistent_scene();
}

template <class T>
struct SingletonBaseTest : test::CoreFixture {
  // One scene holding a T on "first" and a T on "second" (which also carries a marker and a
  // child), an empty scene, and the same first scene again.
  SingletonBaseTest() {
    engine.add_scene("A", [](Scene& s) {
      s.create("first").add_component<T>();
      GameObject& second = s.create("second");
      second.add_component<Marker>();
      second.add_component<T>();
      s.create("child", &second);
    });
    engine.add_scene("Empty", [](Scene&) {});
  }
};

// Singleton<T> and SingletonPro<T>: the first instance is kept; a later one, whether in the same
// scene or a later one, destroys its whole object.
template <class T>
using KeptTest = SingletonBaseTest<T>;
using KeptTypes = ::testing::Types<Kept, KeptPro>;
TYPED_TEST_SUITE(KeptTest, KeptTypes);

TYPED_TEST(KeptTest, FirstIsKeptAndLaterCopiesDestroyTheirWholeObject) {
  this->engine.load_scene("A");
  this->engine.step(this->kDt);
  TypeParam* first = TypeParam::instance.get_if();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->game_object().name(), "first");
  EXPECT_TRUE(kept(this->engine, first->game_object()));
  EXPECT_EQ(this->count_objects("second"), 0);  // the object went, with its marker...
  EXPECT_EQ(this->count_objects("child"), 0);   // ...and its child
  EXPECT_EQ(this->engine.template find_object_of_type<Marker>().get_if(), nullptr);

  this->engine.load_scene("A");
  this->engine.step(this->kDt);
  EXPECT_EQ(TypeParam::instance.get_if(), first);
  EXPECT_EQ(this->engine.template find_objects_of_type<TypeParam>().size(), 1u);
  EXPECT_EQ(this->count_objects("first"), 1);
}

TYPED_TEST(KeptTest, InstanceCreatesAKeptObjectNamedAfterTheClass) {
  this->engine.load_scene("Empty");
  TypeParam& made = *TypeParam::Instance();
  EXPECT_EQ(made.game_object().name(), made.class_name());
  EXPECT_TRUE(kept(this->engine, made.game_object()));
  EXPECT_EQ(TypeParam::Instance().get(), &made);
  this->engine.load_scene("Empty");
  EXPECT_EQ(TypeParam::Instance().get(), &made);
}

// SingletonScene<T>, SingletonScenePro<T> and SingletonInternal<T>: the first live instance is
// registered; others are left alone; nothing survives a scene load.
template <class T>
using SceneTest = SingletonBaseTest<T>;
using SceneTypes = ::testing::Types<Local, LocalPro, Internal>;
TYPED_TEST_SUITE(SceneTest, SceneTypes);

TYPED_TEST(SceneTest, FirstRegistersNothingIsDestroyedOrKept) {
  this->engine.load_scene("A");
  this->engine.step(this->kDt);
  TypeParam* first = TypeParam::instance.get_if();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->game_object().name(), "first");
  EXPECT_FALSE(kept(this->engine, first->game_object()));
  EXPECT_EQ(this->engine.template find_objects_of_type<TypeParam>().size(), 2u);
  EXPECT_EQ(this->count_objects("child"), 1);

  this->engine.load_scene("Empty");
  EXPECT_FALSE(TypeParam::instance.alive());
  EXPECT_TRUE(this->engine.template find_objects_of_type<TypeParam>().empty());

  this->engine.load_scene("A");
  ASSERT_TRUE(TypeParam::instance.alive());
  EXPECT_EQ(TypeParam::instance->game_object().name(), "first");
}

// The inherited find-or-create of the two Scene variants.
template <class T>
using SceneInstanceTest = SingletonBaseTest<T>;
using SceneInstanceTypes = ::testing::Types<Local, LocalPro>;
TYPED_TEST_SUITE(SceneInstanceTest, SceneInstanceTypes);

TYPED_TEST(SceneInstanceTest, InstanceFindsTheActiveOneElseCreatesOneInTheScene) {
  this->engine.load_scene("A");
  GameObject& off = this->engine.active_scene()->create("off");
  off.set_active(false);
  off.template add_component<TypeParam>();
  this->engine.destroy(TypeParam::instance->game_object());

  EXPECT_EQ(TypeParam::Instance()->game_object().name(), "second");  // active, not "off"

  this->engine.load_scene("Empty");
  TypeParam& made = *TypeParam::Instance();
  EXPECT_EQ(made.game_object().name(), made.class_name());
  EXPECT_FALSE(kept(this->engine, made.game_object()));
}

}  // namespace
