/*
 * Keeps one record per key in the preference store. load() decides what counts as a record: the
 * text must decode, be of the subject asked for, and hold at least two poses and one second.
 * offer() measures a new run against what load() lets through, and the merge rule applies the same
 * tests, except for the subject, to two copies of a key.
 */
#include "game/ghost/GhostStore.h"

#include "engine/prefs/Prefs.h"
#include "game/core/DailyProgress.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

std::string GhostStore::key(int levelNum) {
  if (levelNum == DailyProgress::kLevelNum) return std::string(PrefKeys::GhostPrefix) + "Daily";
  // The empty key makes load() and offer() give up before they touch the store.
  if (levelNum < 0 || levelNum >= SavedProgress::kMissionCount) return {};
  return std::string(PrefKeys::GhostPrefix) + std::to_string(levelNum + 1);
}

std::uint32_t GhostStore::subject(int levelNum, int day) {
  return levelNum == DailyProgress::kLevelNum ? static_cast<std::uint32_t>(day)
                                              : static_cast<std::uint32_t>(levelNum + 1);
}

std::optional<GhostRecord> GhostStore::load(int levelNum, int day) {
  const std::string k = key(levelNum);
  if (k.empty()) return std::nullopt;
  auto r = GhostRecord::decode(SavedProgress::store().get_string(k));
  if (!r || r->subject != subject(levelNum, day) || r->poses().size() < 2 || r->seconds < 1)
    return std::nullopt;
  return r;
}

bool GhostStore::offer(int levelNum, int day, const GhostRecord& run) {
  const std::string k = key(levelNum);
  if (k.empty() || run.seconds < 1 || run.poses().size() < 2) return false;
  // A record of another day's route loads as nothing, so the first finished run of this day
  // replaces it even when slower.
  const auto kept = load(levelNum, day);
  if (kept && kept->seconds <= run.seconds) return false;
  GhostRecord r = run;
  // The recorder leaves subject at 0; load() would refuse the record without this.
  r.subject = subject(levelNum, day);
  const std::string text = r.encode();
  // Longer than a record may be: not kept, and nothing older is lost for it.
  if (text.size() > GhostRecord::kMaxText) return false;
  SavedProgress::store().set_string(k, text);
  return true;
}

void GhostStore::install_merge_rules(engine::Prefs& prefs) {
  const auto rule = [](const engine::PrefValue*, const engine::PrefValue& mine,
                       const engine::PrefValue& theirs) {
    const auto* m = std::get_if<std::string>(&mine);
    const auto* t = std::get_if<std::string>(&theirs);
    const auto usable = [](const std::string* text) -> std::optional<GhostRecord> {
      if (!text) return std::nullopt;
      auto r = GhostRecord::decode(*text);
      if (!r || r->poses().size() < 2 || r->seconds < 1) return std::nullopt;
      return r;
    };
    const auto rm = usable(m);
    const auto rt = usable(t);
    // With neither side usable, mine stays, whatever it holds.
    if (!rm) return rt ? theirs : mine;
    if (!rt) return mine;
    // A daily record of a later day replaces an earlier day's, faster or not (its subject is the
    // day as yyyymmdd); a mission's is the same subject on both sides.
    if (rm->subject != rt->subject) return rm->subject > rt->subject ? mine : theirs;
    // A tie goes to theirs: with 72 s on both sides their text is kept.
    return rm->seconds < rt->seconds ? mine : theirs;
  };
  for (int levelNum = 0; levelNum < SavedProgress::kMissionCount; ++levelNum)
    prefs.set_merge_rule(key(levelNum), rule);
  prefs.set_merge_rule(key(DailyProgress::kLevelNum), rule);
}

bool GhostStore::shown() {
  engine::Prefs& p = SavedProgress::store();
  // A switch that was never written counts as on.
  return !p.has_key(PrefKeys::GhostSwitch) || p.get_int(PrefKeys::GhostSwitch) != 0;
}

void GhostStore::set_shown(bool on) {
  SavedProgress::store().set_int(PrefKeys::GhostSwitch, on ? 1 : 0);
}

}  // namespace game
