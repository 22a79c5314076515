#pragma once

// Starting one of the built programs from a test, as a player or CI would start it.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct ProgramRun {
  int code = -1;  // exit code; -1 when the program did not exit normally
  std::string out, err;
};

// A program in <build>/bin; the tests live in <build>/tests.
inline std::filesystem::path program(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `exe` with `args` (each single-quoted for the shell; none may hold a quote) after the
// `env` assignments, and collects its exit code and output. Runs may go side by side.
inline ProgramRun run_program(const std::filesystem::path& exe,
                              const std::vector<std::string>& args, const std::string& env = {}) {
  static std::atomic<int> runs{0};
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("sw-programtest-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
  std::filesystem::create_directories(dir);
  std::string cmd = env + " '" + exe.string() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  const int status = std::system(cmd.c_str());
  ProgramRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace test
