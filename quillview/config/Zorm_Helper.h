// Host name helper kept for its callers; the client reports no host name.
#pragma once

class Zorm_Helper
{
public:
    Zorm_Helper() {}
    ~Zorm_Helper() {}

    // Returns 0 and leaves the buffer untouched.
    static int GetHostName(char* buffer, int length);
};
