#pragma once
// Ref<T>: a weak handle to a GameObject, Transform or Component. It never
// dangles: once the target is destroyed the Ref compares equal to nullptr, and
// using it (-> or *) throws MissingReference. Scene settings are Refs.

#include <cstddef>
#include <string>
#include <typeinfo>

#include "platform/engine/MissingReference.h"
#include "platform/engine/Object.h"

namespace engine {

std::string demangledName(const std::type_info& type);

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr when there is none (any more).
  T* get() const { return static_cast<T*>(Object::resolve(handle_)); }

  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& r, std::nullptr_t) { return r.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  void reset() { handle_ = {}; }

private:
  T& checked() const {
    T* t = get();
    if (!t) throw MissingReference("missing reference to " + demangledName(typeid(T)));
    return *t;
  }

  Handle handle_;
};

}  // namespace engine
