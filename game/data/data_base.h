// DataBase: the base of the level tables. GameDataManager makes one of every registered class
// derived from it and calls Init once at start-up.
#pragma once

#include "engine/core/object.h"  // registered objects

class DataBase : public engine::Object {
public:
  DataBase() = default;
  virtual void Init() {}
};
