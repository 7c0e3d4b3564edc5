// GUIDs of partitions and of the system identification, and their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal, 38 characters).
#pragma once

#include "BaseTypes.h"

class ZORM_MyGUID
{
public:
    static bool CreateGUID(GUID& guid);
    // Writes the text and its terminator and returns 39; 0 (nothing written) when size <= 38.
    static int StringFromGUID(const GUID& guid, char* buffer, int size);
    // Reads the text that StringFromGUID writes (hex digits in either case). False, and the
    // GUID untouched, for a null pointer or any other text.
    static bool GUIDFromString(const char* text, GUID* guid);
};
