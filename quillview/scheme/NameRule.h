// The name rule of schedules, dwell schemes and channel groups: a name is stored trimmed and cut
// to whole characters within 60 UTF-8 bytes, and it is compared in that form.
#pragma once

#include <QString>

class NameRule
{
public:
    static const int MaxNameBytes = 60;

    // The text as it would be stored; empty when nothing but blanks was typed.
    static QString Clean(const QString& text);
};
