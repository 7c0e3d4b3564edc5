// A device reported changed stream settings of a channel (SDK thread). Slot order shared with
// the program.
#pragma once

class CDevChannelStreamUpdateObserver
{
public:
    virtual ~CDevChannelStreamUpdateObserver() {}
    virtual void ChannelStreamUpdateObserver(unsigned int id, const char* xml) = 0;
};
