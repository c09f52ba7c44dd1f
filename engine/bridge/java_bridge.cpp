/*
 * Maps a JavaValue to its kind, and a kind to the Java type name used in error texts. KindOf's
 * case numbers are positions in the JavaValue variant, so reordering its alternatives means
 * changing them too.
 */
#include "engine/bridge/java_bridge.h"

namespace engine {

JavaKind KindOf(const JavaValue& value) {
  switch (value.index()) {
    case 1: return JavaKind::Int32;
    case 2: return JavaKind::Int64;
    case 3: return JavaKind::Boolean;
    case 4: return JavaKind::Text;
    case 5: return JavaKind::Object;
    default: return JavaKind::None;
  }
}

const char* KindName(JavaKind kind) {
  switch (kind) {
    case JavaKind::Int32: return "int";
    case JavaKind::Int64: return "long";
    case JavaKind::Boolean: return "boolean";
    case JavaKind::Text: return "String";
    case JavaKind::Object: return "Object";
    case JavaKind::None: break;
  }
  return "void";
}

}  // namespace engine
