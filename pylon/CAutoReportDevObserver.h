// A self-reporting device connected for the first time: data is its login reply document
// (elements CHANNEL_COUNT, SENSOR_COUNT, ALARMOUT_COUNT, STREAM_COUNT), valid during the call.
// Called on the SDK's login thread. Its only virtual member: there is no virtual destructor.
#pragma once

class CAutoReportDevObserver
{
public:
    virtual void NotityAutoReportDevInfo(unsigned int deviceNodeID, const char* data,
                                         int length) = 0;

protected:
    ~CAutoReportDevObserver() {}
};
