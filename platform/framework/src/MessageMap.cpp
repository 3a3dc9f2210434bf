// Message-map look-up and dispatch.
#include <framework/CCmdTarget.h>
#include <framework/MessageMap.h>

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.message != message) continue;
            if (message == WM_COMMAND && (entry.code != code || entry.id != id)) continue;
            return &entry;
        }
    }
    return nullptr;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::DispatchThroughMap(UINT message, UINT code, UINT id) {
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, code, id);
    if (!entry || !entry->handler) return false;
    (this->*(entry->handler))();
    return true;
}
