/*
 * Fills the character list from CSV or JSON, with one converter per format that builds a record
 * from a row or an object. The CSV path adds to the list while the JSON path replaces it, so
 * calling ReadJsonByCSV twice doubles the entries.
 */
#include "game/data/character_data.h"

#include "engine/core/errors.h"       // an empty table
#include "game/data/table_loading.h"  // CSV and JSON loading

namespace {
// Reads no speed, unlike the JSON converter: a character from CSV keeps the record's default.
CharacterInfo CharacterFromRow(const Csv::RowReader& r) {
  CharacterInfo i;
  i.id = r.Int(0, "id");
  i.name = r.Text(1, "name");
  i.hp = r.Int(2, "hp");
  return i;
}
CharacterInfo CharacterFromJson(const nlohmann::json& o, const std::string& at) {
  CharacterInfo i;
  TableLoading::JsonField(o, "id", at, i.id);
  TableLoading::JsonField(o, "speed", at, i.speed);
  TableLoading::JsonField(o, "name", at, i.name);
  TableLoading::JsonField(o, "hp", at, i.hp);
  return i;
}
}  // namespace

void CharacterData::ReadJsonByCSV() { TableLoading::AppendCsv<CharacterInfo>(characterList, "CharacterData.csv", CharacterFromRow); }
void CharacterData::ReadJson() { TableLoading::ReplaceFromJson<CharacterInfo>(characterList, JsonPath, CharacterFromJson); }

std::shared_ptr<CharacterInfo> CharacterData::GetData() const {
  if (characterList.empty()) throw engine::IndexOutOfRangeError("CharacterData.csv holds no character");
  return characterList.front();
}
