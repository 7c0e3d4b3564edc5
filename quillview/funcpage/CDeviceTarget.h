// The device: the store of the documents that the remote configuration pages edit, and of the
// device clock. The program names its implementation (over the device SDK's configuration
// requests) in the save path it builds.
//
// Threads: the requests on the GUI thread; the device's answer comes on an SDK or worker thread.
#pragma once

#include "CSaveAnswer.h"

class QByteArray;
class QDateTime;

class CDeviceTarget
{
public:
    virtual ~CDeviceTarget() = default;

    // Sends the document to the device node to save; the answer is the device's (stored with
    // a code: the device took it, then the connection dropped). False, nothing sent, when the
    // request was refused, with the SDK's code in error.
    virtual bool SaveDocument(unsigned int node, const QByteArray& document,
                              const CSaveAnswer& answer, unsigned int& error) = 0;
    // Sets the device's clock to the time; answered once the device has, with the SDK's code
    // when it has not set it.
    virtual bool SetTime(unsigned int node, const QDateTime& time, const CSaveAnswer& answer,
                         unsigned int& error) = 0;
};
