// The save-side SingletonRewrite<T>: the same holder as Vantro::Singleton's, restricted to
// save records. It supplies the first value of each record's Ins.
#pragma once

#include <memory>       // shared_ptr slot
#include <type_traits>  // the restriction

#include "game/framework/savedata/base_data.h"   // BaseData
#include "game/framework/singleton/singleton.h"  // the shared slot logic

namespace Vantro::SaveData {

template <class T>
class SingletonRewrite : public Vantro::Singleton::LazyInstance<T, SingletonRewrite<T>> {
  static_assert(std::is_base_of_v<BaseData, T>, "SingletonRewrite holds save records only");

public:
  SingletonRewrite() = delete;
};

// The current record of class T, kept in the current runtime's slots.
template <class T>
struct CurrentRecordHeld {
  std::shared_ptr<T> current;
};

// The current-record slot every record class keeps, as it is (reading it makes no record).
template <class T>
std::shared_ptr<T>& CurrentRecordSlot() {
  return engine::Runtime::Current().Slots().template Get<CurrentRecordHeld<T>>().current;
}

// The current record: the slot above, first filled from the holder above.
template <class T>
std::shared_ptr<T>& CurrentRecord() {
  std::shared_ptr<T>& current = CurrentRecordSlot<T>();
  if (!current) current = SingletonRewrite<T>::ins();
  return current;
}

}  // namespace Vantro::SaveData
