/*
 * Keeps the coin count solely in the preference store; spending reuses the payout arithmetic with
 * a negated price.
 */
#include "game/core/Coins.h"

#include "game/core/GameTexts.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

std::int32_t Coins::balance() {
  return SavedProgress::store().get_int(PrefKeys::RewardedCoins);
}

std::int32_t Coins::add(std::int32_t amount) {
  const std::int32_t next = saturating_add(balance(), amount);
  SavedProgress::store().set_int(PrefKeys::RewardedCoins, next);
  return next;
}

bool Coins::try_spend(std::int32_t price) {
  const std::int32_t have = balance();
  // Equality passes: 3000 coins cover a price of 3000 and leave 0, while 2999 returns before the
  // write.
  if (have < price) return false;
  SavedProgress::store().set_int(PrefKeys::RewardedCoins, saturating_add(have, -price));
  return true;
}

std::string Coins::text() {
  return GameTexts::coins(balance());
}

}  // namespace game
