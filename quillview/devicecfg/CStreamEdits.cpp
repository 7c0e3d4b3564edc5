/*
 * Makes an edit in a document and remembers it, so that ApplyTo can repeat the whole sequence in
 * another document. The setters build a Write and pass it through Keep to Make; ApplyTo calls Make
 * alone, so replaying adds nothing to the list. Order matters, because a later write to the same
 * value replaces an earlier one.
 */
#include "CStreamEdits.h"

#include <map>

using XML_DEVICE_INFO::CXmlParse;
using XML_DEVICE_INFO::_STREAM_INFO_;
using XML_DEVICE_INFO::_STREAM_SAVE_INFO_;

void CStreamEdits::SetStream(CXmlParse& doc, int channel, int stream, const _STREAM_SAVE_INFO_& values,
                             unsigned int fields)
{
    Keep(doc, Write{STREAM, channel, stream, values, fields});
}

void CStreamEdits::SetMainResolution(CXmlParse& doc, int channel, int resolution)
{
    _STREAM_SAVE_INFO_ values;
    values.resolution = resolution;
    Keep(doc, Write{MAIN_RESOLUTION, channel, 0, values, RESOLUTION});
}

void CStreamEdits::SetRate(CXmlParse& doc, int channel, int stream, int rate)
{
    _STREAM_SAVE_INFO_ values;
    values.rate = rate;
    Keep(doc, Write{STREAM_RATE, channel, stream, values, RATE});
}

void CStreamEdits::ApplyTo(CXmlParse& doc) const
{
    for (const Write& write : m_Writes)
        Make(doc, write);
}

void CStreamEdits::Keep(CXmlParse& doc, const Write& write)
{
    Make(doc, write);
    m_Writes.push_back(write);
}

void CStreamEdits::Make(CXmlParse& doc, const Write& write)
{
    // The first two kinds hand over one value and ignore fields; STREAM goes on to the merge
    // below.
    switch (write.kind) {
    case MAIN_RESOLUTION:
        doc.SetMainResByChNum(write.channel, write.values.resolution);
        return;
    case STREAM_RATE:
        doc.SetCurRateByChNum(write.channel, write.stream, write.values.rate);
        return;
    case STREAM:
        break;
    }
    // What the write does not set comes from the stream as the document holds it (for a channel
    // the document lacks: from the current channel, which the channel is made a copy of).
    std::map<int, _STREAM_INFO_> streams;
    if (!doc.GetStreamInfoByChNum(write.channel, streams))
        doc.GetStreamInfoByChNum(doc.m_nCurChannel, streams);
    // Used for a stream that neither lookup found, so that its default values fill what the write
    // leaves out.
    const _STREAM_INFO_ none;
    const auto found = streams.find(write.stream);
    const _STREAM_INFO_& was = found != streams.end() ? found->second : none;
    const _STREAM_SAVE_INFO_& v = write.values;
    const unsigned int f = write.fields;
    _STREAM_SAVE_INFO_ record;
    // The & binds tighter than ?:, so each line tests one bit: fields 10 (RATE and BITRATE) takes
    // those two from the write and the other five from the document.
    record.resolution = f & RESOLUTION ? v.resolution : was.resolution_sel;
    record.rate = f & RATE ? v.rate : was.rate;
    record.encode_mode = f & ENCODE_MODE ? v.encode_mode : was.encode_mode_sel;
    record.bitrate = f & BITRATE ? v.bitrate : was.bitrate_sel;
    record.quality = f & QUALITY ? v.quality : was.quality_sel;
    record.stream_type = f & STREAM_TYPE ? v.stream_type : was.stream_type_sel.toInt();
    record.audio = f & AUDIO ? v.audio : was.audio;
    doc.SetStreamInfoByChNum(write.channel, write.stream, record);
}
