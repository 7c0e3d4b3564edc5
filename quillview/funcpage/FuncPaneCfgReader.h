// Reading "FuncPaneCfg.xml", the layout file of the function pane's home page and of the task
// panels, beside the executable. The home page and the task panels walk it with these steps:
// an element is recognised by name at any depth inside its parent, other elements are passed
// over, texts are taken as they stand. The reading is defensive: it ends at the first reader
// error, and an entry the readers skip (an unknown CMDID, a missing attribute, a value that is
// not a number) is reported as a log line naming the file's line. A file that is not
// well-formed XML is not read at all: the readers read the built-in layout (the file as the
// program was built with it) instead, the user is told, and the file is left as it is (it also
// holds a pending configuration import).
#pragma once

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

class FuncPaneCfgReader
{
public:
    // The file's path in the application directory.
    static QString FilePath();
    // The path of the built-in layout, a resource of the program.
    static QString BuiltInPath();
    // The layout text the readers read for the file at `path`: the file's own when it is
    // well-formed; else the built-in layout, with a log line naming the error and a message box
    // saying the file is damaged (shown from the event loop, once for each damaged content of
    // the file). False when the file cannot be opened: no layout to read.
    static bool Open(const QString& path, QByteArray& text);
    // Moves to the next start element inside the element `parent` whose start tag the reader
    // has passed; false at the end tag of `parent`, at the end of the document or on an error.
    static bool NextInside(QXmlStreamReader& reader, const QString& parent);
    // Moves to the next start element of the document; false at the end tag of the root
    // "sysConfig", at the end of the document or on an error.
    static bool NextInDocument(QXmlStreamReader& reader);
    // The text of the current element (child elements' texts included), as it stands.
    static QString Text(QXmlStreamReader& reader);
    // The current element's text as a decimal integer held to min..max; a text that is not a
    // number counts as 0 and a number outside the range as the nearer bound, each reported
    // (the file may come from an import, and its values go into pixel arithmetic).
    static int Number(QXmlStreamReader& reader, int min, int max);
    // A log line about the entry under the reader.
    static void Skip(const QXmlStreamReader& reader, const QString& why);
    // Reports a reader error (with its line) when there is one; true when there was none.
    static bool EndedCleanly(const QXmlStreamReader& reader);

    // Whether a CMDID name is one of the program's pages, registered now or not. The program's
    // page table answers; the program hands its check over before it builds a page. Until
    // then no name is known. GUI thread only.
    static void SetCmdNameCheck(bool (*isCmdName)(const QString& name));
    static bool IsCmdName(const QString& name);
};
