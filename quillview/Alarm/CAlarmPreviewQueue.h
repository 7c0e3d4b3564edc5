// The preview notices waiting for an alarm preview pane, oldest first, at most 500: a new
// notice drops the oldest, so the newest always gets in and a hidden view costs bounded
// memory. Only preview openings of a channel the logged-in user may watch live get in;
// closings never close a preview, and with nobody logged in there is nobody to show them to.
//
// Receive runs on the notifier's thread, TakeHead on the GUI thread; both under the queue's
// own lock, which is held while TakeHead asks whether the head may open now.
#pragma once

#include "CAppNetTriggerCtrl.h"

#include "CLock.h"

#include <deque>
#include <functional>
#include <vector>

class CAlarmPreviewQueue
{
public:
    typedef CAppNetTriggerCtrl::alarm_and_triggerInfo Notice;
    static constexpr size_t MAX_NOTICES = 500;
    static constexpr unsigned int KIND_PREVIEW = 2;

    // False when the notice was dropped (not a preview opening, no user, no live right).
    bool Receive(const Notice& notice);
    // Appends without checks; the oldest goes when the queue is full.
    void Append(const Notice& notice);
    // When the queue is not empty and mayOpen answers true (asked under the lock), takes the
    // head out into head and answers true.
    bool TakeHead(const std::function<bool()>& mayOpen, Notice& head);
    size_t Size();
    // The node ids waiting, oldest first.
    std::vector<unsigned int> Nodes();

private:
    CLock m_Lock;
    std::deque<Notice> m_Notices;
};
