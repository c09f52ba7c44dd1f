// The Java bridge of the platform the program was built for: in this source tree, the desktop
// bridge (no Java side). An Android build provides its JNI bridge through the same function.
#pragma once

#include <memory>  // shared bridge

#include "engine/bridge/java_bridge.h"  // the contract

namespace engine {

std::shared_ptr<JavaBridge> OpenJavaBridge();

}  // namespace engine
