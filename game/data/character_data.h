// CharacterData: the characters.
#pragma once

#include <memory>  // records
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // CharacterInfo

class CharacterData : public DataBase {
public:
  // Appends the rows of "CharacterData.csv" (the table is read once, at start-up).
  void ReadJsonByCSV();
  // Replaces the list with the JSON table "Data/CharacterData" of the resource store, when it exists.
  void ReadJson();
  void Init() override { ReadJsonByCSV(); }

  // The first character; the list must not be empty (IndexOutOfRangeError otherwise).
  std::shared_ptr<CharacterInfo> GetData() const;

  static inline const char* JsonPath = "Data/CharacterData";

  std::vector<std::shared_ptr<CharacterInfo>> characterList;
};
