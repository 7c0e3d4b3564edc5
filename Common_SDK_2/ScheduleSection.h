// A time section as the schedule pages hand it to the configuration-pack builders: a weekday
// (0 Sunday .. 6 Saturday) and a range in seconds of the day (start < end <= 86400, where
// 86400 is the end of the day). Packed in arrays of 12-byte records.
#pragma once

struct SCHE_TIME_SECTION
{
    int weekday;
    int start;
    int end;
};

static_assert(sizeof(SCHE_TIME_SECTION) == 12, "a time section is 12 bytes");
