// Observer of rule changes in the trigger store (BELFRY_AddTriggerUpdateObserver). The store
// calls it on the thread that hands it a pack (the GUI thread at start, the database worker
// after each write), with its observer lock held: no call comes after the observer's removal
// has returned, and an observer may remove itself from inside a call. The rule is lent for the
// call only.
//
// The virtual slot order (destructor, AddAlarmTrigger, DelAlarmTrigger, TriggerUpdateCompleted)
// is shared with the program.
#pragma once

class CTriggerNode;

class CTrigggerUpdate
{
public:
    virtual ~CTrigggerUpdate() {}
    // A rule was added (also each rule of the configuration loaded at start).
    virtual void AddAlarmTrigger(CTriggerNode* rule) = 0;
    // A rule was removed.
    virtual void DelAlarmTrigger(CTriggerNode* rule) = 0;
    // After the changes of one pack.
    virtual void TriggerUpdateCompleted() {}
};
