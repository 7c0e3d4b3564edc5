// The encoding streams page's writes into a configuration document, kept in order so that a
// save can make them again in the document the device gives just before it. A stream write
// names the values it sets; every other value of the stream stays as the document it is made
// in holds it, so a channel keeps what the page does not set, as the device has it then.
// GUI thread only (the page's).
#pragma once

#include "devicexml/CXmlParse.h"

#include <vector>

class CStreamEdits
{
public:
    // The values of a stream that a write sets.
    enum Field {
        RESOLUTION = 1,
        RATE = 2,
        ENCODE_MODE = 4,
        BITRATE = 8,
        QUALITY = 16,
        STREAM_TYPE = 32,
        AUDIO = 64,
    };

    // Writes the fields of values into the stream of the channel in doc (a channel doc lacks is
    // made first as a copy of its current channel, as CXmlParse does), and keeps the write.
    void SetStream(XML_DEVICE_INFO::CXmlParse& doc, int channel, int stream,
                   const XML_DEVICE_INFO::_STREAM_SAVE_INFO_& values, unsigned int fields);
    // The main stream's resolution alone, and a stream's frame rate alone.
    void SetMainResolution(XML_DEVICE_INFO::CXmlParse& doc, int channel, int resolution);
    void SetRate(XML_DEVICE_INFO::CXmlParse& doc, int channel, int stream, int rate);
    // Makes every kept write again, in the order made, in another document.
    void ApplyTo(XML_DEVICE_INFO::CXmlParse& doc) const;
    void Clear() { m_Writes.clear(); }
    bool IsEmpty() const { return m_Writes.empty(); }

private:
    enum Kind { STREAM, MAIN_RESOLUTION, STREAM_RATE };
    struct Write {
        Kind kind;
        int channel;
        int stream;
        XML_DEVICE_INFO::_STREAM_SAVE_INFO_ values;
        unsigned int fields;
    };
    static void Make(XML_DEVICE_INFO::CXmlParse& doc, const Write& write);
    void Keep(XML_DEVICE_INFO::CXmlParse& doc, const Write& write);

    std::vector<Write> m_Writes;
};
