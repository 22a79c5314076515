#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Splits one script line into words. Words are separated by blanks; a word in double quotes
// may hold blanks or be empty ("" , "Coins : 0"), with \" and \\ for a quote and a backslash;
// '#' outside quotes starts a comment that runs to the end of the line.
class ScriptTokens {
 public:
  // False with `error` set on an unterminated quote.
  static bool split(std::string_view line, std::vector<std::string>& words, std::string& error);
};

}  // namespace game
