// ReflectionExpand: queries over a registered class's visible methods and fields, generic over
// an attribute kind T (a class derived from engine::Attribute).
//
// "Ordered maps" are vectors of pairs in the walk order: method order for methods, field order
// for fields. A query on a class without matching members answers an empty list, never none.
#pragma once

#include <memory>   // attribute records
#include <utility>  // pairs
#include <vector>   // ordered results

#include "engine/core/errors.h"                 // AmbiguousMatchError
#include "engine/reflect/type_registry.h"       // entries
#include "game/framework/expand/list_group.h"   // GetMethodList result

namespace Expand {

template <class T>
using AttributePtr = std::shared_ptr<const T>;

class ReflectionExpand {
public:
  // Every T attribute of one member, in declaration order.
  template <class T>
  static std::vector<AttributePtr<T>> AttributesOf(const engine::AttributeList& list) {
    std::vector<AttributePtr<T>> out;
    for (const auto& a : list)
      if (auto t = std::dynamic_pointer_cast<const T>(a)) out.push_back(t);
    return out;
  }

  // Method -> all its T attributes, for the methods carrying at least one.
  template <class T>
  static std::vector<std::pair<const engine::MethodEntry*, std::vector<AttributePtr<T>>>> GetAttributesDic(
      const engine::ClassEntry& type) {
    std::vector<std::pair<const engine::MethodEntry*, std::vector<AttributePtr<T>>>> out;
    for (const engine::MethodEntry* m : type.methods) {
      auto attrs = AttributesOf<T>(m->attributes);
      if (!attrs.empty()) out.emplace_back(m, std::move(attrs));
    }
    return out;
  }

  // (attribute, method) pairs; a method with two T attributes is an ambiguous match.
  template <class T>
  static ListGroup<AttributePtr<T>, const engine::MethodEntry*> GetMethodList(const engine::ClassEntry& type) {
    ListGroup<AttributePtr<T>, const engine::MethodEntry*> out;
    for (const engine::MethodEntry* m : type.methods)
      if (auto a = Single<T>(m->attributes, m->name)) out.Add(a, m);
    return out;
  }

  // Method -> its single T attribute; several on one method is an ambiguous match.
  template <class T>
  static std::vector<std::pair<const engine::MethodEntry*, AttributePtr<T>>> GetAttribute(
      const engine::ClassEntry& type) {
    std::vector<std::pair<const engine::MethodEntry*, AttributePtr<T>>> out;
    for (const engine::MethodEntry* m : type.methods)
      if (auto a = Single<T>(m->attributes, m->name)) out.emplace_back(m, a);
    return out;
  }

  template <class T>
  static std::vector<const engine::MethodEntry*> GetMethodInfosByAttribute(const engine::ClassEntry& type) {
    std::vector<const engine::MethodEntry*> out;
    for (const engine::MethodEntry* m : type.methods)
      if (!AttributesOf<T>(m->attributes).empty()) out.push_back(m);
    return out;
  }

  // Field -> its single T attribute, over the visible fields carrying one, in field order.
  template <class T>
  static std::vector<std::pair<const engine::FieldEntry*, AttributePtr<T>>> GetFieldAttributes(
      const engine::ClassEntry& type) {
    std::vector<std::pair<const engine::FieldEntry*, AttributePtr<T>>> out;
    for (const engine::FieldEntry* f : type.fields)
      if (auto a = Single<T>(f->attributes, f->name)) out.emplace_back(f, a);
    return out;
  }

  static bool CheckComponent(const engine::ClassEntry&) { return false; }

private:
  template <class T>
  static AttributePtr<T> Single(const engine::AttributeList& list, const std::string& member) {
    auto attrs = AttributesOf<T>(list);
    if (attrs.size() > 1) throw engine::AmbiguousMatchError("more than one matching attribute on " + member);
    return attrs.empty() ? nullptr : attrs.front();
  }
};

}  // namespace Expand
