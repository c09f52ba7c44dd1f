// Object: the base of every engine and game object that the type registry, the scene or a
// boxed value can refer to; Ref<T>: a liveness handle to one.
//
// Does: objects live in std::shared_ptr (make them with std::make_shared); a scene object can
// be destroyed while others still hold it, and from then on every Ref to it answers null,
// the way a destroyed node or behaviour "counts as absent".
// Does not: own anything, count references itself or free memory on destroy. Memory goes when
// the last shared_ptr goes; "destroyed" is a flag the scene sets.
#pragma once

#include <memory>  // shared_ptr, weak_ptr, enable_shared_from_this

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // True once the scene has destroyed this object.
  bool IsDestroyed() const { return destroyed_; }

protected:
  void MarkDestroyed() { destroyed_ = true; }

private:
  bool destroyed_ = false;
};

// A weak handle that also answers null once the object has been destroyed.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  // From a raw pointer of an object that lives in a shared_ptr (null otherwise).
  Ref(T* p) {
    if (p) ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(p)->weak_from_this().lock());
  }

  T* Get() const {
    T* p = Raw();
    return (p && !static_cast<const Object*>(p)->IsDestroyed()) ? p : nullptr;
  }
  std::shared_ptr<T> Lock() const {
    auto s = ptr_.lock();
    return (s && !static_cast<const Object*>(s.get())->IsDestroyed()) ? s : nullptr;
  }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // Same object, alive or not.
  bool Is(const T* p) const { return Raw() == p && p != nullptr; }

private:
  T* Raw() const {
    auto s = ptr_.lock();
    return s.get();
  }
  std::weak_ptr<T> ptr_;
};

// True when p is null or destroyed: the engine's "is this gone" test for raw pointers.
inline bool IsGone(const Object* p) { return p == nullptr || p->IsDestroyed(); }

}  // namespace engine
