// VersionDeserializationBinder: resolves a stored record class by its full name in the running
// program, whatever module name and version wrote the stream. Only save records (classes
// derived from BaseData) are answered, so a stream can never make the reader build anything
// else.
#pragma once

#include "engine/serialization/serialization_info.h"  // binder interface

namespace Vantro::SaveData {

class VersionDeserializationBinder final : public engine::SerializationBinder {
public:
  const engine::ClassEntry* BindToType(const std::string& assemblyName, const std::string& typeName) const override;
};

}  // namespace Vantro::SaveData
