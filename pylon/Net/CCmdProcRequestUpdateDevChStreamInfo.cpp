#include "CCmdProcRequestUpdateDevChStreamInfo.h"

#include "CAppStreamCtrl.h"
#include "CMarkupSTL.h"
#include <cstdlib>
#include <string>

CCmdProcRequestUpdateDevChStreamInfo::CCmdProcRequestUpdateDevChStreamInfo(
    _ulmo_net_protocol_def_ command, signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcRequestUpdateDevChStreamInfo::~CCmdProcRequestUpdateDevChStreamInfo() {}

namespace {

bool FindDepthFirst(CMarkupSTL& doc, const char* name, std::string& text)
{
    while (doc.FindElem()) {
        if (doc.GetTagName() == name) {
            text = doc.x_GetData(doc.m_iMainElem);
            return true;
        }
        doc.IntoElem();
        const bool found = FindDepthFirst(doc, name, text);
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
    FindDepthFirst(doc, name, text);
    return text;
}

tint32 CCmdProcRequestUpdateDevChStreamInfo::ExecuteCommand(const CCmdProcParam* param)
{
    if (!param)
        return 0;
    // The payload is not terminated: the observers get a terminated copy of it.
    const std::string xml(param->m_pData ? param->m_pData : "",
                          param->m_pData ? param->m_dwLength : 0);
    const int id = std::atoi(FirstElementText(xml, "ID").c_str());
    CAppStreamCtrl::GetInstance()->NotifyChannelStreamChangeObserver(static_cast<unsigned int>(id),
                                                                     xml.c_str());
    return 0;
}

CCmdProcObject* CCmdProcRequestUpdateDevChStreamInfo::Clone() const
{
    return new CCmdProcRequestUpdateDevChStreamInfo(m_dwCommand, m_bBaseFlag);
}
