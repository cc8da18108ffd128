#pragma once
// Ref<T>: a reference to a GameObject or a Component that reads as null once
// its target is destroyed. Use it for every field that names another object
// or component (scene fields, statics, members set at run time); see
// docs/references.md.
//
//   Ref<GameObject> timerText;          // a scene field: "Canvas/timer"
//   if (GameObject* t = timerText) ...  // null when unset or destroyed
//   Ref<Camera> cam = o.get_component<Camera>();
//
// It converts to T* (null when gone), so `ref->x`, `if (ref)`, `ref == p`
// read like a pointer; `->` on a null ref is a null dereference, so test
// first wherever the target may be gone. A target reads as destroyed from
// the moment the engine starts tearing it down (before its on_disable and
// on_destroy run), and stays so; setting a ref to a destroyed target gives null.
#include <memory>
#include <type_traits>

namespace er {

// What a Ref watches: alive until the engine marks its holder destroyed.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  // Empty (expired) once ended.
  std::weak_ptr<const bool> watch() const {
    if (!token_ && !ended_) token_ = std::make_shared<const bool>(true);
    return token_;
  }

 protected:
  void end_life() {
    ended_ = true;
    token_.reset();
  }

 private:
  mutable std::shared_ptr<const bool> token_;  // made on the first watch
  bool ended_ = false;
};

// T: GameObject or a Component type (complete where a Ref is set).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& o) {
    reset(o.get());
  }
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    ptr_ = nullptr;
    life_.reset();
    return *this;
  }

  // The target, or null when unset or destroyed.
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  void reset(T* p = nullptr) {
    life_ = p ? static_cast<const Lifetime*>(p)->watch() : std::weak_ptr<const bool>{};
    ptr_ = life_.expired() ? nullptr : p;
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace er
