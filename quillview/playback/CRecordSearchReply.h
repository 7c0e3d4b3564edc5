// What both playback stream controllers make of a record search: the recordings of the
// device's reply and the search result document built from them (24-byte records: u32 channel
// node id, u16 record type, 2 bytes unused, u64 start, u64 end; little endian; a remainder
// under 24 bytes is ignored), the recorded stretches of the reply, the list of one day's
// recordings that event 786 carries, and the device error code of a refused open.
//
// The document: root "EventItem" with "ItemCount", then one "Element" per record in reply
// order with "NodeID", "Type", "StartTime" and "EndTime" in decimal (times in Unix seconds).
#pragma once

#include "CEventStreamTask.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "CMarkupSTL.h"

#include <vector>

class CBufferData;

class CRecordSearchReply
{
public:
    static constexpr int RECORD_LENGTH = 24;
    // The code reported for a refusal whose reply holds no error code.
    static constexpr tuint32 GENERIC_REFUSAL = 0x20000002;

    // The document and the stretches (in reply order) of a reply; false for a reply without
    // one whole record.
    static bool Build(const unsigned char* data, int length, CMarkupSTL& document,
                      std::vector<PlaybackTimeSection>& sections);
    // One recording of a document.
    struct Entry
    {
        tuint32 node;
        tuint32 type;
        tuint64 start; // Unix seconds
        tuint64 end;
    };
    // The recordings of a reply, in reply order; false for a reply without one whole record.
    static bool ReadRecords(const unsigned char* data, int length, std::vector<Entry>& entries);
    static std::vector<PlaybackTimeSection> Sections(const std::vector<Entry>& entries);
    // The document of the recordings; false when the text does not parse.
    static bool BuildDocument(const std::vector<Entry>& entries, CMarkupSTL& document);
    // Every recording of the document, in document order.
    static std::vector<Entry> ReadEntries(const CMarkupSTL& document);
    // The recordings, clamped into [dayStart, dayEnd] and given as seconds of that local day,
    // in their order.
    static void ReadDay(const std::vector<Entry>& entries, tuint64 dayStart, tuint64 dayEnd,
                        MV_INTERACTION_DEF::_event_info_list& out);
    static void ReadDay(const CMarkupSTL& document, tuint64 dayStart, tuint64 dayEnd,
                        MV_INTERACTION_DEF::_event_info_list& out);
    // The first u32 of a failure reply, or GENERIC_REFUSAL when it holds fewer than 4 bytes.
    static tuint32 RefusalCode(const CBufferData* reply);
};
