// ChangeState: the base behaviour of text-keyed switchers — two switch requests, with and
// without a key text, that do nothing here.
#pragma once

#include <string>  // key texts

#include "engine/scene/behaviour.h"  // base class

class ChangeState : public engine::Behaviour {
public:
  virtual void Changestate() {}
  virtual void Changestate(const std::string& /*key*/) {}
};
