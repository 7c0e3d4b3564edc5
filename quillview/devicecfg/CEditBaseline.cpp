#include "CEditBaseline.h"

#include "Lexa.h"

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

bool CEditBaseline::PutEdits(CXmlParse& fresh, const CXmlParse& edited, QString& refusal) const
{
    if (!fresh.TakeValueEdits(edited, m_Base).empty()) {
        refusal = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_EDITED_ENTRY_GONE");
        return false;
    }
    return true;
}
