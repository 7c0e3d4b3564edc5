/*
 * Binds the program's own integer and pointer type names to C++ types, so that Qt can resolve them
 * at run time; it has to run before a queued connection relies on one.
 */
#include "CAppEntry.h"

#include "BaseTypes.h"

#include <QMetaType>
#include <QString>

const char* const CAppEntry::APP_NAME = "Quillview";

void CAppEntry::RegisterMetaTypes()
{
    qRegisterMetaType<unsigned short>("tuint16");
    qRegisterMetaType<short>("tint16");
    qRegisterMetaType<unsigned int>("tuint32");
    qRegisterMetaType<int>("tint32");
    qRegisterMetaType<qulonglong>("tuint64");
    qRegisterMetaType<qlonglong>("tint64");
    qRegisterMetaType<qulonglong>("tuint_ptr");
    qRegisterMetaType<qlonglong>("tint_ptr");
    qRegisterMetaType<QString*>("QString*");
    qRegisterMetaType<tint_ptr*>("tint_ptr*");
}
