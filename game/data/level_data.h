// LevelData: the levels, one row each; row L (from 1) describes level L.
#pragma once

#include <memory>  // records
#include <vector>  // the list

#include "game/data/data_base.h"      // table base
#include "game/data/table_records.h"  // LevelInfo

class LevelData : public DataBase {
public:
  // Appends the rows of "LevelData.csv" (the table is read once, at start-up). A copy in the
  // data folder replaces the shipped listing whenever it can be read. One that cannot (a row
  // that does not convert, no level at all) would keep every level from starting: it is moved
  // aside as "LevelData.csv.corrupt" (".corrupt-N" when taken) with one error line, and the
  // shipped listing is read; so it is when the file cannot be read at all, left where it is.
  // First, a change of the data folder that an import made but was killed before it finished
  // is finished (data_folder_changes.h).
  void ReadJsonByCSV();
  // The same, except that a data-folder copy that cannot be read raises its error and appends
  // nothing: for the listing read again while the game runs, which keeps what it has then.
  void ReadListingOrRaise();
  // Replaces the list with the JSON table "Data/LevelData" of the resource store, when it exists.
  void ReadJson();
  void Init() override { ReadJsonByCSV(); }

  static inline const char* JsonPath = "Data/LevelData";

  std::vector<std::shared_ptr<LevelInfo>> levelList;

private:
  void ReadListing(bool setAsideDamaged);
};
