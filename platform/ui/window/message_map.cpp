/*
 * Looks a (message, code, id) up in a map and then in its bases, so a derived class's entry wins,
 * and within one map the earliest entry wins.
 */
#include "platform/ui/window/message_map.h"

namespace orvo::ui {

const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const auto& e : map->entries) {
      if (e.message != message) continue;
      if (e.matchAnyId) return &e;
      if (e.notifyCode == code && id >= e.firstId && id <= e.lastId) return &e;
    }
  }
  return nullptr;
}

}  // namespace orvo::ui
