/*
 * Trims before cutting, so blanks around the name use up none of its bytes.
 */
#include "NameRule.h"

#include "config/CAppHelper.h"

QString NameRule::Clean(const QString& text)
{
    QString name = text.trimmed();
    CAppHelper::StringCutBytesByUTF8(name, MaxNameBytes);
    return name;
}
