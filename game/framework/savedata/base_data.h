// ISavaData and BaseData: the interface and base of every save record.
//
// A record's save hook puts exactly its saved fields (those with a SaveAttribute) into the
// serializer's bag. C++ runs a base constructor before the derived fields exist, so the restore
// step cannot live in BaseData's constructor: every record's own restore constructor first gives
// its fields their initial values, then calls DataConver::Deserialization with itself.
// A record may instead name its members itself (members by level, say): it overrides the save
// hook and the restore constructor, has no SaveAttribute field, and says in Listing what it
// holds, for `--save show`.
#pragma once

#include <string>  // listing lines
#include <vector>  // ...

#include "engine/core/object.h"                        // registered objects
#include "engine/serialization/serialization_info.h"  // the bag and the save hook

namespace Vantro::SaveData {

class ISavaData {
public:
  virtual ~ISavaData() = default;
  virtual void SaveData() = 0;  // write the record to the store
  virtual void GetData() = 0;   // read it from the store
};

class BaseData : public engine::Object, public engine::ISerializable, public ISavaData {
public:
  BaseData() = default;
  // The save hook: DataConver::Serialization with this record and the bag.
  void GetObjectData(engine::SerializationInfo& info) const override;
  void GetData() override {}
  void SaveData() override {}
  // What a record that names its own members holds, a line each; empty for a record of fields.
  virtual std::vector<std::string> Listing() const { return {}; }
};

}  // namespace Vantro::SaveData
