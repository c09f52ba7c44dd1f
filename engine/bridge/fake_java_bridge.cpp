/*
 * Plays a Java side from tables that a test fills beforehand. The set-up methods create the class
 * they name on first use through Named, while FindClass creates nothing and throws for an unknown
 * name. The code under test passes the reference from FindClass to GetStaticObjectField or
 * CallStatic, where Resolved turns it back into the class. Class and object references come from
 * one counter, so an object is never mistaken for a class.
 */
#include "engine/bridge/fake_java_bridge.h"

#include <utility>  // move

namespace engine {
namespace {
std::string Signature(const std::string& method, const std::vector<JavaKind>& params, JavaKind result) {
  std::string s = method + "(";
  for (std::size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + std::string(KindName(params[i]));
  return s + ") -> " + KindName(result);
}
}  // namespace

FakeJavaBridge::Class& FakeJavaBridge::Named(const std::string& name) {
  auto it = classes_.find(name);
  if (it == classes_.end()) {
    Class c;
    c.name = name;
    c.ref = NewObject();
    it = classes_.emplace(name, std::move(c)).first;
  }
  return it->second;
}

FakeJavaBridge::Class& FakeJavaBridge::Resolved(JavaRef cls) {
  for (auto& [name, c] : classes_)
    if (c.ref == cls) return c;
  throw JavaError("invalid class reference " + std::to_string(cls.id));
}

JavaRef FakeJavaBridge::AddClass(const std::string& name) { return Named(name).ref; }

JavaRef FakeJavaBridge::NewObject() { return JavaRef{nextId_++}; }

void FakeJavaBridge::SetStaticField(const std::string& cls, const std::string& field, JavaRef value) {
  Named(cls).fields[field] = value;
}

void FakeJavaBridge::AddMethod(const std::string& cls, const std::string& method, std::vector<JavaKind> params,
                               JavaKind result, Body body) {
  // Replaces an entry of the same name whatever its parameters, so overloads cannot coexist, and
  // clears an earlier FailMethod.
  Named(cls).methods[method] = Method{std::move(params), result, std::move(body), false, ""};
}

void FakeJavaBridge::AddMethod(const std::string& cls, const std::string& method, std::vector<JavaKind> params,
                               JavaKind result, JavaValue answer) {
  AddMethod(cls, method, std::move(params), result, [answer](const std::vector<JavaValue>&) { return answer; });
}

void FakeJavaBridge::FailMethod(const std::string& cls, const std::string& method, const std::string& text) {
  // Leaves the kinds and body of a method already added as they are; CallStatic still checks them
  // before it raises this failure.
  Method& m = Named(cls).methods[method];
  m.fails = true;
  m.failure = text;
}

JavaRef FakeJavaBridge::FindClass(const std::string& name) {
  auto it = classes_.find(name);
  if (it == classes_.end()) throw JavaError("class " + name + " not found");
  return it->second.ref;
}

JavaRef FakeJavaBridge::GetStaticObjectField(JavaRef cls, const std::string& field) {
  Class& c = Resolved(cls);
  auto it = c.fields.find(field);
  if (it == c.fields.end()) throw JavaError("no static field " + field + " in " + c.name);
  return it->second;
}

JavaValue FakeJavaBridge::CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args,
                                     JavaKind result) {
  Class& c = Resolved(cls);
  // Recorded before the method is looked up, so a call to a missing or failing method is listed
  // too, but after Resolved, which supplies the class name.
  calls_.push_back(Call{c.name, method, args, result});
  std::vector<JavaKind> kinds;
  for (auto& a : args) kinds.push_back(KindOf(a));
  auto it = c.methods.find(method);
  // Kinds must match exactly: an int32_t argument does not fit an Int64 parameter.
  if (it == c.methods.end() || !it->second.body || it->second.params != kinds || it->second.result != result)
    throw JavaError("no static method " + Signature(method, kinds, result) + " in " + c.name);
  const Method& m = it->second;
  if (m.fails) throw JavaError(m.failure);
  JavaValue answer = m.body(args);
  const JavaKind got = KindOf(answer);
  // Java's null travels as None, so a body may answer None for a text or object result, but not
  // for an int, long or boolean one.
  const bool nullable = result == JavaKind::Text || result == JavaKind::Object;
  if (got != result && !(nullable && got == JavaKind::None))
    throw JavaError(c.name + "." + method + " answered a " + KindName(got) + ", not a " + KindName(result));
  return answer;
}

}  // namespace engine
