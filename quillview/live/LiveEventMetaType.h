// The event record as a value that queued signals carry from the device SDK's threads to the
// user-interface thread: a copy travels with the call, so nothing is left to free when the
// receiver is gone before the call runs.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"

#include <QMetaType>

Q_DECLARE_METATYPE(MV_INTERACTION_DEF::event_notify_param)

// Registers the record for queued connections; any thread, any number of times.
inline void RegisterLiveEventMetaType()
{
    qRegisterMetaType<MV_INTERACTION_DEF::event_notify_param>("MV_INTERACTION_DEF::event_notify_param");
}
