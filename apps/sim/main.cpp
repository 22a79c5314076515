// The headless game: runs the engine at a fixed step without a window, a GPU or a sound card.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  engine::Engine e;
  e.add_scene("Empty", [](engine::Scene& s) { s.create("Root"); });
  e.load_scene("Empty");
  for (int f = 0; f < frames; ++f) e.step(1.0 / 60.0);
  std::printf("skipwagon-sim: ran %d frames, %.2f s of game time\n", frames, e.time());
  return 0;
}
