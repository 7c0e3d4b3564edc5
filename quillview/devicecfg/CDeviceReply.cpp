#include "CDeviceReply.h"

#include "devicexml/CXmlParse.h"

#include <cstring>

bool CDeviceReply::Load(XML_DEVICE_INFO::CXmlParse& model, const std::string& reply,
                        const char* endTag)
{
    size_t length = reply.size();
    const size_t end = reply.find(endTag);
    if (end != std::string::npos) {
        length = end + std::strlen(endTag);
    } else {
        // A text the device terminated: the zeros are not part of the document.
        while (length > 0 && reply[length - 1] == '\0')
            --length;
    }
    return length > 0 && model.LoadXml(reply.data(), length);
}
