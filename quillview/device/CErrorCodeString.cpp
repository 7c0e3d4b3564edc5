/*
 * Turns an error code into translated text through a fixed table searched from the top. A code
 * found there yields the text of its string id, with the number added where the row asks for it.
 * Any other code yields a general text plus its number, so the user can still report it.
 */
#include "CErrorCodeString.h"

#include <Lexa.h>

namespace {

struct CodeText
{
    unsigned int code;
    const char* id;
    bool withNumber; // the code in decimal follows the text
};

// Several codes may share one string id, but a code should appear once, since the first matching
// row wins.
const CodeText kTexts[] = {
    {0x20000002, "IDCS_UNKNOWN_ERROR", true},
    {0x2000000B, "IDCS_NODE_NOT_EXIST", false},
    {0x20000013, "IDCS_NETWORK_DISCONNECT", false},
    {0x20000016, "IDCS_FAILED", false},
    {0x20000017, "IDCS_NODE_NOT_ONLINE", false},
    {0x2000001F, "IDCS_INVALID_PARAMETER", false},
    {0x20000020, "IDCS_NOT_SUPPORTFUNC", false},
    {0x20000021, "IDCS_DEVICE_BUSY", false},
    {0x20000023, "IDCS_DEVICE_USER_NOTEXIST", false},
    {0x20000024, "IDCS_DEVICE_PWD_ERROR", false},
    {0x20000026, "IDCS_CONNECT_LIMIT", false},
    {0x20000029, "IDCS_NO_PERMISSION", false},
    {0x20000030, "IDCS_DEVICE_BUSY", false},
    {0x20000033, "IDCS_OHTER_HASENTER", false},
    {0x20000034, "IDCS_LOGIN_OVERTIME", false},
    {0x2000003D, "IDCS_NOSUPPORT_DEV_VERSION", false},
    {0x2000003F, "IDCS_NOT_SUPPORTFUNC", false},
    {0x20000040, "IDCS_DEVICE_TYPE_ERR", false},
};

} // namespace

QString CErrorCodeString::GetErrorCodeString(unsigned int code)
{
    for (const CodeText& entry : kTexts) {
        if (entry.code != code)
            continue;
        QString text = LANGUAGE_SRC_GetResourceString(entry.id);
        // The number is decimal, not the hexadecimal of the table: 0x20000002 is appended as
        // 536870914.
        if (entry.withNumber)
            text += QString::number(code);
        return text;
    }
    return LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN_ERROR_CODE") + QString::number(code);
}
