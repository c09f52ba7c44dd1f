/*
 * Tags each value added by a save hook with its stream type, chosen from the value's kind.
 */
#include "engine/serialization/serialization_info.h"

#include "engine/core/errors.h"  // SerializationError

namespace engine {

void SerializationInfo::AddValue(const std::string& name, const Value& value) {
  // Floats are tagged Double here; a Single entry can only arrive through AddEntry, as in loading.
  Entry e{name, value, nrbf::PrimitiveType::Int32};
  switch (value.Kind()) {
    case ValueKind::Int: e.type = nrbf::PrimitiveType::Int32; break;
    case ValueKind::Bool: e.type = nrbf::PrimitiveType::Boolean; break;
    case ValueKind::Float: e.type = nrbf::PrimitiveType::Double; break;
    default:
      // Throws before push_back, leaving the bag unchanged.
      throw SerializationError("entry \"" + name + "\" holds a " + Value::KindName(value.Kind()) +
                               ", which the stream cannot carry");
  }
  entries_.push_back(std::move(e));
}

}  // namespace engine
