/*
 * Parses a text script into commands and plays them against a running engine, one update() call at
 * a time. load() checks each line up front, so the playing code can rely on the parsed fields.
 * update() hands the command at pc_ to begin(); if that answers true, later calls go to advance()
 * until it answers false. Mission commands are replaced by simpler steps inserted right behind
 * them. attach() has to come before update(), which uses the engine, the pointer and the lookups
 * without testing them.
 */
#include "game/sim/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/CalendarDay.h"
#include "game/sim/FieldReader.h"
#include "game/sim/KeyNames.h"
#include "game/sim/NumberText.h"
#include "game/sim/RunStateStatics.h"
#include "game/sim/ScriptTokens.h"
#include "game/sim/StateDump.h"

namespace game {

namespace {

// Added-up frame times can land a hair below the planned end; without the slack a wait would then
// last one frame more.
constexpr double kSlack = 1e-9;  // s, for sums of frame steps

constexpr int kIncludeDepth = 8;   // includes within includes, before a loop is assumed
constexpr int kBriefingPages = 4;  // the most pages a briefing has

// Decided from the verb alone while loading, so `wait 0` or a `tap-if` that finds nothing still
// counts. load_lines() refuses a `pref` after any of these.
bool lets_time_pass(const std::string& verb) {
  return verb == "tap" || verb == "hold" || verb == "key" || verb == "wait" ||
         verb == "wait-until" || verb == "drive-to-destination" || verb == "play-mission" ||
         verb == "restart" || verb == "tap-if" || verb == "open-mission" ||
         verb == "skip-cutscene" || verb == "confirm-briefing" || verb == "start-mission";
}

// The whole text must be consumed: "3x", "" and values beyond int are refused. `out` may already
// have changed when the answer is false, as "3x" stores 3 first.
bool whole_number(const std::string& text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

ScriptRunner::~ScriptRunner() = default;

// Only addresses are kept, so the three arguments must outlive the runner's use of them, up to
// detach() or the next attach().
void ScriptRunner::attach(engine::Engine& engine, PointerQueue& pointer,
                          const SceneLookups& lookups) {
  engine_ = &engine;
  pointer_ = &pointer;
  lookups_ = &lookups;
  autopilot_ = std::make_unique<Autopilot>(engine, pointer, lookups, out_);
}

// The commands, pc_ and the failure count stay as they are, so after a restart another attach()
// lets the script go on where it stopped.
void ScriptRunner::detach() {
  release_keys();
  autopilot_.reset();
  engine_ = nullptr;
  pointer_ = nullptr;
  lookups_ = nullptr;
}

Condition::Context ScriptRunner::context() const {
  return {pointer_ ? &pointer_->ui() : nullptr, lookups_};
}

// Lets go of the key a running `key` command holds and of those left down by `press`; they would
// otherwise stay down in the input state after the script has moved on.
void ScriptRunner::release_keys() {
  if (key_) engine::InputState::current().set_key(*key_, false);
  key_.reset();
  for (engine::Key k : pressed_) engine::InputState::current().set_key(k, false);
  pressed_.clear();
}

bool ScriptRunner::load_file(const std::string& path) {
  std::error_code ec;
  // Some platforms open a folder as a stream without an error, so a folder is tested for
  // separately.
  const bool folder = std::filesystem::is_directory(path, ec);
  std::ifstream in(path);
  if (folder || !in) {
    const std::string why = folder                               ? "it is a folder"
                            : !std::filesystem::exists(path, ec) ? "there is no such file"
                                                                 : std::strerror(errno);
    error_ = path + ": the script cannot be read (" + why +
             "); give --script a journey file, such as one in tests/game/sim/scripts/";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return load(ss.str(), path);
}

// Checks the words and fills the typed fields that playing needs. There must be at least one word,
// as w[0] is read at once; on false, `why` tells the reason. expand() sends its generated steps
// through here too, so they obey the same rules as written lines.
bool ScriptRunner::parse_line(Command& c, std::string& why) const {
  const auto& w = c.words;
  const std::string& verb = w[0];
  // The number includes the verb: count(2, ...) means the verb and one argument.
  auto count = [&](std::size_t n, const char* form) {
    if (w.size() == n) return true;
    why = std::string("expected: ") + form;
    return false;
  };
  auto seconds_at = [&](std::size_t i) {
    if (parse_seconds(w[i], c.seconds) && c.seconds >= 0.0) return true;
    why = "'" + w[i] + "' is not a number of seconds";
    return false;
  };
  auto binding_at = [&](std::size_t i) {
    c.binding = ButtonLocator::parse(w[i], why);
    return c.binding.has_value();
  };
  if (verb == "pref") {
    if (!count(4, "pref int|text KEY VALUE")) return false;
    if (w[1] == "int") {
      std::int32_t v = 0;
      // Keeping to 32 bits here is what lets apply_pref() convert the text again without a check:
      // 2147483647 passes, 2147483648 is refused.
      auto [p, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), v);
      if (ec != std::errc() || p != w[3].data() + w[3].size() || w[3].empty()) {
        why = "'" + w[3] + "' is not a 32-bit whole number";
        return false;
      }
      return true;
    }
    if (w[1] == "text") return true;
    why = "pref takes int or text, not '" + w[1] + "'";
    return false;
  }
  if (verb == "tap") return count(2, "tap BINDING") && binding_at(1);
  if (verb == "tap-if") return count(2, "tap-if BINDING") && binding_at(1);
  if (verb == "open-mission" || verb == "start-mission") {
    const std::string form = verb + " N [truck T]";
    if ((w.size() != 2 && w.size() != 4) || (w.size() == 4 && w[2] != "truck")) {
      why = "expected: " + form;
      return false;
    }
    if (!whole_number(w[1], c.mission) || c.mission < 1) {
      why = "'" + w[1] + "' is not a mission number (counted from 1)";
      return false;
    }
    if (w.size() == 4 && (!whole_number(w[3], c.truck) || c.truck < 1)) {
      why = "'" + w[3] + "' is not a truck number (counted from 1)";
      return false;
    }
    return true;
  }
  if (verb == "skip-cutscene") return count(1, "skip-cutscene");
  if (verb == "confirm-briefing") return count(1, "confirm-briefing");
  if (verb == "hold") return count(3, "hold BINDING SECONDS") && binding_at(1) && seconds_at(2);
  if (verb == "key") {
    if (!count(3, "key NAME SECONDS") || !seconds_at(2)) return false;
    if (!KeyNames::known(w[1])) {
      // Called just for the message it writes into `why`.
      KeyNames::key_for(w[1], why);
      return false;
    }
    return true;
  }
  if (verb == "press" || verb == "release") {
    if (!count(2, verb == "press" ? "press NAME" : "release NAME")) return false;
    if (!KeyNames::known(w[1])) {
      KeyNames::key_for(w[1], why);
      return false;
    }
    return true;
  }
  if (verb == "set") {
    // The size test protects w[1]; a bare `set` then fails the count below and is told the form
    // for a field.
    const bool is_static = w.size() > 1 && w[1] == "static";
    if (!count(is_static ? 4 : 3,
               is_static ? "set static Class.member NUMBER" : "set Class.field NUMBER"))
      return false;
    double v = 0.0;
    if (!parse_seconds(w.back(), v)) {
      why = "'" + w.back() + "' is not a number";
      return false;
    }
    // Catches unknown names while loading. Whether a known name can be set is decided by
    // RunStateStatics::set() when the command runs.
    if (is_static && !RunStateStatics::value(w[2])) {
      why = "no static named " + w[2];
      return false;
    }
    return true;
  }
  if (verb == "restart") return count(1, "restart");
  if (verb == "date") {
    if (!count(2, "date YYYY-MM-DD")) return false;
    if (CalendarDay::parse(w[1])) return true;
    why = "'" + w[1] + "' is not a date YYYY-MM-DD";
    return false;
  }
  if (verb == "wait") return count(2, "wait SECONDS") && seconds_at(1);
  if (verb == "drive-to-destination")
    return count(2, "drive-to-destination TIMEOUT") && seconds_at(1);
  if (verb == "play-mission") return count(2, "play-mission TIMEOUT") && seconds_at(1);
  if (verb == "state") return count(1, "state");
  if (verb == "expect" || verb == "wait-until") {
    // Condition::parse moves `at` past the words it used, so what follows the condition can be
    // judged from it.
    std::size_t at = 1;
    c.condition = Condition::parse(w, at, why);
    if (!c.condition) return false;
    if (verb == "expect") {
      if (at == w.size()) return true;
      why = "unexpected '" + w[at] + "' after the condition";
      return false;
    }
    // Exactly one word, the timeout, must be left. In `wait-until scene MainMenu 15` the condition
    // ends with `at` at 3, and 3 + 1 equals the four words.
    if (at + 1 != w.size()) {
      why = "expected: wait-until CONDITION TIMEOUT";
      return false;
    }
    return seconds_at(at);
  }
  why = "unknown command '" + verb + "'";
  return false;
}

// `name` is used in error messages and as the base for include paths. After a false result
// commands_ still holds the lines before the refused one.
bool ScriptRunner::load(const std::string& text, const std::string& name) {
  name_ = name;
  commands_.clear();
  bool time_passed = false;
  return load_lines(text, name, 0, time_passed);
}

// Included files are read recursively and their commands land in place of the include line, each
// keeping its own file and line number. `time_passed` is shared by reference, so a wait inside an
// included file also bars a later `pref` in the file that included it.
bool ScriptRunner::load_lines(const std::string& text, const std::string& name, int depth,
                              bool& time_passed) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    Command c;
    c.file = name;
    c.line = number;
    c.text = line;
    while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == ' ')) c.text.pop_back();
    auto refuse = [&](const std::string& why) {
      error_ = name + ":" + std::to_string(number) + ": " + c.text + " — " + why;
      return false;
    };
    std::string why;
    if (!ScriptTokens::split(line, c.words, why)) return refuse(why);
    if (c.words.empty()) continue;
    if (c.words[0] == "include") {
      if (c.words.size() != 2) return refuse("expected: include FILE");
      if (depth >= kIncludeDepth) return refuse("includes nest too deep (an include loop?)");
      // The path is relative to the including file, not to the working directory: `include b.txt`
      // in a/main.txt reads a/b.txt. An absolute path is taken as it is.
      const auto path = (std::filesystem::path(name).parent_path() / c.words[1]).string();
      std::ifstream file(path);
      if (!file) return refuse("cannot read " + path);
      std::stringstream ss;
      ss << file.rdbuf();
      // The inner call has already set error_ with the place of the fault, so nothing is added
      // here.
      if (!load_lines(ss.str(), path, depth + 1, time_passed)) return false;
      continue;
    }
    if (!parse_line(c, why)) return refuse(why);
    if (c.words[0] == "pref" && time_passed)
      return refuse("pref sets up the stored state and must come before the first wait");
    if (lets_time_pass(c.words[0])) time_passed = true;
    commands_.push_back(std::move(c));
  }
  return true;
}

// Finds misspelt scene names before playing, when a `wait-until` would otherwise run to its
// timeout. Only equality tests are checked, and only commands already loaded; steps that expand()
// makes later do not pass through here.
bool ScriptRunner::check_scenes(const engine::Engine& engine) {
  for (const Command& c : commands_) {
    if (!c.condition || c.condition->kind() != "scene" ||
        c.condition->match()->op() != ValueMatch::Op::Equal)
      continue;
    const std::string& name = c.condition->match()->value();
    if (engine.build_index_of(name)) continue;
    std::string names;
    for (int i = 0; i < engine.scene_count_in_build(); ++i)
      names += (i ? ", " : "") + engine.scene_name_at(i);
    error_ = c.file + ":" + std::to_string(c.line) + ": " + c.text + " — the game has no scene '" +
             name + "'; its scenes are " + names;
    return false;
  }
  return true;
}

// Does nothing when no preference store is current.
void ScriptRunner::apply_pref(const Command& c) {
  engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return;
  const auto& w = c.words;
  if (w[1] == "int")
    prefs->set_int(w[2], static_cast<std::int32_t>(std::stol(w[3])));
  else
    prefs->set_string(w[2], w[3]);
}

// Applies the leading prefs and moves pc_ past them so that update() does not repeat them. A
// `pref` behind another command, such as `press`, is left to begin().
void ScriptRunner::apply_setup() {
  for (; pc_ < commands_.size() && commands_[pc_].words[0] == "pref"; ++pc_)
    apply_pref(commands_[pc_]);
}

// Counts and reports but does not stop the script; a caller that wants it to end moves pc_ itself.
void ScriptRunner::fail(const Command& c, const std::string& found) {
  ++failures_;
  err_ << c.file << ":" << c.line << ": " << c.text << " — found " << found << "\n";
  err_.flush();
}

bool ScriptRunner::apply_set(const Command& c, std::string& why) {
  const auto& w = c.words;
  const double value = std::stod(w.back());
  if (w[1] == "static") return RunStateStatics::set(w[2], value, why);
  // Waits in the script run on unscaled time, so they still end while the scale is 0. Negative
  // values become 0.
  if (w[1] == "time-scale") {
    // Holds a moment still (a screenshot of an effect under way): the game's clock stops.
    engine::Time::set_scale(std::max(0.0, value));
    return true;
  }
  if (w[1] == "TruckController.fuel") {
    auto* truck = engine_->find_object_of_type<engine::TruckController>().get_if();
    if (!truck) {
      why = "no active truck";
      return false;
    }
    truck->set_fuel(static_cast<float>(value));
    return true;
  }
  const FieldReader::Value v = FieldReader::read(w[1]);
  if (!v.ok()) {
    why = v.error;
    return false;
  }
  // A field that cannot be read was reported above; here the object may still be null, which gets
  // its own message, different from that for an object without a Slider.
  auto* slider = v.object ? v.object->get_component<engine::Slider>() : nullptr;
  if (!slider) {
    why = v.object ? "'" + v.object->name() + "' has no Slider: set takes TruckController.fuel, " +
                         "a field naming a Slider, or static Class.member"
                   : "its target is absent";
    return false;
  }
  slider->set_value(static_cast<float>(value));
  return true;
}

// True means the command needs further frames and advance() takes over. False means it is
// finished, and update() goes on to the next command within the same call.
bool ScriptRunner::begin(const Command& c) {
  const std::string& verb = c.words[0];
  const double now = engine_->unscaled_time();
  if (verb == "pref") {
    apply_pref(c);
    return false;
  }
  if (verb == "date") {
    CalendarDay::set_today(CalendarDay::parse(c.words[1]));
    return false;
  }
  if (verb == "state") {
    out_ << StateDump::capture().dump(2) << "\n";
    out_.flush();
    return false;
  }
  if (verb == "expect") {
    // A failed `expect` lets the script go on, so one run can report several mismatches.
    const auto r = c.condition->check(context());
    if (!r.held) fail(c, r.found);
    return false;
  }
  if (verb == "press" || verb == "release") {
    std::string why;
    // The key can be dereferenced unchecked because parse_line() accepted only known names.
    const auto key = KeyNames::key_for(c.words[1], why);
    engine::InputState::current().set_key(*key, verb == "press");
    // Removing the key first keeps a single entry for it in pressed_, even when it is pressed
    // twice in a row.
    std::erase(pressed_, *key);
    if (verb == "press") pressed_.push_back(*key);
    return false;
  }
  if (verb == "set") {
    std::string why;
    if (!apply_set(c, why)) {
      fail(c, why);
      // One less than the size, because update() still adds one after a false answer: with 10
      // commands pc_ becomes 9, then 10, and the script is done.
      pc_ = commands_.size() - 1;  // the journey depends on it
    }
    return false;
  }
  if (verb == "open-mission" || verb == "skip-cutscene" || verb == "confirm-briefing" ||
      verb == "start-mission")
    return expand(c);
  if (verb == "tap" || verb == "hold" || verb == "tap-if") {
    const auto found = ButtonLocator::find(*c.binding, pointer_->ui(), *lookups_);
    // A missing button is no failure for `tap-if`; the script just moves on.
    if (!found.ok() && verb == "tap-if") return false;
    if (!found.ok()) {
      fail(c, found.error);
      pc_ = commands_.size() - 1;  // a press that cannot happen ends the script
      return false;
    }
    pointer_->down(found.centre);
    // The release goes to the point found now, even if the button has moved by then. A tap gets
    // the current time as its end, so it is released at the next update().
    release_at_ = found.centre;
    until_ = verb == "hold" ? now + c.seconds : now;
    return true;
  }
  if (verb == "key") {
    std::string why;
    key_ = KeyNames::key_for(c.words[1], why);
    if (!key_) {
      fail(c, why);
      pc_ = commands_.size() - 1;
      return false;
    }
    engine::InputState::current().set_key(*key_, true);
    until_ = now + c.seconds;
    return true;
  }
  if (verb == "wait" || verb == "wait-until") {
    until_ = now + c.seconds;
    // `wait 0` and a condition that already holds take no frame at all.
    return verb == "wait" ? c.seconds > 0.0 : !c.condition->check(context()).held;
  }
  if (verb == "drive-to-destination") {
    autopilot_->start_drive_to_destination(c.seconds);
    return true;
  }
  if (verb == "play-mission") {
    autopilot_->start_play_mission(c.seconds);
    return true;
  }
  return false;
}

// Writes the composite command out as script lines built from the lookups, parses them and inserts
// them behind the current command. The answer is false on every path, so update() steps straight
// onto the first of them. Conditions tested through holds() are judged now, not when the steps
// run.
bool ScriptRunner::expand(const Command& c) {
  const SceneLookups& l = *lookups_;
  // A lookup that is no condition holds nothing (its steps are then left out).
  auto holds = [&](const std::string& condition) {
    std::string why;
    const auto parsed = Condition::parse(condition, why);
    return parsed && parsed->check(context()).held;
  };
  std::vector<std::string> steps;
  const std::string& verb = c.words[0];
  const bool start = verb == "start-mission";
  if (verb == "open-mission" || start) {
    // The consent steps are added only if the question is pending; otherwise the wait for its
    // panel would time out and end the script.
    if (holds(l.consent_pending)) {
      steps.push_back("wait-until " + l.consent_shown + " 5");
      steps.push_back("tap " + l.consent_yes);
    }
    steps.push_back("wait-until " + l.menu_loaded + " 15");
    steps.insert(steps.end(), {"wait 1", "tap " + l.menu_play, "wait 1"});
    // Presses count from the truck the garage opens on: `truck 3` gives two presses, `truck 1`
    // none.
    for (int t = 1; t < c.truck; ++t) steps.insert(steps.end(), {"tap " + l.garage_next, "wait 1"});
    // The mission number is appended as the binding's argument, so mission 3 taps
    // "LevelSelection.ButtonClicked(3)" with the default lookup.
    steps.insert(steps.end(),
                 {"tap " + l.garage_select, "wait 1",
                  "tap " + l.selection_mission + "(" + std::to_string(c.mission) + ")", "wait 1",
                  "tap " + l.selection_start, "wait-until " + l.mission_loaded + " 20"});
  }
  if (verb == "skip-cutscene" || start) {
    // Both cutscene buttons are tried with `tap-if`, so one that is not there is passed over.
    steps.insert(steps.end(),
                 {"wait 1", "tap-if " + l.skip_cutscene, "tap-if " + l.skip_timeline_cutscene,
                  "wait-until " + l.briefing_shown + " 10"});
  }
  if (start) steps.push_back("confirm-briefing");
  // One page at a time: whether another follows shows only once this one is confirmed.
  std::vector<Command> expanded;
  // The steps end in another confirm-briefing, which asks again once this page is confirmed. The
  // chain stops when the panel is gone or at the page limit: pages 0 to 3 are tapped, page 4
  // returns here.
  if (verb == "confirm-briefing") {
    if (c.page >= kBriefingPages || !holds(l.briefing_shown)) return false;
    steps = {"wait 1", "tap " + l.briefing_confirm, "confirm-briefing"};
  }
  for (const std::string& step : steps) {
    Command s;
    // Steps carry the file and line of the written command, so a failure points at the script and
    // names the step in brackets.
    s.file = c.file;
    s.line = c.line;
    s.text = c.text + " (" + step + ")";
    std::string why;
    if (!ScriptTokens::split(step, s.words, why) || !parse_line(s, why)) {
      fail(c, "a step the game's lookups make cannot run: " + step + ": " + why);
      pc_ = commands_.size() - 1;
      return false;
    }
    // The plain text is restored so the brackets do not pile up from page to page. The page count
    // goes up only along the chain; coming from `start-mission` it begins at 0.
    if (step == "confirm-briefing") {
      s.text = c.text;
      s.page = verb == "confirm-briefing" ? c.page + 1 : 0;
    }
    expanded.push_back(std::move(s));
  }
  // The insertion can move the commands in memory, and `c` refers to one of them, so neither this
  // function nor its callers may use `c` after this point.
  commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(pc_) + 1,
                   std::make_move_iterator(expanded.begin()),
                   std::make_move_iterator(expanded.end()));
  return false;
}

// Called once per update() for a command that begin() left running; true means it needs another
// frame.
bool ScriptRunner::advance(const Command& c) {
  const std::string& verb = c.words[0];
  const double now = engine_->unscaled_time();
  if (verb == "tap" || verb == "hold" || verb == "tap-if") {
    if (!release_at_) return false;  // released before the last frame: its effects are in
    // A tap is pressed in one update(), released in the next and finished in the one after, so the
    // following command does not start in the frame of the release.
    if (now + kSlack < until_) return true;
    pointer_->up(*release_at_);
    release_at_.reset();
    return true;
  }
  if (verb == "key") {
    if (now + kSlack < until_) return true;
    engine::InputState::current().set_key(*key_, false);
    key_.reset();
    return false;
  }
  if (verb == "wait") return now + kSlack < until_;
  if (verb == "wait-until") {
    // The condition is checked before the deadline, so one that comes true in the very last frame
    // still counts.
    const auto r = c.condition->check(context());
    if (r.held) return false;
    if (now + kSlack >= until_) {
      fail(c, r.found + " after " + c.words.back() + " s");
      pc_ = commands_.size() - 1;
      return false;
    }
    return true;
  }
  if (verb == "drive-to-destination" || verb == "play-mission") {
    // The time limit was handed to the autopilot at the start, so until_ plays no part here.
    const auto s = autopilot_->update();
    if (s == Autopilot::Status::Running) return true;
    if (s == Autopilot::Status::Failed) {
      fail(c, autopilot_->failure());
      pc_ = commands_.size() - 1;
    }
    return false;
  }
  return false;
}

// Commands that finish at once run back to back in a single call; it returns only when one needs
// more frames, at a restart or at the end. `c` is fetched anew on each pass because expand() may
// have moved the list.
ScriptRunner::Status ScriptRunner::update() {
  while (pc_ < commands_.size()) {
    const Command& c = commands_[pc_];
    if (pending_) {
      if (advance(c)) return Status::Running;
      pending_ = false;
      ++pc_;
      continue;
    }
    if (c.words[0] == "restart") {
      // Moving on before returning makes the script resume behind the `restart`; otherwise it
      // would ask for a restart again and again.
      ++pc_;
      release_keys();
      return Status::Restart;
    }
    if (begin(c)) {
      pending_ = true;
      return Status::Running;
    }
    ++pc_;
  }
  return Status::Done;
}

// Ends the script from outside and blames the command it was at.
void ScriptRunner::interrupt(const std::string& why) {
  if (done()) return;
  release_keys();
  fail(commands_[pc_], why);
  // The full size this time, since no step of update() follows to add one.
  pc_ = commands_.size();
  pending_ = false;
}

}  // namespace game
