/*
 * Turns the command line into a SimOptions and works out how many frames a run may last. parse()
 * reads the arguments in one pass and stops at the first bad one; once all are read it refuses
 * options that exclude each other, in whatever order they came, and fills in the default mission
 * list. A failure is left as a message in the result's error. frame_limit() later joins --frames
 * and --seconds into one limit, the smaller when both are given.
 */
#include "game/sim/SimOptions.h"

#include "game/core/CalendarDay.h"
#include "game/sim/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {

// Missions keep the order they are first named in and repeats are dropped, so 3,1-3 gives 3, 1, 2.
// A bad item gives an empty list and sets error; on success error is left as it was.
std::vector<int> SimOptions::parse_missions(const std::string& list, std::string& error) {
  std::vector<int> out;
  if (list == "all") {
    for (int m = 1; m <= kMissionCount; ++m) out.push_back(m);
    return out;
  }
  auto fail = [&](const std::string& why) {
    error = "--missions " + list + ": " + why;
    return std::vector<int>{};
  };
  if (list.empty()) return fail("expected a list such as 1,3-5 or all");
  std::size_t pos = 0;
  // When no comma is left, comma is the list's size, so pos becomes size + 1 and the loop ends.
  // The <= lets the empty item after a trailing comma be examined too.
  while (pos <= list.size()) {
    const std::size_t comma = std::min(list.find(',', pos), list.size());
    const std::string item = list.substr(pos, comma - pos);
    const std::size_t dash = item.find('-');
    int first = 0, last = 0;
    // A single number sets both ends through the comma expression, so 4 is handled as the range 4
    // to 4.
    const bool good = dash == std::string::npos ? parse_number(item, first) && (last = first, true)
                                                : parse_number(item.substr(0, dash), first) &&
                                                      parse_number(item.substr(dash + 1), last);
    if (!good) return fail("'" + item + "' is not a mission number or a range a-b");
    if (first < 1 || last > kMissionCount || first > last)
      return fail("'" + item + "' is outside missions 1 to " + std::to_string(kMissionCount));
    for (int m = first; m <= last; ++m)
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    pos = comma + 1;
  }
  return out;
}

SimOptions::Parsed SimOptions::parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

SimOptions::Parsed SimOptions::parse(const std::vector<std::string>& args) {
  Parsed p;
  SimOptions& o = p.options;
  bool missions_given = false;
  for (std::size_t i = 0; i < args.size() && p.ok(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i onto it, so the loop does not read it as an option. One
    // that starts with two dashes is refused, but a single dash passes, so -1 reaches the option's
    // own range check.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        p.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--state") {
      o.state = true;
    } else if (a == "--fps") {
      // The && keeps the range check from replacing the message value() sets when no value
      // followed.
      if (value(v) && (!parse_number(v, o.fps) || o.fps < 1 || o.fps > 1000))
        p.error = "--fps " + v + ": expected a whole number of frames per second, 1 to 1000";
    } else if (a == "--data-dir") {
      if (value(v)) o.data_dir = v;
    } else if (a == "--seed") {
      if (value(v) && !parse_number(v, o.seed))
        p.error = "--seed " + v + ": expected a whole number 0 to 4294967295";
    } else if (a == "--missions") {
      if (value(v)) {
        o.missions = parse_missions(v, p.error);
        missions_given = true;
      }
    } else if (a == "--daily") {
      if (value(v)) {
        o.daily = CalendarDay::parse(v);
        if (!o.daily)
          p.error = "--daily " + v + ": expected a date YYYY-MM-DD, a real day from 1970 on";
      }
    } else if (a == "--script") {
      if (value(v)) o.script = v;
    } else if (a == "--monkey") {
      std::uint32_t seed = 0;
      if (value(v)) {
        // Read into a local first, so only a valid seed sets monkey. Being set is what turns the
        // monkey on, so seed 0 counts too.
        if (!parse_number(v, seed))
          p.error = "--monkey " + v + ": expected a seed, a whole number 0 to 4294967295";
        else
          o.monkey = seed;
      }
    } else if (a == "--presses") {
      if (value(v) && (!parse_number(v, o.presses) || o.presses < 0 || o.presses > 1000000))
        p.error = "--presses " + v + ": expected a whole number of presses, 0 to 1000000";
    } else if (a == "--frames") {
      std::int64_t n = 0;
      if (value(v)) {
        if (!parse_number(v, n) || n < 0)
          p.error = "--frames " + v + ": expected a whole number of frames, 0 or more";
        else
          o.frames = n;
      }
    } else if (a == "--seconds") {
      double s = 0;
      if (value(v)) {
        if (!parse_seconds(v, s) || s < 0)
          p.error = "--seconds " + v + ": expected a number of seconds, 0 or more";
        else
          o.seconds = s;
      }
    } else {
      p.error = "unknown option '" + a + "'";
    }
  }
  if (!p.ok()) return p;
  if (missions_given && !o.autoplay)
    p.error = "--missions only goes with --autoplay";
  else if (o.autoplay && !o.script.empty())
    p.error = "--autoplay and --script exclude each other";
  else if (o.monkey && (o.autoplay || !o.script.empty()))
    p.error = "--monkey goes with neither --autoplay nor --script";
  // With --daily and no --missions the list is not filled, leaving the daily route. The word all
  // never sets error, so a message from the checks above survives.
  if (!missions_given && !o.daily) o.missions = parse_missions("all", p.error);
  return p;
}

std::optional<std::int64_t> SimOptions::frame_limit() const {
  std::optional<std::int64_t> limit = frames;
  if (seconds) {
    // Part of a frame counts as a whole one: 0.5 s at 3 fps is 1.5, so 2 frames. The subtraction
    // removes rounding noise: 0.07 * 100 comes out slightly above 7 and would otherwise give 8.
    const double f = std::ceil(*seconds * fps - 1e-9);
    // Casting a double too large for the integer is undefined, so it is capped first. As a double
    // the maximum rounds up to 2^63, already out of range, hence >= and not >.
    const auto n = f >= static_cast<double>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(f);
    limit = limit ? std::min(*limit, n) : n;
  }
  return limit;
}

// Holds its own copy of the defaults and option names, so a change to either has to be made here
// as well.
std::string SimOptions::usage() {
  return "usage: skipwagon-sim [options]\n"
         "The whole game without a window, stepped at a fixed rate, from the start-up scene.\n"
         "  --fps N              frames per second of the fixed step (default 60)\n"
         "  --data-dir DIR       folder of the preference store (default: a fresh temporary one)\n"
         "  --seed N             seed for everything random (default 1)\n"
         "  --autoplay           play the missions as a player would, one line per mission\n"
         "  --missions LIST      with --autoplay: 1,3-5 or all (default all)\n"
         "  --daily YYYY-MM-DD   the game's today is that day; with --autoplay, play its daily\n"
         "                       route (after --missions, if given)\n"
         "  --script FILE        run a script; exit 0 when every expect held, 1 otherwise\n"
         "  --monkey SEED        press random controls and keys, then find the way back to the\n"
         "                       main menu (odd seeds let the autopilot play missions between\n"
         "                       bursts); exit 1 when there is none or a frame froze\n"
         "  --presses N          with --monkey: how many presses (default 300)\n"
         "  --state              print the state as one JSON object at the end\n"
         "  --frames N           stop after N frames\n"
         "  --seconds S          stop after S seconds\n"
         "  --help               this text\n"
         "Exit codes: 0 success, 1 a failed expect or mission, 2 a bad command line or script.\n";
}

}  // namespace game
