// BuffSetting: a setting asset listing the buff definitions a character can acquire.
#pragma once

#include <memory>  // shared definitions
#include <vector>  // ordered list

#include "engine/core/object.h"              // setting assets are objects
#include "game/framework/buff/buff_data.h"   // the definitions

namespace Vantro::Buff {

class BuffSetting : public engine::Object {
public:
  std::vector<std::shared_ptr<BuffData>> BuffDatas;
};

}  // namespace Vantro::Buff
