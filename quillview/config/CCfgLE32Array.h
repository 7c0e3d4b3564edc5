// The ini byte-array values that hold lists of 32-bit numbers: 4 bytes per number, little
// endian, in list order.
#pragma once

#include "BaseTypes.h"

#include <QByteArray>

#include <vector>

class CCfgLE32Array
{
public:
    static QByteArray Pack(const std::vector<tuint32>& values);
    // One number per whole 4 bytes; a shorter remainder is ignored.
    static std::vector<tuint32> Unpack(const QByteArray& bytes);
};
