#include "engine/platform/desktop/DesktopPlatform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool DesktopPlatform::launch_browser(const std::string& url) {
  // The address is one argument of its own; xdg-open hands it to the user's browser.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::warning("could not start xdg-open: " + std::string(std::strerror(rc)));
    return false;
  }
  // xdg-open returns at once after handing the page over; reap it so no zombie is left.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
