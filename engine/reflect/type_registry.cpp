/*
 * Builds the class catalogue in two phases and answers lookups on it. Add stores entries and
 * indexes them by full name and by C++ type; Seal then works out the visible members of each entry
 * from its declared ones and its base's finished lists, after which Add throws. FindMethod and
 * FindField search those visible lists, so their answers depend on Seal having run. entries_ owns
 * the records, while the two indexes and order_ hold plain pointers into them.
 */
#include "engine/reflect/type_registry.h"

#include <algorithm>  // std::any_of over method lists
#include <cstdlib>    // free for the demangled name

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>  // readable C++ names of unregistered classes
#endif

#include "engine/core/errors.h"  // registry failures

namespace engine {

Value MethodEntry::invoke(Object* target, const std::vector<Value>& args) const {
  if (static_cast<int>(args.size()) != parameterCount) {
    throw ParameterCountError(name + " takes " + std::to_string(parameterCount) + " argument(s), " +
                              std::to_string(args.size()) + " given");
  }
  if (!isStatic) {
    if (target == nullptr) throw TargetError(name + ": no target for an instance method");
    if (accepts && !accepts(target)) throw TargetError(name + ": the target is not of the method's class");
  }
  // Only the call itself is wrapped, so a wrong count or target reaches the caller as its own
  // error type and InvocationError means the method body or its argument handling threw.
  try {
    return call(isStatic ? nullptr : target, args);
  } catch (...) {
    throw InvocationError(std::current_exception());
  }
}

bool ClassEntry::IsSubclassOf(const ClassEntry& b) const {
  for (const ClassEntry* c = base; c; c = c->base)
    if (c == &b) return true;
  return false;
}

bool ClassEntry::HasAncestorNamed(const std::string& simpleName) const {
  for (const ClassEntry* c = base; c; c = c->base)
    if (c->name == simpleName) return true;
  return false;
}

// Own methods stand before inherited ones, so a derived class wins a tie. If it declares Hit(int)
// over a base with Hit() and Hit(int), a search without a count gives the derived Hit(int), and a
// count of 0 gives the base's Hit().
const MethodEntry* ClassEntry::FindMethod(const std::string& methodName, int parameterCount) const {
  for (const MethodEntry* m : methods)
    if (m->name == methodName && (parameterCount < 0 || m->parameterCount == parameterCount)) return m;
  return nullptr;
}

const FieldEntry* ClassEntry::FindField(const std::string& fieldName) const {
  for (const FieldEntry* f : fields)
    if (f->name == fieldName) return f;
  return nullptr;
}

TypeRegistry& TypeRegistry::Main() {
  static TypeRegistry registry;
  return registry;
}

ClassEntry& TypeRegistry::Add(std::type_index type, const std::string& name, const std::string& nameSpace) {
  if (sealed_) throw InvalidOperationError("type registry is sealed; cannot add " + name);
  std::string fullName = nameSpace.empty() ? name : nameSpace + "." + name;
  // Both duplicate checks come before the first write, so a refused class leaves the catalogue as
  // it was.
  if (byName_.count(fullName)) throw DuplicateKeyError("class already registered: " + fullName);
  if (byType_.count(type)) throw DuplicateKeyError("C++ type already registered as " + byType_[type]->fullName);
  auto entry = std::make_unique<ClassEntry>();
  entry->name = name;
  entry->nameSpace = nameSpace;
  entry->fullName = fullName;
  entry->type = type;
  // The reference outlives the move below: only the unique_ptr changes hands, and the entry keeps
  // its address even when entries_ grows.
  ClassEntry& ref = *entry;
  byName_[fullName] = &ref;
  byType_[type] = &ref;
  order_.push_back(&ref);
  entries_.push_back(std::move(entry));
  return ref;
}

void TypeRegistry::Seal() {
  if (sealed_) return;
  // Bases are registered before derived classes (the builder enforces it), so one pass in
  // registration order sees every base already computed.
  for (auto& e : entries_) {
    e->methods.clear();
    e->fields.clear();
    for (auto& m : e->declaredMethods)
      if (m->access == Access::Public) e->methods.push_back(m.get());
    if (e->base) {
      for (const MethodEntry* inherited : e->base->methods) {
        if (inherited->isStatic) continue;
        // Compared with all declared methods, not just public ones, so a non-public override also
        // hides the base's method. Hit(float) does not hide Hit(int).
        bool overridden = std::any_of(e->declaredMethods.begin(), e->declaredMethods.end(), [&](auto& own) {
          return !own->isStatic && own->name == inherited->name && own->parameterTypes == inherited->parameterTypes;
        });
        if (!overridden) e->methods.push_back(inherited);
      }
    }
    for (auto& f : e->declaredFields) e->fields.push_back(f.get());
    // Fields have no override check: a base field of the same name stays listed after the class's
    // own, and FindField returns the own one.
    if (e->base)
      for (const FieldEntry* inherited : e->base->fields)
        if (inherited->access != Access::Private) e->fields.push_back(inherited);
  }
  sealed_ = true;
}

const ClassEntry* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const ClassEntry* TypeRegistry::FindByFullName(const std::string& fullName) const {
  auto it = byName_.find(fullName);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassEntry& TypeRegistry::Require(std::type_index type) const {
  if (const ClassEntry* e = Find(type)) return *e;
  throw KeyNotFoundError("class not registered: " + NameForLog(type));
}

std::string TypeRegistry::NameForLog(std::type_index type) const {
  if (const ClassEntry* e = Find(type)) return e->fullName;
#ifdef __EMSCRIPTEN__
  // The page keeps the compiler's name: the demangler would add 20 KiB to what a player loads.
  return type.name();
#else
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangler allocates its result with malloc, so it is freed here once copied into name;
  // after a failure the pointer is null and free does nothing.
  std::free(readable);
  return name;
#endif
}

std::shared_ptr<Object> TypeRegistry::Create(const ClassEntry& entry) const {
  return entry.factory ? entry.factory() : nullptr;
}

// Null can mean either an unknown name or a class without a factory.
std::shared_ptr<Object> TypeRegistry::CreateByFullName(const std::string& fullName) const {
  const ClassEntry* e = FindByFullName(fullName);
  return e ? Create(*e) : nullptr;
}

}  // namespace engine
