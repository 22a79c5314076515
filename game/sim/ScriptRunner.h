#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "game/sim/Autopilot.h"
#include "game/sim/ButtonLocator.h"
#include "game/sim/Condition.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/SceneLookups.h"

namespace game {

// Runs a script of the headless game: one command per line, '#' starts a comment, durations
// are seconds of unscaled time, and a value that is empty or holds blanks is written in double
// quotes. Commands:
//   pref int|text KEY VALUE          set a stored preference (only before the first command
//                                    that lets time pass, so the game starts on that state)
//   tap BINDING                      press and release the button (see ButtonLocator)
//   hold BINDING SECONDS             press, keep held, release
//   key NAME SECONDS                 hold a keyboard key (see KeyNames)
//   press NAME / release NAME        put a key down / up and go on at once, so keys combine
//   set Class.field NUMBER           a number of the running game: TruckController.fuel, a
//                                    field naming a Slider (its value: the health, the fuel bar)
//   set static Class.member NUMBER   a run-state static (TimeCounter2.timeLeft)
//   set time-scale NUMBER            the global time scale: 0 holds a moment still
//   restart                          end the game as a player quitting would and start it
//                                    again on the same saved store
//   date YYYY-MM-DD                  the game's today from now on, restarts included (the
//                                    daily route's day)
//   wait SECONDS
//   wait-until CONDITION TIMEOUT     CONDITION as for expect
//   drive-to-destination TIMEOUT     the autopilot drives until the truck reaches it
//   play-mission TIMEOUT             the autopilot plays until the rating prompt, the
//                                    completion panel or the failure panel shows
//   expect CONDITION                 see Condition; a failed expect is reported and the
//                                    script goes on (`expect pressable BINDING false` checks
//                                    that a tap would not reach a button)
//   state                            print the state JSON now
//   tap-if BINDING                   tap the button if a tap would reach it, else go on
// The way into a mission as a player takes it, with one second between screens (SceneLookups
// names the screens and buttons):
//   open-mission N [truck T]         answer the consent question if it is asked, open the
//                                    garage from the main menu, show truck T (counted from 1;
//                                    the truck shown first when not given) and select it,
//                                    choose mission N and start it; ends once its scene loads
//   skip-cutscene                    skip the mission's cutscene if one plays, and wait for
//                                    the briefing
//   confirm-briefing                 confirm the briefing's pages until it closes
//   start-mission N [truck T]        open-mission, skip-cutscene and confirm-briefing: the
//                                    mission is under way
//   include FILE                     the lines of FILE (beside this script) in its place
// A tap, hold, wait-until, drive-to-destination or play-mission that fails ends the script,
// and so does a step of the commands that expand into them. Every failure is reported as
// "FILE:LINE: the line — found ...". Call update() once before every frame.
class ScriptRunner {
 public:
  // Restart: the game must be ended and started again; attach() the new one, then go on.
  enum class Status { Running, Done, Restart };

  ScriptRunner(std::ostream& out, std::ostream& err);
  ~ScriptRunner();
  // The game the script drives; again after every restart.
  void attach(engine::Engine& engine, PointerQueue& pointer, const SceneLookups& lookups);
  // Before that game ends.
  void detach();

  // Reads and checks the whole script; false with the message in error() when it cannot run.
  bool load(const std::string& text, const std::string& name);
  bool load_file(const std::string& path);
  const std::string& error() const { return error_; }
  // Every `scene NAME` the script waits for or expects names a scene of that game; false with
  // the message in error() when one does not.
  bool check_scenes(const engine::Engine& engine);

  // The `pref` lines, applied before the first scene loads.
  void apply_setup();
  Status update();
  // The run ended before the script did (the frame limit).
  void interrupt(const std::string& why);
  bool done() const { return pc_ >= commands_.size() && !pending_; }
  // Puts down every key the script holds; before the game it drives ends.
  void release_keys();
  int failures() const { return failures_; }
  int exit_code() const { return failures_ == 0 ? 0 : 1; }

 private:
  struct Command {
    std::string file;  // the script or included file it is written in
    int line;
    std::string text;
    std::vector<std::string> words;
    std::optional<Condition> condition;
    std::optional<ButtonLocator::Binding> binding;
    double seconds = 0.0;
    int mission = 0, truck = 1;  // open-mission, start-mission
    int page = 0;                // confirm-briefing: pages confirmed so far
  };
  bool parse_line(Command& c, std::string& why) const;
  // Reads `text` (named `name`) into commands_, following includes `depth` deep.
  bool load_lines(const std::string& text, const std::string& name, int depth, bool& time_passed);
  // The steps a journey command stands for, put in its place: false when there are none.
  bool expand(const Command& c);
  void apply_pref(const Command& c);
  // `set`: false with what was wrong in `why`.
  bool apply_set(const Command& c, std::string& why);
  Condition::Context context() const;
  void fail(const Command& c, const std::string& found);
  // Starts the command; false when it completed at once.
  bool begin(const Command& c);
  // Advances the running command; false when it ended.
  bool advance(const Command& c);

  engine::Engine* engine_ = nullptr;
  PointerQueue* pointer_ = nullptr;
  const SceneLookups* lookups_ = nullptr;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Autopilot> autopilot_;

  std::string name_;
  std::string error_;
  std::vector<Command> commands_;
  std::size_t pc_ = 0;
  bool pending_ = false;  // commands_[pc_] is under way
  double until_ = 0.0;    // unscaled time the running command ends (or times out)
  std::optional<engine::Vec2> release_at_;
  std::optional<engine::Key> key_;
  std::vector<engine::Key> pressed_;  // by press, until release
  int failures_ = 0;
};

}  // namespace game
