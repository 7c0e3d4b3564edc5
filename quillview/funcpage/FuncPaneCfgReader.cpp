#include "FuncPaneCfgReader.h"

#include "CAppHelper.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {

bool (*g_pfnIsCmdName)(const QString&) = nullptr;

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

bool FuncPaneCfgReader::NextInside(QXmlStreamReader& reader, const QString& parent)
{
    while (!reader.atEnd() && !reader.hasError()) {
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
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

int FuncPaneCfgReader::Number(QXmlStreamReader& reader, int min, int max)
{
    const QString name = reader.name().toString();
    const qint64 line = reader.lineNumber();
    const QString text = Text(reader);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1: <%2> \"%3\" is not a "
                                               "number; 0 is used")
                                    .arg(line)
                                    .arg(name, text);
        return qBound(min, 0, max);
    }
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
    qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1, column %2: %3; the rest of "
                                           "the file is not read")
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                                .arg(reader.errorString());
    return false;
}
