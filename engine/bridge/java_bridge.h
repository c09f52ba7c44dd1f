// JavaBridge: the engine's door to the Java side of an Android build — find a class, read a
// static object field, call a static method with arguments and a result kind.
//
// Values cross as JavaValue: none (no result, or a Java null), a 32-bit or 64-bit integer, a
// boolean, a text, or a Java object reference. A reference is an opaque id the bridge hands
// out; id 0 is Java's null.
// Every failure (no such class, an unreadable field, a missing method, one with another
// signature, a failure raised on the Java side) is a JavaError whose text says what failed.
//
// Variants: the desktop bridge (desktop_java_bridge.h) has no Java side and fails every lookup;
// the fake bridge (fake_java_bridge.h) plays a scripted Java side for tests; an Android build
// links a JNI bridge in their place. OpenJavaBridge (open_java_bridge.h) gives the build's one.
// Does not: keep Java objects alive beyond the bridge, or call anything off the main thread.
#pragma once

#include <cstdint>  // integer values, reference ids
#include <string>   // names, texts
#include <variant>  // values
#include <vector>   // argument lists

#include "engine/core/errors.h"  // the failure kind

namespace engine {

// The engine's Java player class: the activity host of an Android build. Its static field
// "currentActivity" holds the running activity.
inline constexpr const char* kJavaPlayerClass = "com.beatskate.engine.GameActivityHost";

struct JavaRef {
  uint64_t id = 0;
  bool IsNone() const { return id == 0; }
  bool operator==(const JavaRef&) const = default;
};

enum class JavaKind { None, Int32, Int64, Boolean, Text, Object };

using JavaValue = std::variant<std::monostate, int32_t, int64_t, bool, std::string, JavaRef>;

// The kind a value carries (a monostate is None).
JavaKind KindOf(const JavaValue& value);
const char* KindName(JavaKind kind);

class JavaError : public Error {
public:
  explicit JavaError(const std::string& message) : Error(message) {}
  const char* TypeName() const override { return "JavaError"; }
};

class JavaBridge {
public:
  virtual ~JavaBridge() = default;

  // The class with that dotted name ("a.b.C").
  virtual JavaRef FindClass(const std::string& name) = 0;
  // A static field of `cls` holding an object; IsNone() when it holds null.
  virtual JavaRef GetStaticObjectField(JavaRef cls, const std::string& field) = 0;
  // Calls the static method `method` of `cls` whose parameters are the kinds of `args` and whose
  // result is of kind `result`; answers a value of that kind (none for JavaKind::None, and for
  // a text or object result that is Java's null).
  virtual JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args,
                               JavaKind result) = 0;
};

}  // namespace engine
