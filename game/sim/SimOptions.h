#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SavedProgress.h"

namespace game {

// The command line of skipwagon-sim. parse() never exits: it reports a bad command line as an
// error text, which the program prints with the usage and answers with exit code 2.
struct SimOptions {
  static constexpr int kMissionCount = SavedProgress::kMissionCount;

  int fps = 60;  // frames per second; every frame steps the engine by 1 / fps seconds
  // The preference store's folder; empty asks for a fresh temporary one.
  std::filesystem::path data_dir;
  std::uint32_t seed = 1;
  bool autoplay = false;
  // Missions counted from 1, in the order given, without repeats; all ten unless --missions.
  std::vector<int> missions;
  std::filesystem::path script;
  // --monkey SEED: random presses from this seed, then back to the main menu; odd seeds let
  // the autopilot play missions between bursts.
  std::optional<std::uint32_t> monkey;
  int presses = 300;  // --presses N
  // --daily YYYY-MM-DD: the game's today is that day (yyyymmdd), and --autoplay plays its
  // daily route after the listed missions (none unless --missions).
  std::optional<int> daily;
  bool state = false;
  std::optional<std::int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;       // stop after this many seconds of unscaled time
  bool help = false;

  struct Parsed;
  static Parsed parse(const std::vector<std::string>& args);
  static Parsed parse(int argc, char** argv);
  // "1,3-5" or "all"; missions counted from 1. Empty with `error` set when malformed.
  static std::vector<int> parse_missions(const std::string& list, std::string& error);
  static std::string usage();

  // The frame limit these options set, if any: the smaller of --frames and --seconds × fps.
  std::optional<std::int64_t> frame_limit() const;
};

struct SimOptions::Parsed {
  SimOptions options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

}  // namespace game
