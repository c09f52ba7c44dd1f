/*
 * Loads the character table through TableLoading, adding rows from the CSV or replacing the list
 * from JSON, and hands out its first record.
 */
#include "game/data/character_data.h"

#include "engine/core/errors.h"       // an empty table
#include "game/data/table_loading.h"  // CSV and JSON loading

void CharacterData::ReadJsonByCSV() { TableLoading::AppendCsv<CharacterInfo>(characterList, "CharacterData.csv"); }
void CharacterData::ReadJson() { TableLoading::ReplaceFromJson<CharacterInfo>(characterList, JsonPath); }

std::shared_ptr<CharacterInfo> CharacterData::GetData() const {
  if (characterList.empty()) throw engine::IndexOutOfRangeError("CharacterData.csv holds no character");
  return characterList.front();
}
