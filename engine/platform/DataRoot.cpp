/*
 * Finds the data folder on first use and keeps the answer in one process-wide optional, which
 * set() can fill beforehand or overwrite later. The lookup and the error text share the same
 * macros, so the message names the places really tried.
 */
#include "engine/platform/DataRoot.h"

#include <cstdlib>
#include <optional>
#include <system_error>

// The build names the environment variable and the data folder relative to bin/ (from
// GNUInstallDirs), so that the engine knows no program's name.
#ifndef SW_DATA_ENV
#define SW_DATA_ENV "DATA_ROOT"
#endif
#ifndef SW_DATA_FROM_BIN
#define SW_DATA_FROM_BIN "../share/data"
#endif

namespace engine {

namespace {
std::optional<std::filesystem::path>& chosen() {
  static std::optional<std::filesystem::path> root;
  return root;
}
}  // namespace

const std::filesystem::path& DataRoot::get() {
  auto& root = chosen();
  // An empty result is stored too, so a failed lookup is not repeated; only set() changes it.
  if (!root) root = locate(SW_DATA_ENV, executable_dir(), SW_DATA_FROM_BIN);
  return *root;
}

void DataRoot::set(std::filesystem::path root) {
  chosen() = std::move(root);
}

std::filesystem::path DataRoot::locate(std::string_view env_var,
                                       const std::filesystem::path& exe_dir,
                                       const std::filesystem::path& relative) {
  if (const char* env = std::getenv(std::string(env_var).c_str()); env && *env) return env;
  if (exe_dir.empty()) return {};
  std::error_code ec;
  // Resolves ".." by text alone: /opt/x/bin with ../share/data becomes /opt/x/share/data.
  const auto dir = (exe_dir / relative).lexically_normal();
  // With the error code, an unreadable path counts as missing instead of throwing.
  if (std::filesystem::is_directory(dir, ec)) return dir;
  return {};
}

std::filesystem::path DataRoot::executable_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::string DataRoot::searched() {
  const auto exe = executable_dir();
  std::string s = "$" SW_DATA_ENV;
  if (!exe.empty()) s += " or " + (exe / SW_DATA_FROM_BIN).lexically_normal().string();
  return s;
}

}  // namespace engine
