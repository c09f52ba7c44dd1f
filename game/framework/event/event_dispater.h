// EventDispater: the name-keyed listener table of the running game and the dispatch walk. The
// table is the current runtime's (engine::RuntimeSlots), so a second game in the process (the
// trial run of an imported song) has a table of its own.
//
// Every dispatcher instance shares the one table, so whichever dispatcher a sender holds, a
// dispatch reaches every subscription made under the name, in subscription order. Entries are
// never removed. A name without subscriptions is ignored; a missing name (none) is rejected.
// A failing handler ends the walk and its failure reaches the sender; a handler that adds a
// subscription under the name being dispatched ends the walk with InvalidOperationError. A
// subscriber that has been destroyed is skipped: the first dispatch that skips it writes one
// log line, later ones skip it quietly (the subscription itself stays).
#pragma once

#include <unordered_map>  // the table
#include <vector>         // arguments

#include "engine/core/value.h"                 // event names and arguments
#include "game/framework/event/guarded_list.h"  // walk-guarded subscriber lists
#include "game/framework/event/method_data.h"   // subscriptions

namespace Vantro::Event {

class EventDispater {
public:
  void AddListen(const engine::Value& name, MethodData data);
  void Dispather(const engine::Value& name, const std::vector<engine::Value>& args);

  // The shared table of the current runtime: event name -> subscriptions.
  static std::unordered_map<engine::Value, GuardedList<MethodData>>& dic();
};

}  // namespace Vantro::Event
