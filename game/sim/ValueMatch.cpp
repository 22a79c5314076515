/*
 * Turns the words of a condition into an operator with its operand, then tests found values
 * against it. parse() converts a numeric operand once, up front. matches_text() settles the three
 * text operators itself and passes the rest to matches_number(), with the number that number_in()
 * picks out of the text.
 */
#include "game/sim/ValueMatch.h"

#include <cctype>
#include <cmath>

#include "game/sim/NumberText.h"

namespace game {

namespace {

struct Word {
  const char* word;
  ValueMatch::Op op;
};
// Words are compared whole, so "<=" is not mistaken for "<" and the rows may stand in any order.
constexpr Word kOps[] = {
    {"=", ValueMatch::Op::Equal},
    {"contains", ValueMatch::Op::Contains},
    {"starts-with", ValueMatch::Op::StartsWith},
    {"<", ValueMatch::Op::Less},
    {"<=", ValueMatch::Op::LessEqual},
    {">", ValueMatch::Op::Greater},
    {">=", ValueMatch::Op::GreaterEqual},
    {"~", ValueMatch::Op::Near},
};

}  // namespace

ValueMatch ValueMatch::equal(std::string value) {
  ValueMatch m;
  m.value_ = std::move(value);
  m.read_equal_number();
  return m;
}

// Failing to read a number is no error here: "= Garage" stays a text match, and matches_number()
// then answers false.
void ValueMatch::read_equal_number() {
  if (op_ == Op::Equal) is_number_ = parse_seconds(value_, number_);
}

std::optional<ValueMatch> ValueMatch::parse(const std::vector<std::string>& words, std::size_t& at,
                                            Op bare, std::string& error) {
  if (at >= words.size()) {
    error = "expected a value, or =, contains, starts-with, <, <=, >, >= or ~ and a value";
    return std::nullopt;
  }
  ValueMatch m;
  const Word* op = nullptr;
  for (const Word& w : kOps)
    if (words[at] == w.word) op = &w;
  if (!op) {
    m.op_ = bare;
    m.value_ = words[at++];
    m.read_equal_number();
    return m;
  }
  m.op_ = op->op;
  const std::size_t need = m.op_ == Op::Near ? 2 : 1;
  if (words.size() < at + 1 + need) {
    error = "'" + words[at] + "' needs " +
            (m.op_ == Op::Near ? "a number and a tolerance"
             : m.numeric()     ? "a number"
                               : "a value");
    return std::nullopt;
  }
  m.value_ = words[at + 1];
  if (m.numeric() && !parse_seconds(m.value_, m.number_)) {
    error = "'" + words[at] + "' compares numbers, and '" + m.value_ + "' is not one";
    return std::nullopt;
  }
  if (m.op_ == Op::Near && (!parse_seconds(words[at + 2], m.tolerance_) || m.tolerance_ < 0)) {
    error = "'~' takes a tolerance of 0 or more, not '" + words[at + 2] + "'";
    return std::nullopt;
  }
  m.read_equal_number();
  // `at` moves only on success, so after an error it still points at the operator. "~ 10 2" moves
  // it by 1 + 2 = 3.
  at += 1 + need;
  return m;
}

std::optional<double> ValueMatch::number_in(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::nullopt;
  // The point is stepped over before the sign, so "-.5" starts at the 5, backs up to the minus and
  // gives -0.5.
  if (i > 0 && text[i - 1] == '.') --i;
  if (i > 0 && text[i - 1] == '-') --i;
  std::size_t used = 0;
  double v = std::stod(text.substr(i), &used);
  // A clock: minutes, a colon, two digits of seconds.
  const std::size_t colon = i + used;
  // For "01:59" stod uses 2 characters, so the colon is at index 2; 2 + 3 fits in 5, and 1 * 60 +
  // 59 gives 119. "1:5" has one digit after the colon and stays 1.
  if (colon + 3 <= text.size() && text[colon] == ':' &&
      std::isdigit(static_cast<unsigned char>(text[colon + 1])) &&
      std::isdigit(static_cast<unsigned char>(text[colon + 2])))
    v = v * 60.0 + std::stod(text.substr(colon + 1, 2));
  return v;
}

bool ValueMatch::matches_text(const std::string& text) const {
  switch (op_) {
    case Op::Equal:
      return text == value_;
    case Op::Contains:
      return text.find(value_) != std::string::npos;
    case Op::StartsWith:
      // Limiting rfind to position 0 tests just the beginning, without searching the whole text.
      return text.rfind(value_, 0) == 0;
    default: {
      // A text without a digit fails here, whichever numeric operator is set.
      const auto n = number_in(text);
      return n && matches_number(*n);
    }
  }
}

bool ValueMatch::matches_number(double value, bool single) const {
  switch (op_) {
    case Op::Equal:
      if (!is_number_) return false;
      // 0.1f widened to double is about 0.1000000015, which differs from 0.1; narrowing both sides
      // makes them equal.
      if (single) return static_cast<float>(number_) == static_cast<float>(value);
      return number_ == value;
    case Op::Less:
      return value < number_;
    case Op::LessEqual:
      return value <= number_;
    case Op::Greater:
      return value > number_;
    case Op::GreaterEqual:
      return value >= number_;
    case Op::Near:
      // Both ends count: "~ 10 2" accepts 8 and 12.
      return std::abs(value - number_) <= tolerance_;
    default:
      return false;  // text operations on a number: the caller compares its text form
  }
}

}  // namespace game
