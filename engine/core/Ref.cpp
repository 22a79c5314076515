/*
 * Registers a named reference with its owner and raises the error for using an absent one.
 */
#include "engine/core/Ref.h"

namespace engine {

RefBase::RefBase(FieldOwner* owner, const char* field, bool optional)
    : owner_(owner), field_(field) {
  // The owner keeps this address, so the reference must not move while it is listed.
  if (owner_) owner_->register_field({field, this, nullptr, optional});
}

void RefBase::throw_missing() const {
  // is_set() separates a destroyed target from one never set.
  throw MissingReference(owner_ ? owner_->owner_class_name() : std::string(), field_ ? field_ : "",
                         is_set());
}

}  // namespace engine
