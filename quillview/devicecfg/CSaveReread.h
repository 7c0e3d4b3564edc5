// The device's document read again just before a page saves its edits, with the request of the
// page's own read, so that the save sends what the device holds at that moment with the page's
// edits put in, and undoes nothing another client saved since the page's read.
//
// The read is a request like the page's own: the controller runs it and announces its result
// to the registered pages. The page hands each event to Take (SDK thread, inside the
// controller's notice); the reply is copied there and the end posted to the GUI thread, where
// the answer runs with the fresh document, or with the SDK's error of a read that failed (0 for
// a reply that does not load). One read at a time; one dropped (the page opened anew or left)
// ends nothing.
#pragma once

#include "CMarkupSTL.h"
#include "devicexml/CXmlParse.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class CAppConfigCtrl;

class CSaveReread : public QObject
{
    Q_OBJECT
public:
    // fresh: the document loaded from the answer (null when the read failed, error its code).
    typedef std::function<void(XML_DEVICE_INFO::CXmlParse* fresh, unsigned int error)> Answer;

    CSaveReread();

    // The request of the page's read, sent again by Start.
    void SetRequest(const QString& request) { m_Request = request; }
    // Asks the controller for the read of the device and runs it; false, with the controller's
    // error, when it was refused.
    bool Start(CAppConfigCtrl* ctrl, unsigned int device, const Answer& answer, unsigned int& error);
    bool IsRunning() const { return m_dwTask != 0; }
    // SDK thread: whether the event ends this read (the reply copied, the answer posted).
    bool Take(const MV_INTERACTION_DEF::event_notify_param& event);
    // Forgets the read that is out: its answer reaches nobody.
    void Drop() { m_dwTask = 0; }

signals:
    void sig_ended(unsigned int task, long code, unsigned int error);

private slots:
    void slot_ended(unsigned int task, long code, unsigned int error);

private:
    // The controller of the read that is out.
    std::atomic<CAppConfigCtrl*> m_pCtrl;
    QString m_Request;
    Answer m_Answer;
    std::atomic<unsigned int> m_dwTask;
    // Written on the SDK thread before the queued end, read by it on the GUI thread.
    CMarkupSTL m_Reply;
};
