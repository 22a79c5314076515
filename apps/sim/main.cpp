// skipwagon-sim: the whole game without a window, a GPU or a sound card, stepped at a fixed
// rate, driven by the autopilot, a script, or nothing. See game/sim/SimOptions.cpp for the
// command line.
#include <iostream>

#include "engine/content/ContentError.h"
#include "engine/render/Mesh.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/Sim.h"
#include "game/sim/SimOptions.h"
#include "game/town/GameContent.h"

int main(int argc, char** argv) {
  const auto parsed = game::SimOptions::parse(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "skipwagon-sim: " << parsed.error << "\n\n" << game::SimOptions::usage();
    return 2;
  }
  // Nothing is ever drawn here: meshes keep only their bounds and triangle counts, not the
  // town's corners (most of the memory the headless game would hold).
  engine::Mesh::set_keep_geometry(false);
  std::optional<game::SceneAssets> assets;
  if (!parsed.options.help) {
    // A broken content file ends the run here with its file, path and problem, never later
    // inside a scene build.
    try {
      assets = game::GameRuntime::load_content();
    } catch (const engine::ContentError& e) {
      std::cerr << "skipwagon-sim: " << e.what() << "\n";
      return 2;
    }
    if (!assets) {
      std::cerr << "skipwagon-sim: " << game::GameContent::missing_data_message() << "\n";
      return 2;
    }
  }
  game::Sim sim(parsed.options, assets, std::cout, std::cerr);
  return sim.run();
}
