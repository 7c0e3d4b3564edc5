// The one report of a failed database call: "SQLite Error" with SQLite's description, the
// statement text (never its values), the source file and line, once to the debug channel and
// once to the abnormal log.
#pragma once

#include <QString>

namespace Kompex {
class SQLiteException;
}

// The message as it is written; a "%" in any part stays an ordinary character.
QString FormatComError(const Kompex::SQLiteException& e, const QString& text, const QString& file,
                       int line);

void DumpComError(const Kompex::SQLiteException& e, const QString& text, const QString& file,
                  int line);
