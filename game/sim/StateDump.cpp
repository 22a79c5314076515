/*
 * Gathers the running game's state into one JSON object. capture() reads the current engine, the
 * preference store, the run-state statics and the platform in turn, and the helpers here build the
 * nested parts for preferences, the daily route and the ghosts. The engine must exist before the
 * call, while a missing store, scene, registry or control layout only leaves its part null, empty
 * or absent. The daily route and the content it is drawn from are kept in function statics, so
 * they outlive one capture and are reused by the next.
 */
#include "game/sim/StateDump.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/ControlLayout.h"
#include "game/controls/OnScreenLayout.h"
#include "game/core/BestTimes.h"
#include "game/core/CalendarDay.h"
#include "game/core/DailyProgress.h"
#include "game/core/GameController.h"
#include "game/core/PrefKeys.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/daily/DailyRoute.h"
#include "game/ghost/GhostStore.h"
#include "game/ghost/GhostTruck.h"
#include "game/sim/FieldReader.h"
#include "game/sim/RunStateStatics.h"

namespace game {

namespace {

// The store is asked for text with a one-character marker as the default; getting the marker back
// means the key holds no text, so it is read as an int. An absent key is caught first and becomes
// JSON null, which keeps it distinct from a stored 0 or empty text.
nlohmann::json pref_value(const engine::Prefs& prefs, std::string_view key) {
  if (!prefs.has_key(key)) return nullptr;
  constexpr std::string_view kNotText = "\x01";
  const std::string text = prefs.get_string(key, kNotText);
  if (text != kNotText) return text;
  return prefs.get_int(key);
}

const char* side_name(TownLayout::Side s) {
  switch (s) {
    case TownLayout::Side::North:
      return "north";
    case TownLayout::Side::South:
      return "south";
    case TownLayout::Side::West:
      return "west";
    case TownLayout::Side::East:
      return "east";
  }
  // Reached only by a value outside the four cases above.
  return "";
}

nlohmann::json kerb(const DailyRoute::Kerb& k) {
  // Dividing by 10.0 rather than 10 keeps the tenth: an at_tenths of 125 is written as 12.5, not
  // 12.
  return {{"block", {k.column, k.row}},
          {"side", side_name(k.side)},
          {"at", k.at_tenths / 10.0},
          {"street", k.street}};
}

// The route of the day the game plays or would play (the shipped content's town), what the
// store keeps of that day, and its ghost.
nlohmann::json daily_route() {
  // Loaded on the first call and kept until the program ends, so a later change of the default
  // folder has no effect here.
  static const GameContent content = GameContent::load(GameContent::default_dir());
  // A day of 0 means none is set, and today's date stands in.
  const int day = runstate::DailyRoute::day ? runstate::DailyRoute::day : CalendarDay::today();
  // Drawn once a day: the page's test hooks ask for the state many times a second.
  static std::optional<DailyRoute> drawn;
  // Only one day is held: a change of day replaces the route, and the reference r below is valid
  // only until then.
  if (!drawn || drawn->day != day) drawn = DailyRoute::generate(day, content);
  const DailyRoute& r = *drawn;
  nlohmann::json j;
  j["day"] = CalendarDay::text(day);
  j["start"] = kerb(r.start);
  nlohmann::json stops = nlohmann::json::array();
  for (std::size_t k = 0; k < r.stops.size(); ++k) {
    nlohmann::json s = kerb(r.stops[k]);
    // Bags pair with stops by index, so r.bags needs at least as many entries as r.stops.
    s["bags"] = r.bags[k];
    stops.push_back(s);
  }
  j["stops"] = stops;
  j["length_m"] = r.length_m;
  j["limit_s"] = r.limit_s;
  if (engine::Prefs::current()) {
    j["open"] = DailyProgress::open();
    j["paid"] = DailyProgress::paid(day);
    j["best_s"] = DailyProgress::best(day);
    // Asked as of today, while paid and best are asked for the route's day; the dates differ when
    // the game is set to another day.
    j["streak"] = DailyProgress::streak(CalendarDay::today());
  }
  return j;
}

// The kept ghosts (their run's time, samples and size in the store), the switch, and the ghost
// of this run: whether it has a record and drives now.
nlohmann::json ghosts() {
  nlohmann::json j;
  nlohmann::json kept = nlohmann::json::object();
  if (engine::Prefs* p = engine::Prefs::current()) {
    j["shown"] = GhostStore::shown();
    // The bound is inclusive, so the slot numbered kLevelNum is looked up along with those below
    // it.
    for (int m = 0; m <= DailyProgress::kLevelNum; ++m) {
      const std::string key = GhostStore::key(m);
      if (!p->has_key(key)) continue;
      const std::string text = p->get_string(key);
      const auto r = GhostRecord::decode(text);
      // Text that fails to decode is still listed, as "damaged", so a broken record can be told
      // from an absent one.
      kept[key] = r ? nlohmann::json{{"seconds", r->seconds},
                                     {"poses", r->poses().size()},
                                     {"bytes", text.size()},
                                     {"of", r->subject}}
                    : nlohmann::json("damaged");
    }
  }
  j["kept"] = kept;
  if (auto ghost = engine::Engine::current().find_object_of_type<GhostTruck>()) {
    j["record"] = ghost->has_record();
    // alive() has to come first: the short circuit keeps a model that is gone from being
    // dereferenced.
    j["driving"] = ghost->model.alive() && ghost->model->active_in_hierarchy();
  }
  return j;
}

}  // namespace

std::vector<std::string> StateDump::active_panels() {
  std::vector<std::string> out;
  for (engine::RectTransform* rt :
       engine::Engine::current().find_objects_of_type<engine::RectTransform>()) {
    std::string lower = rt->game_object().name();
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the search uses the lowered copy; "rateUsPanel" matches as "rateuspanel" but is
    // reported under its own spelling.
    if (lower.find("panel") != std::string::npos && engine::UiSystem::canvas_of(rt->game_object()))
      out.push_back(rt->game_object().name());
  }
  return out;
}

nlohmann::json StateDump::capture() {
  engine::Engine& e = engine::Engine::current();
  nlohmann::json j;
  j["scene"] = e.active_scene() ? nlohmann::json(e.active_scene()->name()) : nullptr;
  j["frame"] = e.frame_count();

  nlohmann::json prefs = nlohmann::json::object();
  // Without a store the object stays empty, rather than listing every key as null.
  if (const engine::Prefs* p = engine::Prefs::current())
    for (std::string_view key :
         {PrefKeys::RewardedCoins, PrefKeys::UnlockedMissions, PrefKeys::TruckSelected,
          PrefKeys::Truck1, PrefKeys::Truck2, PrefKeys::SoundValue, PrefKeys::MusicValue,
          PrefKeys::IsRateBtnClick, PrefKeys::LevelLoad, PrefKeys::TermsShown,
          PrefKeys::userConsent})
      prefs[std::string(key)] = pref_value(*p, key);
  // The keys the game adds to those eleven, only once written (ten nulls would bury the rest).
  if (const engine::Prefs* p = engine::Prefs::current()) {
    // Holds owned strings, since the best-time keys are built per mission and must last until the
    // loop below.
    std::vector<std::string> added{std::string(ControlLayout::kPrefKey)};
    for (int m = 0; m < SavedProgress::kMissionCount; ++m) added.push_back(BestTimes::key(m));
    for (std::string_view key : {PrefKeys::DailyPaid, PrefKeys::DailyBestDay, PrefKeys::DailyBest,
                                 PrefKeys::DailyLast, PrefKeys::DailyStreak})
      added.emplace_back(key);
    for (const std::string& key : added)
      if (p->has_key(key)) prefs[key] = pref_value(*p, key);
  }
  j["prefs"] = prefs;
  // Where the on-screen controls are, in canvas units (x, y, width, height from the top-left),
  // while a scene lays them out.
  if (auto layout = e.find_object_of_type<OnScreenLayout>()) {
    nlohmann::json controls = nlohmann::json::object();
    // Names pair with controls by index, so kNames must keep the order of layout->controls and be
    // at least as long.
    for (std::size_t c = 0; c < layout->controls.size(); ++c) {
      const engine::Rect r = engine::RectTransform::rect_of(*layout->controls[c]);
      controls[ControlLayout::kNames[c]] = {r.x, r.y, r.w, r.h};
    }
    j["controls"] = controls;
  }
  j["statics"] = RunStateStatics::dump();
  // With no content folder there is nothing to draw a route from, so "daily" is left out
  // altogether.
  if (!GameContent::default_dir().empty()) j["daily"] = daily_route();
  j["ghost"] = ghosts();

  if (GameController* gc = e.find_object_of_type<GameController>(true).get_if())
    j["registry"] = {{"switchScreen", gc->switchScreen},
                     {"NextLevelCalled", gc->NextLevelCalled},
                     {"settingBtnPressed", gc->settingBtnPressed},
                     {"test", gc->test}};
  else
    j["registry"] = nullptr;

  j["panels"] = active_panels();
  j["texts"] = FieldReader::active_texts();
  nlohmann::json opened = nlohmann::json::array();
  // The cast gives null both for no platform and for one that is not headless; "opened" is then an
  // empty array.
  if (auto* p = dynamic_cast<engine::HeadlessPlatform*>(engine::Platform::current()))
    opened = p->opened();
  j["opened"] = opened;
  return j;
}

}  // namespace game
