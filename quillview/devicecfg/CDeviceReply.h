// Loading a device's reply into the document model, shared by the page bases. The reply is
// taken up to the first end tag of its root (a device may send bytes after it); a reply without
// that end tag is taken whole, and what still does not load is refused as a whole.
#pragma once

#include <string>

namespace XML_DEVICE_INFO {
class CXmlParse;
}

class CDeviceReply
{
public:
    // False when the text does not load; the model may then hold a partial document, which
    // the caller releases.
    static bool Load(XML_DEVICE_INFO::CXmlParse& model, const std::string& reply,
                     const char* endTag);
};
