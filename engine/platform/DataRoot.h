#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The folder of read-only data a program ships with (its content files and fonts). Programs
// never carry the build machine's paths: the folder is found at run time, in this order:
//  1. the folder given to set(): the browser build's packaged virtual folder, or a test's;
//  2. the environment variable the build names (for development: another content folder);
//  3. the folder the build names relative to the executable's own folder ("../share/<name>"),
//     which is where `cmake --install` puts it, and which the build tree mirrors beside bin/.
// The lookup runs once, at the first get(); set() replaces its answer.
class DataRoot {
 public:
  // The data folder; empty when no candidate exists (callers then report what they miss).
  static const std::filesystem::path& get();
  static void set(std::filesystem::path root);

  // The lookup itself, for any names: `env_var`'s value when set and not empty (even when
  // the folder is missing, so that a mistyped override is reported rather than ignored),
  // else `exe_dir / relative` when that folder exists, else empty.
  static std::filesystem::path locate(std::string_view env_var,
                                      const std::filesystem::path& exe_dir,
                                      const std::filesystem::path& relative);
  // The folder of the running executable (/proc/self/exe, links resolved); empty where the
  // platform cannot tell (the browser).
  static std::filesystem::path executable_dir();
  // Where get() looks, for an error message: "$NAME_DATA or /opt/x/bin/../share/x".
  static std::string searched();
};

}  // namespace engine
