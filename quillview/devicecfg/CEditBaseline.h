// What a page's edits are counted against at a save: the document as the page read it, with
// what the page's own write-back makes of each entry it filled its widgets from, written back
// before any edit. A write-back has forms of its own (a schedule's "0:0:00", the empty subject
// of an e-mail that is off, a mask cut to the counts): counted so, they are no edit, and a save
// sends only the values the user changed, each other one as the device has it at the save.
// GUI thread only (the page's).
#pragma once

#include "devicexml/CXmlParse.h"

#include <QString>

#include <functional>

class CEditBaseline
{
public:
    // After a read, or a save of the edits the device stored: edits count from doc as it is.
    void Reset(const XML_DEVICE_INFO::CXmlParse& doc) { m_Base.CopyDocument(doc); }
    // After a save of doc the device stored: edits count from doc, but the root keeps the
    // attributes as read. Those a page sets there name a save's command (its url, the entry it
    // is about), which the device does not keep, so every save of the page carries them.
    void Stored(const XML_DEVICE_INFO::CXmlParse& doc);
    void Release() { m_Base.ReleaseDocument(); }
    // Runs writeBack, which writes widgets just filled from doc back into it, and counts what
    // it changes as no edit; doc is left as it was, so looking at an entry changes nothing.
    void CountAsRead(XML_DEVICE_INFO::CXmlParse& doc, const std::function<void()>& writeBack);
    // Puts into fresh each value edited holds differently from the baseline. False, with the
    // refusal's text, when an entry edited changed is no longer in fresh.
    bool PutEdits(XML_DEVICE_INFO::CXmlParse& fresh, const XML_DEVICE_INFO::CXmlParse& edited,
                  QString& refusal) const;
    const XML_DEVICE_INFO::CXmlParse& Document() const { return m_Base; }

private:
    XML_DEVICE_INFO::CXmlParse m_Base;
};
