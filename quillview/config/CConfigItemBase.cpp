/*
 * Supplies what the settings items share: access to the ini file, tolerant reading of its values,
 * and XML notices to observers. Save opens the settings, lets the derived item's SaveTo fill them
 * and then closes them, which is what writes the file. The read helpers replace unusable values
 * with a default and log them, so that damaged entries do not stop a load. The file path depends
 * on the per-user flag and the user id, so both must be set before settings are opened.
 */
#include "CConfigItemBase.h"

#include "CAppHelper.h"

#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <vector>

const char* const CConfigItemBase::MODIFY_OPERATOR = "Modify";

// Items start out using the common file; one that wants a file per user has to set the flag
// itself.
CConfigItemBase::CConfigItemBase() : m_bPerUser(false), m_dwUserID(0)
{
}

CConfigItemBase::~CConfigItemBase()
{
}

bool CConfigItemBase::Load()
{
    return false;
}

bool CConfigItemBase::LoadUserData()
{
    return false;
}

// CloseSettings comes first in the result, so the file is written even when SaveTo reports false;
// the caller still gets false then.
bool CConfigItemBase::Save()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    const bool set = SaveTo(*settings);
    return CloseSettings(settings) && set;
}

int CConfigItemBase::SetUserID(unsigned int dwUserID)
{
    QV_ASSERT(dwUserID != 0);
    m_dwUserID = dwUserID;
    return 1;
}

// A per-user item needs a nonzero id from SetUserID first; id 7 gives "AppBasicCfg_7.ini".
QString CConfigItemBase::GetCfgFile() const
{
    if (!m_bPerUser)
        return CAppHelper::GetExeFilePath(QStringLiteral("AppBasicCfg.ini"));
    QV_ASSERT(m_dwUserID != 0);
    return CAppHelper::GetExeFilePath(QStringLiteral("AppBasicCfg_%1.ini").arg(m_dwUserID));
}

std::unique_ptr<QSettings> CConfigItemBase::OpenSettings() const
{
    const QString path = GetCfgFile();
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<QSettings> settings(new QSettings(path, QSettings::IniFormat));
    // Set before any value is read or written, so that non-ASCII text is decoded and encoded the
    // same way.
    settings->setIniCodec("UTF-8");
    return settings;
}

// The pointer must not be null. It is empty afterwards, whether or not the write succeeded.
bool CConfigItemBase::CloseSettings(std::unique_ptr<QSettings>& settings)
{
    const bool written = CAppHelper::SyncSettingsOwnerOnly(*settings);
    if (!written)
        DEBUG_ABNORMAL(QStringLiteral("AppBasicCfg.ini could not be written: %1\n")
                           .arg(settings->fileName())
                           .toUtf8()
                           .constData());
    settings.reset();
    return written;
}

void CConfigItemBase::SendNotice(QDomDocument& doc)
{
    m_Observable.NotifyObserver(doc);
}

// The document lives only for this call, so an observer must not keep a reference to it.
void CConfigItemBase::SendModifyNotice(const char* typeName)
{
    QDomDocument doc;
    AppendXmlDeclaration(doc);
    AppendValueElement(doc, "Operator", QString::fromLatin1(MODIFY_OPERATOR));
    AppendValueElement(doc, "Info_Type", QString::fromLatin1(typeName));
    SendNotice(doc);
}

void CConfigItemBase::AppendXmlDeclaration(QDomDocument& doc)
{
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
}

void CConfigItemBase::AppendValueElement(QDomDocument& doc, const char* name, const QString& value)
{
    QDomElement element = doc.createElement(QString::fromLatin1(name));
    element.setNodeValue(value);
    doc.appendChild(element);
}

void CConfigItemBase::AppendTextElement(QDomDocument& doc, const char* name, const QString& value)
{
    QDomElement element = doc.createElement(QString::fromLatin1(name));
    element.appendChild(doc.createTextNode(value));
    doc.appendChild(element);
}

// Searches the whole document, not just its top level; `value` is left alone when nothing is
// found.
bool CConfigItemBase::FindValueElement(const QDomDocument& doc, const char* name, QString& value)
{
    const QDomNodeList nodes = doc.elementsByTagName(QString::fromLatin1(name));
    if (nodes.isEmpty())
        return false;
    value = nodes.item(0).nodeValue();
    return true;
}

bool CConfigItemBase::ParseItemID(const QVariant& value, tuint32& id)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    tuint32 parsed = text.toUInt(&ok, 10);
    // Negative text fails the unsigned parse and is read again as signed; the cast restores the
    // id, so "-1" becomes 4294967295.
    if (!ok) {
        const int negative = text.toInt(&ok, 10);
        parsed = static_cast<tuint32>(negative);
    }
    if (!ok || parsed == 0)
        return false;
    // Written only on success, so a rejected entry leaves the caller's id unchanged.
    id = parsed;
    return true;
}

int CConfigItemBase::ReadInt(const QSettings& settings, const QString& key, int defaultValue,
                             const std::function<bool(int)>& accepted)
{
    // A missing key is normal and returns the default without a log line; only a present but
    // unusable value is logged.
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int read = value.toString().trimmed().toInt(&ok, 10);
    if (ok && accepted(read))
        return read;
    // The open group is put before the key so that the log line shows the full path.
    const QString group = settings.group();
    LogIniSkip(QStringLiteral("%1%2 = %3 is outside what it may hold; %4 taken instead")
                   .arg(group.isEmpty() ? QString() : group + QLatin1Char('/'), key,
                        value.toString(), QString::number(defaultValue)));
    return defaultValue;
}

int CConfigItemBase::ReadIntIn(const QSettings& settings, const QString& key, int defaultValue,
                               int low, int high)
{
    return ReadInt(settings, key, defaultValue,
                   [low, high](int v) { return v >= low && v <= high; });
}

int CConfigItemBase::ReadIntOf(const QSettings& settings, const QString& key, int defaultValue,
                               std::initializer_list<int> allowed)
{
    const std::vector<int> values(allowed);
    // Capturing by reference is fine because ReadInt calls the check before it returns and does
    // not keep it.
    return ReadInt(settings, key, defaultValue, [&values](int v) {
        return std::find(values.begin(), values.end(), v) != values.end();
    });
}

// Returns one more than the highest usable index. With count 5 and groups 0, 1, 2 and 7 present, 7
// is beyond the count, so the result is 3 and the shortfall is logged. Gaps are not closed: groups
// 0 and 2 with count 3 also give 3, so a caller can meet an absent group 1.
int CConfigItemBase::ReadableGroupCount(const QSettings& settings, const QString& prefix,
                                        const QString& countKey)
{
    const QVariant value = settings.value(countKey);
    if (!value.isValid())
        return 0;
    bool ok = false;
    const int count = value.toString().trimmed().toInt(&ok, 10);
    const bool damaged = !ok || count < 0;
    if (!damaged && count == 0)
        return 0;
    int last = -1;
    // childGroups lists the groups directly below the open group, so the prefix must be relative
    // to that group.
    for (const QString& group : settings.childGroups()) {
        if (!group.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int index = group.mid(prefix.size()).toInt(&isNumber, 10);
        // Starting from -1 rules out negative indexes. With a damaged count there is no upper
        // limit: "-2" with groups 0 and 3 gives 4.
        if (isNumber && index > last && (damaged || index < count))
            last = index;
    }
    if (damaged)
        LogIniSkip(QStringLiteral("%1 = %2 is no count; %3")
                       .arg(countKey, value.toString(),
                            last < 0 ? QStringLiteral("no %1 group is present").arg(prefix)
                                     : QStringLiteral("the groups present, %1 to %2, are read")
                                           .arg(prefix + QLatin1Char('0'),
                                                prefix + QString::number(last))));
    else if (last + 1 < count)
        LogIniSkip(QStringLiteral("%1 groups counted %2, present up to %3; the rest skipped")
                       .arg(prefix)
                       .arg(count)
                       .arg(last + 1));
    return last + 1;
}

void CConfigItemBase::LogIniSkip(const QString& what)
{
    DEBUG_ABNORMAL(QStringLiteral("AppBasicCfg.ini: %1\n").arg(what).toUtf8().constData());
}
