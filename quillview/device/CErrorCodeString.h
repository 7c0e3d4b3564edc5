// The user-interface text of a device SDK error code (0x200000xx), for message boxes.
#pragma once

#include <QString>

class CErrorCodeString
{
public:
    // The SDK's code for a node the node tree no longer holds (a device deleted meanwhile).
    static constexpr unsigned int NODE_NOT_FOUND = 0x2000000B;

    // The text of the code's string id; codes without a text of their own get a general text
    // followed by the code in decimal.
    static QString GetErrorCodeString(unsigned int code);
};
