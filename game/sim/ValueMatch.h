#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// How a condition compares what it found, written after the condition's subject:
//   VALUE              equal (a bare value; some conditions read it as `contains` instead)
//   = VALUE            equal
//   contains TEXT      the text holds TEXT
//   starts-with TEXT   the text begins with TEXT
//   < N, <= N, > N, >= N
//   ~ N TOLERANCE      within TOLERANCE of N
// Numbers compare as numbers; a text compared with a number is read as one: its first number
// ("Coins : 500" is 500, "85.50%" is 85.5), a clock "MM:SS" as seconds ("01:59" is 119).
class ValueMatch {
 public:
  enum class Op { Equal, Contains, StartsWith, Less, LessEqual, Greater, GreaterEqual, Near };

  // Reads a match from words[at...]; `at` moves past it. A bare value means `bare`. nullopt with
  // `error` set when the words do not form one.
  static std::optional<ValueMatch> parse(const std::vector<std::string>& words, std::size_t& at,
                                         Op bare, std::string& error);
  static ValueMatch equal(std::string value);

  // A text found (a Text's string, a clip's name, a preference).
  bool matches_text(const std::string& text) const;
  // A number found; `single` when it is a float, so "0.1" equals the stored 0.1f.
  bool matches_number(double value, bool single = false) const;
  bool numeric() const { return op_ >= Op::Less; }
  Op op() const { return op_; }
  const std::string& value() const { return value_; }

  // The number a text stands for, as above; nullopt when it holds none.
  static std::optional<double> number_in(const std::string& text);

 private:
  Op op_ = Op::Equal;
  void read_equal_number();

  std::string value_;
  double number_ = 0.0;
  bool is_number_ = false;  // for Equal: value_ reads as a number (number_), once at parse
  double tolerance_ = 0.0;
};

}  // namespace game
