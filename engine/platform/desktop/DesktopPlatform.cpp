#include "engine/platform/desktop/DesktopPlatform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool DesktopPlatform::launch_browser(const std::string& url) {
  // The address is one argument of its own; the launcher hands it to the user's browser.
  std::string program = launcher_;
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own session: the browser it starts outlives the game and ignores the terminal's ^C.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    Log::warning("could not start " + Log::quote(launcher_) + ": " + std::strerror(rc));
    return false;
  }
  // Reaped off the game's thread, so no zombie is left and no frame waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
