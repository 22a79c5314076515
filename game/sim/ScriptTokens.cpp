/*
 * Cuts a line into words in one pass from left to right; a quote or '#' is special only at the
 * start of a word, so a#b stays one word.
 */
#include "game/sim/ScriptTokens.h"

namespace game {

bool ScriptTokens::split(std::string_view line, std::vector<std::string>& words,
                         std::string& error) {
  words.clear();
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character stays in the word as an ordinary character.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += c;
      }
      if (!closed) {
        error = "a quoted value is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !blank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

}  // namespace game
