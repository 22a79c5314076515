// The save file's decoder on arbitrary bytes: it must say "damaged" or fill the data, never
// crash, hang or overflow the stack, and what it accepts must survive a save and a load.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "tests/engine/prefs/MemoryFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto quiet = engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::PrefsData decoded;
  if (!engine::FilePrefsBackend::decode(bytes, decoded).empty()) return 0;
  // Accepted: saving it and loading it back gives the same values (texts that are not UTF-8
  // cannot be in a file the decoder accepted, so nothing is replaced on the way).
  auto files = std::make_unique<engine::test::MemoryFileSystem>();
  engine::test::MemoryFileSystem* disk = files.get();
  engine::FilePrefsBackend backend("/d", std::move(files));
  if (!backend.save(decoded)) __builtin_trap();
  engine::FilePrefsBackend reader("/d",
                                  std::make_unique<engine::test::MemoryFileSystem>(disk->disk()));
  if (reader.load() != decoded) __builtin_trap();
  return 0;
}
