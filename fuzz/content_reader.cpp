// The content reader on arbitrary text in place of one of the three content files (the other
// two are the shipped ones): a bad file must end in a ContentError naming the problem, never
// a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentNode.h"
#include "game/town/GameContent.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* names[] = {"town.json", "missions.json", "trucks.json"};
  static const std::string shipped[] = {slurp(SKIPWAGON_SOURCE_DIR "/content/town.json"),
                                        slurp(SKIPWAGON_SOURCE_DIR "/content/missions.json"),
                                        slurp(SKIPWAGON_SOURCE_DIR "/content/trucks.json")};
  if (size == 0) return 0;
  const int which = data[0] % 3;  // the first byte picks the file the rest replaces
  std::string texts[] = {shipped[0], shipped[1], shipped[2]};
  texts[which].assign(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const auto town = engine::ContentNode::parse(names[0], texts[0]);
    const auto missions = engine::ContentNode::parse(names[1], texts[1]);
    const auto trucks = engine::ContentNode::parse(names[2], texts[2]);
    game::GameContent::from_nodes(town, missions, trucks);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
