/*
 * Reads the arguments once from left to right into a DesktopOptions, then checks the combinations
 * that no single option can judge. The first problem fills the error text, which ends the pass, so
 * a caller must ask ok() before using the options. Each option overwrites its field, so the last
 * of a repeated option wins.
 */
#include "DesktopOptions.h"

#include <cstdio>

#include "game/sim/NumberText.h"
#include "game/sim/SimOptions.h"

namespace skipwagon {

namespace {
constexpr int kMinWidth = 320, kMinHeight = 200;  // screen units; the HUD needs this much
constexpr int kMaxSide = 16384;                   // screen units; beyond any display
}  // namespace

DesktopOptions::Parsed DesktopOptions::parse(const std::vector<std::string>& args) {
  Parsed p;
  DesktopOptions& o = p.options;
  // The field for --after starts at 5.0, so its value can't tell whether the option was given;
  // this flag can.
  bool after_given = false;
  for (std::size_t i = 0; i < args.size() && p.ok(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Takes the next argument as the option's value and moves i past it, so the loop doesn't read
    // it as an option. Two leading dashes are refused: "--script --vsync" reports that --script
    // needs a value. One dash passes, so "--after -1" gets as far as the range check.
    auto value = [&] {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        p.error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      if (!value()) break;
      // For "1280x720" x is 4, which gives "1280" and "720". A missing x is tested first and skips
      // the number parsing.
      const std::size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !game::parse_number(v.substr(0, x), w) ||
          !game::parse_number(v.substr(x + 1), h) || w < kMinWidth || h < kMinHeight ||
          w > kMaxSide || h > kMaxSide)
        p.error = "--size " + v + ": expected WxH, from 320x200 to 16384x16384";
      else
        o.width = w, o.height = h;
    } else if (a == "--vsync") {
      o.vsync = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--quality") {
      if (!value()) break;
      if (v != "low" && v != "medium" && v != "high")
        p.error = "--quality " + v + ": expected low, medium or high";
      else
        o.quality = v;
    } else if (a == "--data-dir") {
      if (value()) o.data_dir = v;
    } else if (a == "--screenshot") {
      if (value()) o.screenshot = v;
    } else if (a == "--after") {
      if (!value()) break;
      after_given = true;
      if (!game::parse_seconds(v, o.after) || o.after < 0)
        p.error = "--after " + v + ": expected a number of seconds, 0 or more";
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--missions") {
      // The parser writes into the same error text, so a bad list ends the loop through p.ok().
      if (value()) o.missions = game::SimOptions::parse_missions(v, p.error);
    } else if (a == "--script") {
      if (value()) o.script = v;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      p.error = "unknown option '" + a + "'";
    }
  }
  if (!p.ok()) return p;
  // Checked after the loop so that order doesn't matter: "--missions 2 --autoplay" is accepted
  // like the reverse.
  if (after_given && o.screenshot.empty())
    p.error = "--after only goes with --screenshot";
  else if (!o.missions.empty() && !o.autoplay)
    p.error = "--missions only goes with --autoplay";
  else if (o.autoplay && !o.script.empty())
    p.error = "--autoplay and --script exclude each other";
  return p;
}

std::string DesktopOptions::usage() {
  // The defaults quoted here repeat the initial values in the header; change both together.
  return "usage: skipwagon [options]\n"
         "  --windowed            play in a window (the default)\n"
         "  --fullscreen          play full screen\n"
         "  --size WxH            window size in screen units (default 1280x720)\n"
         "  --vsync, --no-vsync   wait for the display's refresh (default on)\n"
         "  --quality LEVEL       low, medium or high: shadow detail and draw distance (kept; "
         "default: measured on the first mission)\n"
         "  --data-dir DIR        where progress is saved (default "
         "$XDG_DATA_HOME/skipwagon, else ~/.local/share/skipwagon)\n"
         "  --screenshot FILE     write a PNG of the window and quit, after --after SECONDS of "
         "play (default 5)\n"
         "  --autoplay            let the autopilot play (--missions 1,3-5 or all; default all)\n"
         "  --script FILE         run a journey script in the window\n"
         "  --version, --help\n"
         "Keys: arrows or WASD drive, space brakes, H horns, Esc pauses (and goes back in "
         "menus).\n"
         "Gamepad: left stick steers, right trigger accelerates, left trigger brakes, A is the "
         "handbrake, Y horns, Start pauses.\n";
}

}  // namespace skipwagon
