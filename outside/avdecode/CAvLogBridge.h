// Sends libavcodec's own messages (warnings and errors) to the program's debug log instead of
// standard error, at the rate CAvLogRate allows. Installed once per process by the first
// decoder that opens; the messages of every libavcodec user in the process then take this road.
#pragma once

class CAvLogBridge
{
public:
    static void Install();
};
