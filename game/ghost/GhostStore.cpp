#include "game/ghost/GhostStore.h"

#include "game/core/DailyProgress.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

std::string GhostStore::key(int levelNum) {
  if (levelNum == DailyProgress::kLevelNum) return std::string(PrefKeys::GhostPrefix) + "Daily";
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
  const auto kept = load(levelNum, day);
  if (kept && kept->seconds <= run.seconds) return false;
  GhostRecord r = run;
  r.subject = subject(levelNum, day);
  const std::string text = r.encode();
  // Longer than a record may be: not kept, and nothing older is lost for it.
  if (text.size() > GhostRecord::kMaxText) return false;
  SavedProgress::store().set_string(k, text);
  return true;
}

bool GhostStore::shown() {
  engine::Prefs& p = SavedProgress::store();
  return !p.has_key(PrefKeys::GhostSwitch) || p.get_int(PrefKeys::GhostSwitch) != 0;
}

void GhostStore::set_shown(bool on) {
  SavedProgress::store().set_int(PrefKeys::GhostSwitch, on ? 1 : 0);
}

}  // namespace game
