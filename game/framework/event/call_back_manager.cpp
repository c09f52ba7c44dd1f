/*
 * Binding makes the id's list on first use, while a call only looks the id up, so calling an id
 * nobody bound does nothing and leaves no entry.
 */
#include "game/framework/event/call_back_manager.h"

#include "engine/core/errors.h"  // ArgumentNullError

void CallBackManager::BindCallBack(const std::string& id, Callback callback) {
  callbackDic[id].Add(std::move(callback));
}

void CallBackManager::CallBack(const std::string& id, const engine::Value& value) {
  auto it = callbackDic.find(id);
  if (it == callbackDic.end()) return;
  it->second.Walk("callbacks of \"" + id + "\"", [&](const Callback& cb, std::size_t i) {
    if (!cb) throw engine::ArgumentNullError("callback " + std::to_string(i) + " of \"" + id + "\" is empty");
    cb(value);
  });
}
