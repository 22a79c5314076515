// The ghost record's decoder on arbitrary input, as the store's text and as the bytes under a
// good checksum: it must give a record or nothing, never crash or run past its input, and what
// it accepts must encode to a text that decodes to the same poses.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ghost/GhostRecord.h"

namespace {

void check(const std::string& text) {
  const auto r = game::GhostRecord::decode(text);
  if (!r) return;
  if (r->poses().size() > game::GhostRecord::kMaxPoses) __builtin_trap();
  for (double t : {-1.0, 0.0, 0.1, r->duration() / 2, r->duration(), 1e9}) (void)r->at(t);
  const auto again = game::GhostRecord::decode(r->encode());
  if (!again || again->poses().size() != r->poses().size() || again->seconds != r->seconds ||
      again->subject != r->subject)
    __builtin_trap();
  for (std::size_t i = 0; i < r->poses().size(); ++i)
    if (again->poses()[i].x != r->poses()[i].x || again->poses()[i].z != r->poses()[i].z ||
        again->poses()[i].yaw_degrees != r->poses()[i].yaw_degrees)
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(std::string(reinterpret_cast<const char*>(data), size));
  check(game::GhostRecord::seal(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
