#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "game/core/RunState.h"

namespace test {

// A fresh run: a new engine, an empty in-memory store, the headless audio device, and the run
// statics back at their process-start values.
struct CoreFixture : ::testing::Test {
  static constexpr double kDt = 1.0 / 60.0;  // seconds per frame

  engine::Engine engine;
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  engine::AudioSystem audio{engine, std::make_unique<engine::NullAudioDevice>()};

  CoreFixture() { game::reset_run_state(); }

  // Live objects with this name in the loaded scene and among the kept objects.
  int count_objects(std::string_view name) {
    int n = 0;
    for (engine::Scene* s : {engine.active_scene(), &engine.persistent_scene()})
      if (s)
        for (auto& o : s->objects())
          if (o->alive() && o->name() == name) ++n;
    return n;
  }
};

}  // namespace test
