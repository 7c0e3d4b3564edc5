#include "CRecordSearchReply.h"

#include "CPlaybackDay.h"

#include "CBufferData.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename T>
T Read(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

void AddElement(std::string& text, const char* name, tuint64 value)
{
    text += '<';
    text += name;
    text += '>';
    text += std::to_string(value);
    text += "</";
    text += name;
    text += '>';
}

// The decimal text of the element under the cursor that follows it with this name; 0 when
// there is none.
tuint64 NextNumber(CMarkupSTL& document, const char* name)
{
    if (!document.FindElem(name))
        return 0;
    return std::strtoull(document.x_GetData(document.m_iMainElem).c_str(), nullptr, 10);
}

} // namespace

bool CRecordSearchReply::Build(const unsigned char* data, int length, CMarkupSTL& document,
                               std::vector<PlaybackTimeSection>& sections)
{
    const int count = data && length > 0 ? length / RECORD_LENGTH : 0;
    sections.clear();
    if (count == 0)
        return false;
    // One parse of the whole text: adding elements one by one re-indexes the text each time.
    std::string text;
    text.reserve(static_cast<size_t>(count) * 120 + 64);
    text += "<EventItem>";
    AddElement(text, "ItemCount", static_cast<tuint64>(count));
    sections.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const unsigned char* record = data + i * RECORD_LENGTH;
        const tuint64 start = Read<tuint64>(record + 8);
        const tuint64 end = Read<tuint64>(record + 16);
        text += "<Element>";
        AddElement(text, "NodeID", Read<tuint32>(record));
        AddElement(text, "Type", Read<tuint16>(record + 4));
        AddElement(text, "StartTime", start);
        AddElement(text, "EndTime", end);
        text += "</Element>";
        sections.push_back(PlaybackTimeSection{start, end});
    }
    text += "</EventItem>";
    return document.SetDoc(text.c_str(), static_cast<unsigned int>(text.size()));
}

std::vector<CRecordSearchReply::Entry> CRecordSearchReply::ReadEntries(const CMarkupSTL& source)
{
    std::vector<Entry> entries;
    CMarkupSTL document(source);
    if (!document.FindElem("EventItem") || !document.IntoElem())
        return entries;
    while (document.FindElem("Element")) {
        document.IntoElem();
        Entry entry;
        entry.node = static_cast<tuint32>(NextNumber(document, "NodeID"));
        entry.type = static_cast<tuint32>(NextNumber(document, "Type"));
        entry.start = NextNumber(document, "StartTime");
        entry.end = NextNumber(document, "EndTime");
        document.OutOfElem();
        entries.push_back(entry);
    }
    return entries;
}

void CRecordSearchReply::ReadDay(const CMarkupSTL& source, tuint64 dayStart, tuint64 dayEnd,
                                 MV_INTERACTION_DEF::_event_info_list& out)
{
    for (const Entry& entry : ReadEntries(source)) {
        MV_INTERACTION_DEF::_event_info info;
        info.dwRecordType = entry.type;
        info.nStartTime = CPlaybackDay::ClampedSecondOfDay(entry.start, dayStart, dayEnd);
        info.nEndTime = CPlaybackDay::ClampedSecondOfDay(entry.end, dayStart, dayEnd);
        out.push_back(info);
    }
}

tuint32 CRecordSearchReply::RefusalCode(const CBufferData* reply)
{
    if (!reply || !reply->GetBufferData() || reply->GetBufferDataLen() < 4)
        return GENERIC_REFUSAL;
    return Read<tuint32>(reply->GetBufferData());
}
