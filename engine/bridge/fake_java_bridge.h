// FakeJavaBridge: a scripted Java side for tests of code that talks to the Java bridge.
//
// Does: hold classes, their static object fields and static methods (parameter kinds, result
// kind, and an answer or a body); record every call it is asked for, in order, also the ones
// that fail; fail like a real bridge — an unknown class, field or method, or a call whose
// argument or result kinds differ from the method's, is a JavaError with a clear text; a method
// told to fail raises a JavaError with the text given, as a failure on the Java side would.
// Does not: run Java, or check that references passed as arguments were ever handed out.
#pragma once

#include <functional>  // method bodies
#include <map>         // classes by name
#include <string>      // names
#include <vector>      // calls, parameter lists

#include "engine/bridge/java_bridge.h"  // the contract

namespace engine {

class FakeJavaBridge : public JavaBridge {
public:
  struct Call {
    std::string cls;
    std::string method;
    std::vector<JavaValue> args;
    JavaKind result = JavaKind::None;
  };
  using Body = std::function<JavaValue(const std::vector<JavaValue>& args)>;

  // Adds the class (once; later calls answer the same reference).
  JavaRef AddClass(const std::string& name);
  // A new object reference, not null.
  JavaRef NewObject();
  void SetStaticField(const std::string& cls, const std::string& field, JavaRef value);
  void AddMethod(const std::string& cls, const std::string& method, std::vector<JavaKind> params, JavaKind result,
                 Body body);
  void AddMethod(const std::string& cls, const std::string& method, std::vector<JavaKind> params, JavaKind result,
                 JavaValue answer);
  // Every later call of the method fails on the Java side with `text`.
  void FailMethod(const std::string& cls, const std::string& method, const std::string& text);

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  JavaRef FindClass(const std::string& name) override;
  JavaRef GetStaticObjectField(JavaRef cls, const std::string& field) override;
  JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args,
                       JavaKind result) override;

private:
  struct Method {
    std::vector<JavaKind> params;
    JavaKind result = JavaKind::None;
    Body body;
    bool fails = false;
    std::string failure;
  };
  struct Class {
    std::string name;
    JavaRef ref;
    std::map<std::string, JavaRef> fields;
    std::map<std::string, Method> methods;
  };
  Class& Named(const std::string& name);
  Class& Resolved(JavaRef cls);

  std::map<std::string, Class> classes_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
