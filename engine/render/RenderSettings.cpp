/*
 * Finds the environment to draw with, falling back to the defaults without an engine or enabled
 * settings.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace engine {

Environment RenderSettings::current() {
  if (Engine* engine = Engine::current_or_null())
    for (RenderSettings* s : engine->find_objects_of_type<RenderSettings>())
      if (s->enabled()) return s->environment();
  return {};
}

}  // namespace engine
