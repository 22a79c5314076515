#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One checkable fact about the running game, written as in a script's `expect`:
//   text Class.field "TEXT"       the Text that field names reads TEXT (and is shown)
//   active Class.field true|false the object that field names is shown (active in the hierarchy)
//   playing Class.field true|false the AudioSource that field names (or the one on the object it
//                                 names) is playing
//   pref KEY VALUE                the stored preference (an absent key reads as 0 and "")
//   static Class.member VALUE     a run-state static (see RunStateStatics)
//   scene NAME                    the active scene
//   opened "TEXT"                 some address opened so far contains TEXT
//   opened-count N                that many addresses were opened so far
class Condition {
 public:
  struct Result {
    bool held = false;
    std::string found;  // what was there, for a report when it did not hold
  };

  // Reads a condition from words[at...]; `at` moves past it. nullopt with `error` set when the
  // words do not form one.
  static std::optional<Condition> parse(const std::vector<std::string>& words, std::size_t& at,
                                        std::string& error);
  static std::optional<Condition> parse(const std::string& text, std::string& error);

  Result check() const;
  const std::string& kind() const { return kind_; }

 private:
  std::string kind_;
  std::string subject_;
  std::string value_;
};

}  // namespace game
