// Receives the frames of the streams the program opened, on the SDK's threads. The virtual
// slot order is shared with the program: never reorder, insert or remove one.
#pragma once

class CStreamCaptureObserver
{
public:
    virtual ~CStreamCaptureObserver() {}
    // Once per frame with the frame bytes (valid during the call only) and reason 0; once at
    // the end of a stream with data null, length 0 and the end reason the device reported.
    virtual void StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                               unsigned int reason) = 0;
};
