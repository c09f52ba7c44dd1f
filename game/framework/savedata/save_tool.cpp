/*
 * Reports on the preferences file, or moves it away, for the command line. ShowSave peeks at the
 * file and hands each key and text to ShowEntry, which decodes Base64 to bytes, bytes to a class
 * record, and then compares that record's members with the fields of the registered class. An
 * entry that fails at one of these stages is explained in the output, and the next one is still
 * shown. ResetSave decodes nothing and only renames the file.
 */
#include "game/framework/savedata/save_tool.h"

#include <map>        // the stored values
#include <memory>     // a record read back
#include <string>     // texts
#include <exception>  // failures of the stream reader

#include "engine/core/errors.h"                     // IOError
#include "engine/prefs/pref_store.h"                // reading the file as it is
#include "engine/serialization/base64.h"            // stored text to bytes
#include "engine/serialization/nrbf.h"              // the record stream
#include "game/framework/savedata/base_data.h"      // what a record holds
#include "game/framework/savedata/data_conver.h"    // the binder and the saved fields
#include "game/framework/savedata/save_attribute.h"  // field save names

namespace Vantro::SaveData {
namespace {

// The value kind a field of this type is restored from.
engine::ValueKind KindFor(engine::TypeTag tag) {
  switch (tag) {
    case engine::TypeTag::Bool: return engine::ValueKind::Bool;
    case engine::TypeTag::Int32: return engine::ValueKind::Int;
    case engine::TypeTag::Float: return engine::ValueKind::Float;
    // Other field types match no Bool, Int or Float member, so ShowEntry marks such a member as
    // another kind.
    default: return engine::ValueKind::None;
  }
}

std::string Shortened(const std::string& text) {
  // The limit counts bytes: 60 stay whole, while 61 become 57 and three dots, again 60.
  return text.size() <= 60 ? text : text.substr(0, 57) + "...";
}

void ShowEntry(const std::string& key, const std::string& text, std::ostream& out) {
  out << key << "\n";
  const auto bytes = engine::Base64Decode(text);
  if (!bytes || bytes->empty()) {
    out << "  not a record: the value is not Base64 text of a record stream (\"" << Shortened(text) << "\")\n";
    return;
  }
  engine::nrbf::ClassRecord record;
  try {
    // The reader raises on malformed bytes; catching it here confines the trouble to this entry.
    record = engine::nrbf::Read(bytes->data(), bytes->size());
  } catch (const std::exception& e) {
    out << "  not a record: " << e.what() << "\n";
    return;
  }
  out << "  class " << record.className << " (library \"" << record.libraryName << "\")\n";
  // Null when the class is not a known save record. The members are still listed below, but
  // without checks against fields.
  const engine::ClassEntry* type = DataConver::Binder().BindToType(record.libraryName, record.className);
  // Keyed by save name, since that is what the stream's members carry, not the C++ field name.
  std::map<std::string, const engine::FieldEntry*> fields;
  if (type)
    for (const auto& [field, attribute] : DataConver::GetData<SaveAttribute>(*type)) fields[attribute->Name] = field;
  // A record of no saved fields names its members itself: it is read back to say what it holds.
  std::shared_ptr<BaseData> ownMembers;
  if (type && fields.empty()) {
    // Runs the same restore as the game, because with no field list to compare against only a real
    // attempt shows whether the record can be read.
    ownMembers = std::dynamic_pointer_cast<BaseData>(DataConver::DeSerializeFromBytes(*bytes));
    if (!ownMembers) {
      out << "  the game does not read it back: " << record.className << " does not restore from it\n";
      return;
    }
  }
  std::string problem;
  for (const auto& member : record.members) {
    const char* kind = engine::nrbf::PrimitiveTypeName(static_cast<uint8_t>(member.type));
    out << "  " << member.name << " (" << (kind ? kind : "?") << ") = " << member.value.ToString();
    // Checks apply only to records of fields; a record that names its own members has already
    // passed by being restored.
    if (type && !ownMembers) {
      const auto field = fields.find(member.name);
      if (field == fields.end()) {
        // An unmatched member is only remarked on, whereas a wrong kind also sets problem and so
        // decides the verdict below.
        out << "  [no such saved field: ignored]";
      } else if (KindFor(field->second->valueType) != member.value.Kind()) {
        out << "  [the field " << field->second->name << " holds another kind]";
        // Keeps the first mismatch for the verdict; later ones appear only beside their members.
        if (problem.empty()) problem = "the stored " + member.name + " is of another kind than the field";
      }
    }
    out << "\n";
  }
  // The first obstacle wins: unknown class, then wrong kind, then wrong key. A PlayerData record
  // under the key "GameData" decodes well but gets the third answer, as loading GameData casts it
  // to another class and drops it.
  if (!type)
    out << "  the game does not read it back: " << record.className << " is not a save record of this game\n";
  else if (!problem.empty())
    out << "  the game does not read it back: " << problem << "\n";
  else if (type->name != key)
    out << "  the game does not use it: the key " << key << " holds the record of " << type->name << "\n";
  else
    out << "  read back by the game as " << type->fullName << "\n";
  if (ownMembers)
    for (const std::string& line : ownMembers->Listing()) out << "    " << line << "\n";
}

}  // namespace

int ShowSave(const std::filesystem::path& prefsFile, std::ostream& out) {
  std::map<std::string, std::string> values;
  std::string reason;
  switch (engine::PrefStore::Peek(prefsFile, values, reason)) {
    case engine::PrefStore::ReadOutcome::Missing:
      out << "No save at " << prefsFile.string() << "\n";
      // Having no save is a normal state, so it counts as success.
      return 0;
    case engine::PrefStore::ReadOutcome::Unreadable:
      out << "The save at " << prefsFile.string() << " cannot be read: " << reason << "\n";
      return 1;
    case engine::PrefStore::ReadOutcome::Corrupt:
      out << "The save at " << prefsFile.string() << " is corrupt (" << reason
          << "); the game will set it aside at its next start\n";
      return 1;
    case engine::PrefStore::ReadOutcome::Read:
      break;
  }
  out << "Save at " << prefsFile.string() << ": " << values.size() << (values.size() == 1 ? " entry" : " entries")
      << "\n";
  // The map gives the entries in key order. Undecodable entries do not change the exit code, which
  // tells only whether the file itself was read.
  for (const auto& [key, text] : values) ShowEntry(key, text, out);
  return 0;
}

int ResetSave(const std::filesystem::path& prefsFile, std::ostream& out) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and gets moved.
  if (!std::filesystem::exists(std::filesystem::symlink_status(prefsFile, ec))) {
    out << "No save at " << prefsFile.string() << "; nothing to reset\n";
    return 0;
  }
  try {
    // The old file is kept under the name MoveAside answers, which is printed so the player can
    // find it.
    const std::filesystem::path aside = engine::PrefStore::MoveAside(prefsFile, ".reset");
    out << "Moved the save " << prefsFile.string() << " to " << aside.string()
        << "; the next start begins with no save\n";
    return 0;
  } catch (const engine::IOError& e) {
    out << "The save could not be moved aside: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace Vantro::SaveData
