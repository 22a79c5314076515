#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

namespace engine {

class RefBase;

// Something whose editor-set reference fields can be listed by name (a behaviour), so a scene
// can be checked for unset references and a missing one can be reported with class and field.
class FieldOwner {
 public:
  struct FieldInfo {
    const char* name;
    const RefBase* ref;                 // a single reference, or
    const std::vector<RefBase*>* list;  // nullptr unless the field is a list
    bool optional;
  };
  virtual ~FieldOwner() = default;
  virtual std::string owner_class_name() const = 0;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  void register_field(FieldInfo info) { fields_.push_back(info); }

 private:
  std::vector<FieldInfo> fields_;
};

// Non-owning handle to an Object that knows whether the target still exists.
// - is_set(): a reference was stored (the plain test; stays true after the target dies).
// - alive() / operator bool: the target exists (the liveness test).
// - get() / -> / *: the target, or MissingReference when it is absent.
class RefBase {
 public:
  RefBase() = default;
  // A named field of `owner`; copies of it carry the target only.
  RefBase(FieldOwner* owner, const char* field, bool optional = false);
  RefBase(const RefBase& other) : obj_(other.obj_), token_(other.token_) {}
  RefBase& operator=(const RefBase& other) {
    obj_ = other.obj_;
    token_ = other.token_;
    return *this;
  }

  bool is_set() const { return token_ != nullptr; }
  bool alive() const { return token_ && token_->alive; }
  explicit operator bool() const { return alive(); }
  void reset() {
    obj_ = nullptr;
    token_.reset();
  }
  const char* field_name() const { return field_; }
  Object* object_if_alive() const { return alive() ? obj_ : nullptr; }
  bool same_target(const RefBase& other) const {
    return alive() && other.alive() && obj_ == other.obj_;
  }

 protected:
  void assign(Object* obj) {
    obj_ = obj;
    token_ = obj ? obj->life_token() : nullptr;
  }
  [[noreturn]] void throw_missing() const;
  Object* obj_ = nullptr;

 private:
  std::shared_ptr<LifeToken> token_;
  FieldOwner* owner_ = nullptr;
  const char* field_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(FieldOwner* owner, const char* field, bool optional = false)
      : RefBase(owner, field, optional) {}
  Ref(T* target) { assign_target(target); }
  Ref(T& target) { assign_target(&target); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {
    if (other.is_set()) typed_ = other.raw();
  }
  Ref(const Ref& other) = default;
  Ref& operator=(const Ref& other) {
    RefBase::operator=(other);
    typed_ = other.typed_;
    return *this;
  }
  Ref& operator=(T* target) {
    assign_target(target);
    return *this;
  }
  Ref& operator=(T& target) {
    assign_target(&target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset();
    typed_ = nullptr;
    return *this;
  }

  T* get() const {
    if (!alive()) throw_missing();
    return typed_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The target when it exists, else nullptr; for code that tests before use.
  T* get_if() const { return alive() ? typed_ : nullptr; }
  // The stored pointer even if the target died; only for identity comparisons.
  T* raw() const { return typed_; }

  bool operator==(const Ref& o) const { return typed_ == o.typed_ && alive() == o.alive(); }

 private:
  void assign_target(T* target) {
    typed_ = target;
    assign(target ? static_cast<Object*>(target) : nullptr);
  }
  T* typed_ = nullptr;
};

// An editor-set array of references (destinations, bins, cameras ...).
template <class T>
class RefList {
 public:
  RefList() = default;
  RefList(FieldOwner* owner, const char* field, bool optional = false) {
    owner->register_field({field, nullptr, &bases_, optional});
    field_ = field;
    owner_ = owner;
  }
  RefList(const RefList&) = delete;
  RefList& operator=(const RefList&) = delete;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Index outside the list: std::out_of_range, which ends the handler like a missing reference.
  Ref<T>& at(std::size_t i) { return items_.at(i); }
  const Ref<T>& at(std::size_t i) const { return items_.at(i); }
  Ref<T>& operator[](std::size_t i) { return at(i); }
  const Ref<T>& operator[](std::size_t i) const { return at(i); }
  void push_back(Ref<T> r) {
    items_.push_back(std::move(r));
    rebuild();
  }
  void assign(std::vector<Ref<T>> items) {
    items_ = std::move(items);
    rebuild();
  }
  void clear() {
    items_.clear();
    bases_.clear();
  }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void rebuild() {
    bases_.clear();
    for (auto& r : items_) bases_.push_back(&r);
  }
  std::vector<Ref<T>> items_;
  std::vector<RefBase*> bases_;
  const char* field_ = nullptr;
  FieldOwner* owner_ = nullptr;
};

}  // namespace engine
