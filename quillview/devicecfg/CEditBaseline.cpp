#include "CEditBaseline.h"

#include "Lexa.h"

#include <QStringList>
#include <QtXml/QDomNamedNodeMap>

#include <utility>
#include <vector>

using XML_DEVICE_INFO::CXmlParse;

void CEditBaseline::CountAsRead(CXmlParse& doc, const std::function<void()>& writeBack)
{
    if (doc.GetRootEment().isNull())
        return;
    CXmlParse before;
    before.CopyDocument(doc);
    writeBack();
    // The write-back's changes of what was shown unedited go into the baseline as well. What it
    // leaves out is kept in the save's document as the device has it; a page whose save must
    // not carry a section takes it out of that document itself (ApplyEdits).
    m_Base.TakeValueEdits(doc, before);
    doc.CopyDocument(before);
}

void CEditBaseline::Stored(const CXmlParse& doc)
{
    std::vector<std::pair<QString, QString>> read;
    const QDomNamedNodeMap attributes = m_Base.GetRootEment().attributes();
    for (int i = 0; i < attributes.count(); ++i)
        read.emplace_back(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
    m_Base.CopyDocument(doc);
    QDomElement root = m_Base.GetRootEment();
    if (root.isNull())
        return;
    QStringList set;
    const QDomNamedNodeMap now = root.attributes();
    for (int i = 0; i < now.count(); ++i)
        set << now.item(i).nodeName();
    for (const QString& name : set)
        root.removeAttribute(name);
    for (const auto& attribute : read)
        root.setAttribute(attribute.first, attribute.second);
}

bool CEditBaseline::PutEdits(CXmlParse& fresh, const CXmlParse& edited, QString& refusal) const
{
    if (!fresh.TakeValueEdits(edited, m_Base).empty()) {
        refusal = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_EDITED_ENTRY_GONE");
        return false;
    }
    return true;
}
