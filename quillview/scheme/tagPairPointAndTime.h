// One boundary of a time section of the week editor: its position on the day's bar (only x
// counts) and the seconds of the day (0 to 86400). A day's sections are consecutive pairs
// (start, end).
#pragma once

#include <QPoint>

struct tagPairPointAndTime
{
    QPoint pt;
    int time = 0;
};
