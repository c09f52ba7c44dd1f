// CallBackManager: callbacks taking one value, bound under a text id and called all at once.
// No base class, attributes or type registry needed. Entries are never removed; a failing
// callback ends the walk and reaches the caller; binding to the id being called ends the walk
// with InvalidOperationError; an empty callback fails when the walk reaches it.
#pragma once

#include <functional>     // callbacks
#include <string>         // ids
#include <unordered_map>  // id -> list

#include "engine/core/value.h"                        // the value passed
#include "game/framework/event/guarded_list.h"        // walk-guarded callback lists
#include "game/framework/singleton/mono_singleton.h"  // single instance

class CallBackManager : public Vantro::Singleton::MonoSingleton<CallBackManager> {
public:
  using Callback = std::function<void(const engine::Value&)>;

  void BindCallBack(const std::string& id, Callback callback);
  void CallBack(const std::string& id, const engine::Value& value);

  std::unordered_map<std::string, Vantro::Event::GuardedList<Callback>> callbackDic;
};
