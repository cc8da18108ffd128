#pragma once
// Component types by the name scenes use for them. Each library registers its
// types through one function of its own (see register_* functions), so that
// nothing depends on static initialisation order or on the linker keeping an
// unreferenced object file.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace er {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Registers T under `name` (its class name by default). A second
  // registration of the same name replaces the first.
  template <class T>
  void add(std::string name = {}) {
    if (name.empty()) name = T::class_desc().name;
    add(std::move(name), T::class_desc(), [] { return std::unique_ptr<Component>(new T()); });
  }
  // A per-level copy: one class, its own name and its own construction.
  void add(std::string name, const ClassDesc& cls, Factory factory);

  bool has(std::string_view name) const;
  // A fresh component of that name, or nullptr when none is registered.
  std::unique_ptr<Component> create(std::string_view name) const;
  const ClassDesc* class_of(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    const ClassDesc* cls;
    Factory factory;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

ComponentRegistry& component_registry();

}  // namespace er
