/*
 * Picks a UI language name from an index file, opens that language's INI file and answers text
 * lookups from it by key. Initial must run before any lookup, because GetResourceString reads
 * through the settings object it leaves open in the "text" group. Quit closes that object, after
 * which lookups return an empty string until Initial runs again.
 */
#include "CLanguageSrc.h"

#include "CDebugLog.h"

#include <QLocale>
#include <QSettings>

#include <cstdio>
#include <cstring>

namespace {

const char* const kIniCodec = "UTF-8";

QSettings* OpenIni(const QString& path)
{
    QSettings* settings = new QSettings(path, QSettings::IniFormat);
    settings->setIniCodec(kIniCodec);
    return settings;
}

} // namespace

CLanguageSrc::CLanguageSrc()
    : m_pSettings(nullptr)
{
}

CLanguageSrc::~CLanguageSrc()
{
    Quit();
}

bool CLanguageSrc::Initial(const char* appDir, unsigned long languageId)
{
    return Initial(appDir, languageId, QLocale::system().name());
}

bool CLanguageSrc::Initial(const char* appDir, unsigned long languageId,
                           const QString& systemLocale)
{
    // A null appDir returns before Quit, so a language file that is already open stays in use.
    if (!appDir)
        return false;
    m_strAppDir = QString::fromUtf8(appDir);

    m_strLanguageName = LanguageNameFromIndex(languageId);
    // Empty covers both an index without a matching entry and a rejected name; the locale then
    // decides.
    if (m_strLanguageName.isEmpty()) {
        m_strLanguageName = systemLocale == QLatin1String("zh_CN")
                                ? QStringLiteral("Chinese (PRC)")
                                : QStringLiteral("English (United States)");
    }

    Quit();
    // The two-argument arg() substitutes both parts in one pass, so a "%2" inside the folder path
    // is not replaced. A missing file still gives true, and lookups then come back empty.
    m_pSettings = OpenIni(QStringLiteral("%1/language/%2.ini").arg(m_strAppDir, m_strLanguageName));
    m_pSettings->beginGroup(QStringLiteral("text"));
    return true;
}

QString CLanguageSrc::LanguageNameFromIndex(unsigned long languageId) const
{
    QSettings index(QStringLiteral("%1/language/LanguageIndex.ini").arg(m_strAppDir),
                    QSettings::IniFormat);
    index.setIniCodec(kIniCodec);

    // Read before beginGroup, which would otherwise prefix the key with "languages/".
    const QString selected = index.value(QStringLiteral("info/languagesSel")).toString();
    index.beginGroup(QStringLiteral("languages"));
    // A stored selection overrides languageId; otherwise 1033 becomes the key "0x0409".
    const QString key = selected.isEmpty()
                            ? QStringLiteral("0x%1").arg(languageId, 4, 16, QLatin1Char('0'))
                            : selected;
    const QString name = index.value(key).toString();
    if (!name.isEmpty() && !IsPlainFileName(name)) {
        // The name becomes part of a path: one that leaves the language folder is not used.
        const QByteArray message =
            "language name \"" + name.toUtf8() + "\" is not a plain file name; ignored\n";
        DEBUG_ABNORMAL(message.constData());
        return QString();
    }
    return name;
}

void CLanguageSrc::Quit()
{
    delete m_pSettings;
    // Cleared so that a repeated Quit, or the destructor after it, deletes nothing twice.
    m_pSettings = nullptr;
}

QString CLanguageSrc::GetResourceString(const char* key) const
{
    if (!key || !*key || !m_pSettings)
        return QString();
    return m_pSettings->value(QString::fromUtf8(key)).toString();
}

bool CLanguageSrc::GetSysResourseFullPath(char* buffer, int size, const char* directory,
                                          const char* file) const
{
    static const char kFolder[] = "/language/";
    if (!buffer || size <= 0 || !directory || !file)
        return false;
    const size_t length = std::strlen(directory) + (sizeof(kFolder) - 1) + std::strlen(file);
    // Equality fails too, as the terminator needs a byte: "/a" and "b.ini" give 2 + 10 + 5 = 17
    // characters and need size 18.
    if (length >= static_cast<size_t>(size))
        return false;
    std::snprintf(buffer, size, "%s%s%s", directory, kFolder, file);
    return true;
}

QString CLanguageSrc::GetSkinPath(const char*) const
{
    return QString();
}

bool CLanguageSrc::IsPlainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."));
}
