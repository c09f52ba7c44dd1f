/*
 * Answers each lookup, field read and call by throwing a JavaError that names what was asked for,
 * so no value ever comes back and the references, arguments and result kind go unused.
 */
#include "engine/bridge/desktop_java_bridge.h"

namespace engine {

JavaRef DesktopJavaBridge::FindClass(const std::string& name) {
  throw JavaError("class " + name + " not found: this desktop build has no Java side");
}

JavaRef DesktopJavaBridge::GetStaticObjectField(JavaRef, const std::string& field) {
  throw JavaError("static field " + field + " cannot be read: this desktop build has no Java side");
}

JavaValue DesktopJavaBridge::CallStatic(JavaRef, const std::string& method, const std::vector<JavaValue>&, JavaKind) {
  throw JavaError("static method " + method + " cannot be called: this desktop build has no Java side");
}

}  // namespace engine
