// The save-side SingletonRewrite<T>: the same holder as Vantro::Singleton's, restricted to
// save records. It supplies the first value of each record's Ins.
#pragma once

#include <memory>       // shared_ptr slot
#include <type_traits>  // the restriction

#include "game/framework/savedata/base_data.h"  // BaseData

namespace Vantro::SaveData {

template <class T>
class SingletonRewrite {
  static_assert(std::is_base_of_v<BaseData, T>, "SingletonRewrite holds save records only");

public:
  SingletonRewrite() = delete;
  static std::shared_ptr<T> ins() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<T>();
    return slot;
  }
  static void set_ins(std::shared_ptr<T> value) { Slot() = std::move(value); }

private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> instance;
    return instance;
  }
};

// The current-record slot every record class keeps: first filled from the holder above.
template <class T>
std::shared_ptr<T>& CurrentRecord() {
  static std::shared_ptr<T> current;
  if (!current) current = SingletonRewrite<T>::ins();
  return current;
}


}  // namespace Vantro::SaveData
