/*
 * Maps a scene's component name to a class description and a factory, and builds components from
 * that entry. The shared registry is created on first call, so registration can start at any
 * point.
 */
#include "platform/core/registry.h"

namespace er {

void ComponentRegistry::add(std::string name, const ClassDesc& cls, Factory factory) {
  // Only the address of cls is kept, so it must outlive the entry.
  entries_[std::move(name)] = Entry{&cls, std::move(factory)};
}

bool ComponentRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  auto c = it->second.factory();
  // Stamps the registered name, which may differ from the class's own.
  if (c) c->type_name_ = it->first;
  return c;
}

const ClassDesc* ComponentRegistry::class_of(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.cls;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, e] : entries_) out.push_back(n);
  return out;
}

ComponentRegistry& component_registry() {
  static ComponentRegistry r;
  return r;
}

}  // namespace er
