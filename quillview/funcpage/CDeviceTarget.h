// The device: the store of the documents that the remote configuration pages edit, and of the
// device clock. The program names its implementation (over the device SDK's configuration
// requests) in the save path it builds. A save handed to the device that ends without the
// device's word on it (its connection ended first, or the transport stopped waiting) is answered
// as not answered: the device may have stored it.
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
    // The longest the device store takes to answer a save it took (its transport's own wait);
    // a save waits at least so long. 0: no wait of its own.
    virtual int AnswerWaitMs() const { return 0; }
};
