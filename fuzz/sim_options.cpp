// skipwagon-sim's command line: the input is the arguments, separated by NUL bytes. parse()
// must accept or explain, never crash; an accepted line has its values in range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzArgs.h"
#include "game/sim/SimOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = fuzz::args_from(data, size);
  const auto parsed = game::SimOptions::parse(args);
  if (parsed.ok()) {
    for (int m : parsed.options.missions) {
      if (m < 1 || m > game::SimOptions::kMissionCount) __builtin_trap();
    }
  }
  return 0;
}
