// The desktop game's command line: the input is the arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DesktopOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const auto parsed = skipwagon::DesktopOptions::parse(args);
  if (parsed.ok() && (parsed.options.width <= 0 || parsed.options.height <= 0)) __builtin_trap();
  return 0;
}
