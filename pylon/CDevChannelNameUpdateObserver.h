// A device reported a new name for one of its channels (SDK thread). Slot order shared with
// the program.
#pragma once

class CDevChannelNameUpdateObserver
{
public:
    virtual ~CDevChannelNameUpdateObserver() {}
    virtual void ChannelNameUpdateObserver(unsigned int channelNodeID, const char* name) = 0;
};
