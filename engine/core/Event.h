#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

// A process-wide notification with handlers identified by (object, member function).
// - add appends; remove takes the last matching entry off the list.
// - raise calls the handlers in order, synchronously; with none it does nothing.
// - A handler removed while a raise is under way is not called by that raise; one added during
//   a raise is called from the next raise on.
// - An error in one handler ends that handler; the next one still runs.
// - A handler whose object (an engine Object) has been destroyed is skipped and dropped.
template <class... Args>
class Event {
 public:
  using Id = std::uint64_t;

  template <class C>
  void add(C* obj, void (C::*fn)(Args...)) {
    auto e = make_entry(obj, fn);
    e->call = [obj, fn](Args... a) { (obj->*fn)(a...); };
    entries_.push_back(std::move(e));
  }

  template <class C>
  void remove(C* obj, void (C::*fn)(Args...)) {
    auto probe = make_entry(obj, fn);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->same(*probe)) {
        (*it)->removed = true;
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  // A handler that is not a member function; `owner` (may be null) names it in error lines and
  // ends it when destroyed. Returns an id for remove_id.
  Id add_fn(const Object* owner, std::function<void(Args...)> fn) {
    auto e = std::make_shared<Entry>();
    e->context = owner;
    e->token = owner ? owner->life_token() : nullptr;
    e->id = ++next_id_;
    e->call = std::move(fn);
    entries_.push_back(e);
    return e->id;
  }
  void remove_id(Id id) {
    std::erase_if(entries_, [&](auto& e) {
      if (e->id != id) return false;
      e->removed = true;
      return true;
    });
  }

  void raise(Args... args) {
    ++raises_;
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (e->token && !e->token->alive) {
        remove_entry(e);
        continue;
      }
      run_guarded(e->context, "event handler", [&] { e->call(args...); });
    }
  }

  std::size_t handler_count() const { return entries_.size(); }
  bool has_handlers() const { return !entries_.empty(); }
  // Raises so far, with or without handlers; since the last clear().
  std::uint64_t raise_count() const { return raises_; }
  void clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
    raises_ = 0;
  }

 private:
  struct Entry {
    const void* obj = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> fn_bytes{};
    Id id = 0;
    const Object* context = nullptr;
    std::shared_ptr<LifeToken> token;
    std::function<void(Args...)> call;
    bool removed = false;

    bool same(const Entry& o) const {
      return id == 0 && o.id == 0 && obj == o.obj && type == o.type && fn_bytes == o.fn_bytes;
    }
  };

  template <class C>
  static std::shared_ptr<Entry> make_entry(C* obj, void (C::*fn)(Args...)) {
    static_assert(sizeof(fn) <= 16, "member function pointer larger than expected");
    auto e = std::make_shared<Entry>();
    e->obj = obj;
    e->type = typeid(C);
    std::memcpy(e->fn_bytes.data(), &fn, sizeof(fn));
    if constexpr (std::is_base_of_v<Object, C>) {
      e->context = obj;
      e->token = obj->life_token();
    }
    return e;
  }

  void remove_entry(const std::shared_ptr<Entry>& e) {
    e->removed = true;
    std::erase(entries_, e);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Id next_id_ = 0;
  std::uint64_t raises_ = 0;
};

}  // namespace engine
