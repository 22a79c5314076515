#pragma once

#include <string>
#include <vector>

namespace skipwagon {

// The command line of the desktop game. parse() never exits: a bad command line comes back as
// an error text, which main prints with the usage and answers with exit code 2.
struct DesktopOptions {
  bool fullscreen = false;
  int width = 1280, height = 720;  // window size in screen units
  bool vsync = true;
  std::string quality;     // "low", "medium" or "high"; empty: the kept one, else measured
  std::string data_dir;    // empty: the default save folder
  std::string screenshot;  // PNG to write after `after` seconds, then quit
  double after = 5.0;      // s of play before the screenshot
  bool autoplay = false;
  std::vector<int> missions;  // counted from 1; all ten when empty
  std::string script;
  bool help = false, version = false;

  struct Parsed;
  static Parsed parse(const std::vector<std::string>& args);
  static std::string usage();
};

struct DesktopOptions::Parsed {
  DesktopOptions options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

}  // namespace skipwagon
