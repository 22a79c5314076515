// The desktop game's command line: the input is the arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "fuzz/FuzzArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = fuzz::args_from(data, size);
  const auto parsed = skipwagon::DesktopOptions::parse(args);
  if (parsed.ok() && (parsed.options.width <= 0 || parsed.options.height <= 0)) __builtin_trap();
  return 0;
}
