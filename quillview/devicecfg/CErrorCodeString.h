// Placeholder until the remote configuration subsystem lands: the message of a device SDK
// error code.
#pragma once

#include "Lexa.h"

#include <QString>

class CErrorCodeString
{
public:
    static QString GetErrorCodeString(unsigned int code)
    {
        return LANGUAGE_SRC_GetResourceString("IDCS_ERROR_CODE_S")
            .arg(QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(8, QLatin1Char('0')));
    }
};
