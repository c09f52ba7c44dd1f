// DesktopJavaBridge: the Java bridge of a desktop build, which has no Java side.
//
// Does: fail every class lookup with a JavaError that says so and names the class; fail field
// reads and calls the same way (no reference it could be given is valid).
// Does not: start a Java VM or pretend to answer.
#pragma once

#include "engine/bridge/java_bridge.h"  // the contract

namespace engine {

class DesktopJavaBridge : public JavaBridge {
public:
  JavaRef FindClass(const std::string& name) override;
  JavaRef GetStaticObjectField(JavaRef cls, const std::string& field) override;
  JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args,
                       JavaKind result) override;
};

}  // namespace engine
