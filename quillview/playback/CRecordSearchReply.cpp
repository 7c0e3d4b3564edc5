/*
 * Converts a search reply between three forms without keeping state. ReadRecords decodes the bytes
 * into entries, and from these come the time sections, the document and a day's list. ReadEntries
 * goes back from document to entries, which lets ReadDay start from either.
 */
#include "CRecordSearchReply.h"

#include "CPlaybackDay.h"

#include "CBufferData.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies the bytes because p need not be aligned for T. The caller must ensure that sizeof(T)
// bytes are there, and the value is taken in the host's byte order.
template <typename T>
T Read(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Nothing is escaped: the names are plain literals and the values are digits only.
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
    std::vector<Entry> entries;
    const bool any = ReadRecords(data, length, entries);
    // Replaced even when the result is false, so a reply without a whole record leaves no old
    // sections behind. The document is then untouched.
    sections = Sections(entries);
    return any && BuildDocument(entries, document);
}

bool CRecordSearchReply::ReadRecords(const unsigned char* data, int length,
                                     std::vector<Entry>& entries)
{
    // Null data or a length of zero or less gives no records. A length of 50 gives 2 records, and
    // the last 2 bytes are left unread.
    const int count = data && length > 0 ? length / RECORD_LENGTH : 0;
    entries.clear();
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const unsigned char* record = data + i * RECORD_LENGTH;
        entries.push_back(Entry{Read<tuint32>(record), Read<tuint16>(record + 4),
                                Read<tuint64>(record + 8), Read<tuint64>(record + 16)});
    }
    return count > 0;
}

std::vector<PlaybackTimeSection> CRecordSearchReply::Sections(const std::vector<Entry>& entries)
{
    std::vector<PlaybackTimeSection> sections;
    sections.reserve(entries.size());
    for (const Entry& entry : entries)
        sections.push_back(PlaybackTimeSection{entry.start, entry.end});
    return sections;
}

bool CRecordSearchReply::BuildDocument(const std::vector<Entry>& entries, CMarkupSTL& document)
{
    // One parse of the whole text: adding elements one by one re-indexes the text each time.
    std::string text;
    // Only an estimate to avoid regrowing the text; longer entries still fit.
    text.reserve(entries.size() * 120 + 64);
    text += "<EventItem>";
    AddElement(text, "ItemCount", static_cast<tuint64>(entries.size()));
    for (const Entry& entry : entries) {
        text += "<Element>";
        AddElement(text, "NodeID", entry.node);
        AddElement(text, "Type", entry.type);
        AddElement(text, "StartTime", entry.start);
        AddElement(text, "EndTime", entry.end);
        text += "</Element>";
    }
    text += "</EventItem>";
    return document.SetDoc(text.c_str(), static_cast<unsigned int>(text.size()));
}

std::vector<CRecordSearchReply::Entry> CRecordSearchReply::ReadEntries(const CMarkupSTL& source)
{
    std::vector<Entry> entries;
    // Searching moves the document's cursor, so a copy is walked and the caller's const document
    // keeps its position.
    CMarkupSTL document(source);
    if (!document.FindElem("EventItem") || !document.IntoElem())
        return entries;
    while (document.FindElem("Element")) {
        document.IntoElem();
        Entry entry;
        // Read in the order BuildDocument writes them, because NextNumber searches forward from
        // the cursor.
        entry.node = static_cast<tuint32>(NextNumber(document, "NodeID"));
        entry.type = static_cast<tuint32>(NextNumber(document, "Type"));
        entry.start = NextNumber(document, "StartTime");
        entry.end = NextNumber(document, "EndTime");
        // Back to the level of the Element, so that the loop's next search finds its sibling.
        document.OutOfElem();
        entries.push_back(entry);
    }
    return entries;
}

void CRecordSearchReply::ReadDay(const CMarkupSTL& source, tuint64 dayStart, tuint64 dayEnd,
                                 MV_INTERACTION_DEF::_event_info_list& out)
{
    ReadDay(ReadEntries(source), dayStart, dayEnd, out);
}

void CRecordSearchReply::ReadDay(const std::vector<Entry>& entries, tuint64 dayStart,
                                 tuint64 dayEnd, MV_INTERACTION_DEF::_event_info_list& out)
{
    // Appends to out without clearing it, one item for each entry. Entries wholly outside the day
    // are clamped, not left out, so the caller must pass only those it wants listed.
    for (const Entry& entry : entries) {
        MV_INTERACTION_DEF::_event_info info;
        info.dwRecordType = entry.type;
        info.nStartTime = CPlaybackDay::ClampedSecondOfDay(entry.start, dayStart, dayEnd);
        info.nEndTime = CPlaybackDay::ClampedSecondOfDay(entry.end, dayStart, dayEnd);
        out.push_back(info);
    }
}

tuint32 CRecordSearchReply::RefusalCode(const CBufferData* reply)
{
    // The length check keeps the four-byte read inside the buffer; bytes after the first four are
    // ignored.
    if (!reply || !reply->GetBufferData() || reply->GetBufferDataLen() < 4)
        return GENERIC_REFUSAL;
    return Read<tuint32>(reply->GetBufferData());
}
