/*
 * Supplies the layout XML as checked text and the small steps with which callers walk it. Open
 * parses the whole text once just to prove it well-formed, and swaps in the built-in layout when
 * it is not. The walking steps keep no position of their own: it lives in the QXmlStreamReader the
 * caller passes in, so the order of calls decides what is read. Two variables outlast a call: the
 * name check handed over by the program and the fingerprint of the damage last reported.
 */
#include "FuncPaneCfgReader.h"

#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

namespace {

bool (*g_pfnIsCmdName)(const QString&) = nullptr;
// The damaged file (path and content) the user was last told of: every reader of every show
// reads the file, the user hears of each damage once. Cleared by a well-formed read. GUI
// thread only.
QByteArray g_toldDamage;

// "FuncPaneCfg.xml line <l>, column <c>: <error>" of a reader that stopped at an error.
QString ErrorAt(const QXmlStreamReader& reader)
{
    return QStringLiteral("FuncPaneCfg.xml line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

// On failure text keeps its former content, so a caller that goes on regardless has to clear it.
bool ReadAll(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    text = file.readAll();
    return true;
}

} // namespace

void FuncPaneCfgReader::SetCmdNameCheck(bool (*isCmdName)(const QString& name))
{
    g_pfnIsCmdName = isCmdName;
}

bool FuncPaneCfgReader::IsCmdName(const QString& name)
{
    return g_pfnIsCmdName && g_pfnIsCmdName(name);
}

QString FuncPaneCfgReader::FilePath()
{
    return CAppHelper::GetExeFilePath(QStringLiteral("FuncPaneCfg.xml"));
}

QString FuncPaneCfgReader::BuiltInPath() { return QStringLiteral(":/funcpage/FuncPaneCfg.xml"); }

bool FuncPaneCfgReader::Open(const QString& path, QByteArray& text)
{
    if (!ReadAll(path, text))
        return false;
    // This reader is used up by the check; callers start afresh on the returned text.
    QXmlStreamReader check(text);
    while (!check.atEnd())
        check.readNext();
    if (!check.hasError()) {
        // Forgetting the old damage here means a file that is repaired and later broken in the
        // same way is reported again.
        g_toldDamage.clear();
        return true;
    }
    qWarning().noquote() << ErrorAt(check) + QStringLiteral("; the file is left as it is and the "
                                                            "built-in layout is read");
    // The zero byte keeps path and content apart in the hashed data, and the hash spares keeping a
    // copy of the whole file.
    const QByteArray damage =
        QCryptographicHash::hash(path.toUtf8() + '\0' + text, QCryptographicHash::Sha1);
    // The fingerprint is stored before the box is queued, so further readers in the same show find
    // it equal and queue no second box.
    if (damage != g_toldDamage) {
        g_toldDamage = damage;
        // Later, from the event loop: the readers run inside a show.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] { Vyre_MessageBox::Warning(UiText::Text("IDCS_FUNC_PANE_CFG_DAMAGED")); },
            Qt::QueuedConnection);
    }
    // text still holds the damaged bytes here. If the resource cannot be read they are cleared, so
    // the caller gets an empty text, never the broken one, and still true.
    if (!ReadAll(BuiltInPath(), text))
        text.clear();
    return true;
}

bool FuncPaneCfgReader::NextInside(QXmlStreamReader& reader, const QString& parent)
{
    while (!reader.atEnd() && !reader.hasError()) {
        // Reading on comes first, so the element returned by the last call is left behind. The end
        // is recognised by name alone, not by depth: parent must not contain an element of its own
        // name, whose end tag would stop the walk early.
        reader.readNext();
        if (reader.isEndElement() && reader.name() == parent)
            return false;
        if (reader.isStartElement())
            return true;
    }
    return false;
}

bool FuncPaneCfgReader::NextInDocument(QXmlStreamReader& reader)
{
    return NextInside(reader, QStringLiteral("sysConfig"));
}

QString FuncPaneCfgReader::Text(QXmlStreamReader& reader)
{
    // Leaves the reader on the element's end tag, so the next NextInside continues with what
    // follows it.
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

int FuncPaneCfgReader::Number(QXmlStreamReader& reader, int min, int max)
{
    // Name and line are taken before Text moves the reader to the end tag; the name is copied
    // because the reader only lends a reference to its own buffer.
    const QString name = reader.name().toString();
    const qint64 line = reader.lineNumber();
    const QString text = Text(reader);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // Name and text go into one arg call, so a "%3" inside the file's text is not taken for a
        // placeholder.
        qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1: <%2> \"%3\" is not a "
                                               "number; 0 is used")
                                    .arg(line)
                                    .arg(name, text);
        // The substitute 0 is held to the range as well: 10 to 500 gives 10. Digits too many for
        // 64 bits also end here, not at max.
        return qBound(min, 0, max);
    }
    // Bounding happens in 64 bits before the cast, so a large value cannot wrap: 5000000000 with a
    // range of 0 to 1000 gives 1000.
    const int held = static_cast<int>(qBound<qlonglong>(min, value, max));
    if (held != value)
        qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1: <%2> %3 is outside %4 "
                                               "to %5; %6 is used")
                                    .arg(line)
                                    .arg(name)
                                    .arg(value)
                                    .arg(min)
                                    .arg(max)
                                    .arg(held);
    return held;
}

void FuncPaneCfgReader::Skip(const QXmlStreamReader& reader, const QString& why)
{
    qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1: <%2> skipped: %3")
                                .arg(reader.lineNumber())
                                .arg(reader.name().toString(), why);
}

bool FuncPaneCfgReader::EndedCleanly(const QXmlStreamReader& reader)
{
    if (!reader.hasError())
        return true;
    qWarning().noquote() << ErrorAt(reader) + QStringLiteral("; the rest of the file is not read");
    return false;
}
