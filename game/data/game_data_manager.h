// GameDataManager: the registry of the level tables. Init makes one instance of every
// registered class derived from DataBase, in registration order, keyed by its simple class
// name, then calls Init on each in that order (which reads the three global tables).
#pragma once

#include <memory>   // tables
#include <string>   // keys
#include <utility>  // key/table pairs
#include <vector>   // insertion order

#include "engine/core/errors.h"                        // a table that is not registered
#include "game/data/data_base.h"                       // tables
#include "game/framework/singleton/class_name.h"       // keys by class
#include "game/framework/singleton/singleton.h"        // single instance

class GameDataManager : public Vantro::Singleton::Singleton<GameDataManager> {
public:
  void Init();

  // The table registered under T's simple class name. Before Init (or for a class that is
  // not a table) raises KeyNotFoundError.
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(Find(Vantro::Singleton::SimpleClassName<T>()));
  }
  std::shared_ptr<DataBase> Find(const std::string& name) const;

  // Insertion-ordered map from simple class name to table.
  std::vector<std::pair<std::string, std::shared_ptr<DataBase>>> dataList;
};
