#pragma once

#include <cstdint>
#include <string>

namespace game {

// The coin balance ("RewardedCoins"). Every change is one read, one addition or subtraction and
// one write, so a change is seen by every later read at once. The balance is a 32-bit signed
// integer: results saturate at its bounds instead of overflowing.
class Coins {
 public:
  static constexpr std::int32_t kRewardedVideoReward = 500;
  static constexpr std::int32_t kTruck1Price = 3000;
  static constexpr std::int32_t kTruck2Price = 5000;

  static std::int32_t balance();
  // Adds `amount` (a payout or a reward) and returns the new balance.
  static std::int32_t add(std::int32_t amount);
  // Takes `price` off only when the balance is at least `price`; otherwise nothing is written.
  // Returns whether the purchase happened.
  static bool try_spend(std::int32_t price);

  // "Coins : " followed by the stored balance.
  static std::string text();

  static constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
  }
};

}  // namespace game
