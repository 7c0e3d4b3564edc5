#include "ZORM_MyGUID.h"

#include "CSysHelper.h"

#include <cstring>

bool ZORM_MyGUID::CreateGUID(GUID& guid)
{
    return CSysHelper::CreateGUID(guid);
}

int ZORM_MyGUID::StringFromGUID(const GUID& guid, char* buffer, int size)
{
    return CSysHelper::StringFromGUID(guid, buffer, size);
}

bool ZORM_MyGUID::GUIDFromString(const char* text, GUID* guid)
{
    if (!text || !guid || strnlen(text, 39) != 38)
        return false;
    const GUID parsed = CSysHelper::GetGuidFromString(text);
    // The null GUID is also what a text of another form gives; tell them apart by its text.
    if (parsed == GUID_NULL && std::strcmp(text, "{00000000-0000-0000-0000-000000000000}") != 0)
        return false;
    *guid = parsed;
    return true;
}
