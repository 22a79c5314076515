/*
 * Reads a light's direction from its object's pose, and searches for the strongest enabled light
 * anew on each main() call.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"

namespace engine {

Vec3 Light::direction() const {
  return glm::normalize(game_object().transform().forward());
}

Light* Light::main() {
  Engine* engine = Engine::current_or_null();
  if (!engine) return nullptr;
  Light* best = nullptr;
  // On equal intensity the first one found stays.
  for (Light* l : engine->find_objects_of_type<Light>())
    if (l->enabled() && (!best || l->intensity() > best->intensity())) best = l;
  return best;
}

}  // namespace engine
