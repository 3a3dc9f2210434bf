// CCmdTarget: the root of every object that can receive messages through a
// message map.
#pragma once

#include <framework/MessageMap.h>

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Looks the message up in this object's map chain and calls the handler.
    // Returns false when no entry matches.
    bool DispatchThroughMap(UINT message, UINT code, UINT id);

    static const MessageMap* GetThisMessageMap();  // the root: no entries

protected:
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};
