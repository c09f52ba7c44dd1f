#include "game/framework/event/call_back_manager.h"

#include "engine/core/errors.h"  // failures of the walk

void CallBackManager::BindCallBack(const std::string& id, Callback callback) {
  Entry& e = callbackDic[id];
  e.list.push_back(std::move(callback));
  ++e.version;
}

void CallBackManager::CallBack(const std::string& id, const engine::Value& value) {
  auto it = callbackDic.find(id);
  if (it == callbackDic.end()) return;
  Entry& entry = it->second;
  const unsigned version = entry.version;
  for (std::size_t i = 0; i < entry.list.size(); ++i) {
    if (entry.version != version)
      throw engine::InvalidOperationError("callbacks of \"" + id + "\" changed during the call");
    Callback cb = entry.list[i];
    if (!cb) throw engine::ArgumentNullError("callback " + std::to_string(i) + " of \"" + id + "\" is empty");
    cb(value);
  }
  if (entry.version != version)
    throw engine::InvalidOperationError("callbacks of \"" + id + "\" changed during the call");
}
