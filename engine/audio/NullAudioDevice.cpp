/*
 * Advances each source that is still alive by the time step, without producing sound.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void NullAudioDevice::update(double dt, const std::vector<AudioSource*>& sources) {
  for (AudioSource* s : sources)
    if (s->alive()) s->advance(dt);
}

}  // namespace engine
