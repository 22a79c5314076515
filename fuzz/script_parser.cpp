// The journey-script reader on arbitrary text: a script that cannot run is refused with a
// message, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/sim/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto quiet = engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
  (void)quiet;
  std::ostringstream out, err;
  game::ScriptRunner runner(out, err);
  if (!runner.load(std::string(reinterpret_cast<const char*>(data), size), "fuzz.sw")) {
    if (runner.error().empty()) __builtin_trap();  // refused without saying why
  }
  return 0;
}
