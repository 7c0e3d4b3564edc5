/*
 * Reads the channel id out of an XML notice, checks that the channel belongs to the device on the
 * connection, and only then passes the whole document to the stream observers. ExecuteCommand
 * supplies the device id from its connection, TakeNotice makes the decision, and FirstElementText
 * does the lookup.
 */
#include "CCmdProcRequestUpdateDevChStreamInfo.h"

#include "CAppStreamCtrl.h"
#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMarkupSTL.h"
#include <cstdio>
#include <cstdlib>
#include <string>

CCmdProcRequestUpdateDevChStreamInfo::CCmdProcRequestUpdateDevChStreamInfo(
    _ulmo_net_protocol_def_ command, signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcRequestUpdateDevChStreamInfo::~CCmdProcRequestUpdateDevChStreamInfo() {}

namespace {

// Walks the siblings at the current level and goes into each before moving to the next, which
// gives document order. When it returns false, text is untouched.
bool FindDepthFirst(CMarkupSTL& doc, const char* name, std::string& text)
{
    while (doc.FindElem()) {
        if (doc.GetTagName() == name) {
            text = doc.x_GetData(doc.m_iMainElem);
            return true;
        }
        doc.IntoElem();
        const bool found = FindDepthFirst(doc, name, text);
        // The way out comes before the test of found, so each IntoElem has its OutOfElem even when
        // the search stops early.
        doc.OutOfElem();
        if (found)
            return true;
    }
    return false;
}

} // namespace

std::string CCmdProcRequestUpdateDevChStreamInfo::FirstElementText(const std::string& document,
                                                                   const char* name)
{
    CMarkupSTL doc;
    doc.SetDoc(document.c_str(), static_cast<unsigned int>(document.size()));
    std::string text;
    // The result can be ignored: text starts empty and is written only on a match.
    FindDepthFirst(doc, name, text);
    return text;
}

bool CCmdProcRequestUpdateDevChStreamInfo::TakeNotice(tuint32 deviceID, const char* data,
                                                      tuint32 length)
{
    // The payload is not terminated: the observers get a terminated copy of it.
    const std::string xml(data ? data : "", data ? length : 0);
    // A missing ID, or text that does not start with a number, gives 0 from atoi.
    const tuint32 id = static_cast<tuint32>(std::atoi(FirstElementText(xml, "ID").c_str()));
    // A device speaks for its own channels only: another device's channel may have the same id
    // in this client's tree as the device's channel has in another client's.
    bool own = false;
    // Device 0 is what ExecuteCommand passes when there is no connection; such a notice is dropped
    // without a lookup.
    if (deviceID != 0) {
        COneNodeIterator nodes(id);
        const CLocalNode* node = nodes.GetNode();
        // The null test must come first, as the id may name no node. Matching the id alone is not
        // enough: the node must be a channel and have this device as its parent device.
        own = node && node->IsChannel() && node->GetDevID() == deviceID;
    }
    if (!own) {
        char line[128];
        std::snprintf(line, sizeof(line),
                      "stream notice of device %u dropped: node %u is not one of its channels\n",
                      deviceID, id);
        DEBUG_ABNORMAL(line);
        return false;
    }
    // The pointer belongs to the local string and ends with this call, so observers must copy what
    // they keep.
    CAppStreamCtrl::GetInstance()->NotifyChannelStreamChangeObserver(id, xml.c_str());
    return true;
}

tint32 CCmdProcRequestUpdateDevChStreamInfo::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    // The result is not used: a dropped notice and an accepted one both return 0.
    TakeNotice(m_pNetNode ? m_pNetNode->GetNodeID() : 0, param->m_pData, param->m_dwLength);
    return 0;
}

CCmdProcObject* CCmdProcRequestUpdateDevChStreamInfo::Clone() const
{
    return new CCmdProcRequestUpdateDevChStreamInfo(m_dwCommand, m_bBaseFlag);
}
