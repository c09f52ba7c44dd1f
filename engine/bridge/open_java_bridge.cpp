#include "engine/bridge/open_java_bridge.h"

#include "engine/bridge/desktop_java_bridge.h"  // the only bridge this tree builds

namespace engine {

std::shared_ptr<JavaBridge> OpenJavaBridge() { return std::make_shared<DesktopJavaBridge>(); }

}  // namespace engine
