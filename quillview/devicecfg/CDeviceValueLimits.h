// Bounds for the counts and ranges a device reports about itself (channels, alarm inputs and
// outputs, streams, min/max pairs). A device is outside input: a count of four billion must not
// make a page build four billion rows or the node tree four billion channels. Every count or
// range a device gives goes through here before it sizes anything.
#pragma once

class CDeviceValueLimits
{
public:
    // The largest counts the client builds nodes, rows or list entries for.
    static const int MAX_CHANNELS = 255;
    static const int MAX_SENSORS = 255;
    static const int MAX_ALARM_OUTS = 255;
    static const int MAX_STREAMS = 16;

    // value within 0..max (a negative value gives 0).
    static int Count(long long value, int max);

    // The device's min..max pair put inside floor..ceiling: each end is clamped, and a pair
    // given the wrong way round is swapped. False when the device's pair was changed.
    static bool Range(int& min, int& max, int floor, int ceiling);
};
