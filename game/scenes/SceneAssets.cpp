/*
 * Creates the objects that scene builders share: constants, a sound controller with its music
 * source, a camera and a sun. Each call adds new objects to the given scene, and `sounds` must be
 * set before sound_controller runs.
 */
#include "game/scenes/SceneAssets.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/Constants.h"
#include "game/core/SoundController.h"

namespace game {

SoundController& SceneAssets::sound_controller(engine::Scene& scene, std::string_view music) const {
  scene.create("Constants").add_component<Constants>();
  engine::GameObject& o = scene.create("SoundController");
  auto& src = o.add_component<engine::AudioSource>();
  src.set_clip(sounds->get(music));
  src.set_loop(true);
  // Nothing here starts playback; that is left to this flag.
  src.set_play_on_load(true);
  auto& sc = o.add_component<SoundController>();
  sc.ButtonSound = sounds->get(GameSounds::kClick);
  sc.carMusic = sounds->car_music();
  return sc;
}

engine::GameObject& SceneAssets::camera(engine::Scene& scene, const char* name, engine::Vec3 eye,
                                        engine::Vec3 target, float fov) const {
  engine::GameObject& cam = scene.create(name);
  cam.transform().set_position(eye);
  // The position is set first because the direction to the target depends on where the camera
  // stands.
  cam.transform().look_at(target);
  cam.add_component<engine::Camera>(fov, 0.3f, 900.0f);
  return cam;
}

void SceneAssets::sun(engine::Scene& scene) const {
  engine::GameObject& sun = scene.create("Sun");
  // Late-morning sun from the south-east: long enough shadows to read the shapes.
  sun.transform().set_rotation(engine::euler_degrees(-50, 140, 0));
  // The light takes no settings here; the object's rotation alone is chosen above.
  sun.add_component<engine::Light>();
}

}  // namespace game
