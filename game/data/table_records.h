// The records of the level tables, one per data row, each with its columns (table_columns.h:
// the one description both readers and the writers use), fields in the tables' column order.
// Other code reads them in place through shared pointers and never changes them; a table that
// is read again makes new records, so a piece or cube bound to an old row keeps it alive.
#pragma once

#include <cstdint>  // integer fields
#include <string>   // text fields

#include "game/data/table_columns.h"  // the columns' description

// Where a record came from, for faults found after loading ("road1.csv:5").
struct RowOrigin {
  std::string file;
  int line = 0;  // 1-based line in a CSV file; 0 for a JSON table
  std::string Where() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// One level: its road table, cube table (also the song card's title) and music clip.
struct LevelInfo {
  int32_t level = 0;
  std::string roadName;
  std::string songName;
  std::string musicName;
  RowOrigin origin;  // not a column
};
template <>
struct TableColumns<LevelInfo> {
  static constexpr TableColumn<LevelInfo> list[] = {{"level", &LevelInfo::level},
                                                   {"roadName", &LevelInfo::roadName},
                                                   {"songName", &LevelInfo::songName},
                                                   {"musicName", &LevelInfo::musicName}};
};

// One track piece of the current level; times in milliseconds from the start of the song.
struct RoadInfo {
  int32_t index = 0;
  float time = 0;
  std::string type;    // key of a RoadGameObjectInfo
  std::string length;  // the length factor as written; the piece parses it
  int32_t color = 0;   // colour theme while the runner is on the piece
  bool speedup = false;
  float lasttime = 0;  // duration
  RowOrigin origin;  // not a column
};
template <>
struct TableColumns<RoadInfo> {
  static constexpr TableColumn<RoadInfo> list[] = {
      {"index", &RoadInfo::index},   {"time", &RoadInfo::time},       {"type", &RoadInfo::type},
      {"length", &RoadInfo::length}, {"color", &RoadInfo::color},     {"speedup", &RoadInfo::speedup},
      {"lasttime", &RoadInfo::lasttime}};
};

// One cube of the current level.
struct CubeInfo {
  int32_t index = 0;
  float time = 0;      // when the runner reaches it, milliseconds
  float location = 0;  // lateral offset in steps of 0.65 units
  std::string type;    // cube kind of the track settings
  RowOrigin origin;  // not a column
};
template <>
struct TableColumns<CubeInfo> {
  static constexpr TableColumn<CubeInfo> list[] = {{"index", &CubeInfo::index},
                                                  {"time", &CubeInfo::time, 1},
                                                  {"location", &CubeInfo::location, 2},
                                                  {"type", &CubeInfo::type}};
};

// One kind of track piece.
struct RoadGameObjectInfo {
  std::string type;
  std::string gameobjectname;  // template under "Prefabs/Road/"
  int32_t curvetype = 0;       // 1: cubes lie along an arc
  float radius = 0;
  float euler = 0;
  RowOrigin origin;  // not a column
};
template <>
struct TableColumns<RoadGameObjectInfo> {
  static constexpr TableColumn<RoadGameObjectInfo> list[] = {{"type", &RoadGameObjectInfo::type},
                                                            {"gameobjectname", &RoadGameObjectInfo::gameobjectname},
                                                            {"curvetype", &RoadGameObjectInfo::curvetype},
                                                            {"radius", &RoadGameObjectInfo::radius, 3},
                                                            {"euler", &RoadGameObjectInfo::euler, 3}};
};

// One character.
struct CharacterInfo {
  int32_t id = 0;
  float speed = 0;  // not in the CSV table: stays 0
  std::string name;
  int32_t hp = 0;
  RowOrigin origin;  // not a column
};
template <>
struct TableColumns<CharacterInfo> {
  static constexpr TableColumn<CharacterInfo> list[] = {{"id", &CharacterInfo::id},
                                                       {"speed", &CharacterInfo::speed, 0, false},
                                                       {"name", &CharacterInfo::name},
                                                       {"hp", &CharacterInfo::hp}};
};
