/*
 * Reads and writes the client's ini settings through short-lived QSettings objects, with no cached
 * values between calls. Setters hand their key-value pairs to one write helper, which saves them
 * together with owner-only rights; clearing a password wait removes keys and saves directly.
 * Getters treat the file as text that may have been edited by hand: most parse it themselves and
 * fall back to a default or 0 when it is missing or malformed. Security answers pass through a
 * hash on the way in and a hash check when compared, so no getter can return the typed answer.
 */
#include "CAppBasicConfig.h"

#include "CAppHelper.h"

#include <QvAssert.h>
#include <Tessel.h>

#include <QByteArray>
#include <QSettings>

#include <cstring>
#include <memory>

namespace
{

// The part before the slash is the section in the ini file, the part after it the key within that
// section.
const char HISTORY_KEY[] = "LoginServerList/LOGIN_USERNAME";
const char P2P_ADDR_KEY[] = "P2PServer/P2PAddr";
const char P2P_PORT_KEY[] = "P2PServer/P2PPort";
const char AUTO_REPORT_PORT_KEY[] = "AutoReport/Port";
const char RESET_PASSWORD_KEY[] = "PasswordReset/Password";

QString QuestionKey(int group)
{
    return QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_%1").arg(group);
}

QString AnswerKey(int group)
{
    return QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_%1").arg(group);
}

// The kind becomes part of the key, so each kind has its own count and time: "LOGIN" gives
// PWD_RETRY_WAIT/LOGIN_FAILURES.
QString WaitCountKey(const QString& kind)
{
    return QStringLiteral("PWD_RETRY_WAIT/%1_FAILURES").arg(kind);
}

QString WaitUntilKey(const QString& kind)
{
    return QStringLiteral("PWD_RETRY_WAIT/%1_NOT_BEFORE").arg(kind);
}

std::unique_ptr<QSettings> OpenIni(const QString& path)
{
    std::unique_ptr<QSettings> settings(new QSettings(path, QSettings::IniFormat));
    // Has to come before any value is read or written, because Qt applies the codec when it parses
    // the file.
    settings->setIniCodec("UTF-8");
    return settings;
}

// The stored form of an answer: the empty text stays empty, so "no answer" reads as such.
bool HashAnswer(const QString& answer, QString& stored)
{
    // Cleared first, so the caller finds an empty text, not an old hash, when hashing fails.
    stored.clear();
    if (answer.isEmpty())
        return true;
    QByteArray text = answer.toUtf8();
    char form[TESSEL_PASSWORD_HASH_LEN + 1] = {0};
    const bool made = TESSEL_HashUserPassword(text.constData(), form, sizeof(form));
    // Overwrites the UTF-8 copy of the answer before its memory is released; the caller's QString
    // is untouched.
    text.fill('\0');
    if (made)
        stored = QString::fromLatin1(form);
    return made;
}

bool AnswerMatches(const QString& typed, const QString& stored)
{
    // An empty stored form means no answer was registered, so nothing matches it, not even an
    // empty typed answer.
    if (stored.isEmpty())
        return false;
    QByteArray text = typed.toUtf8();
    const bool match = TESSEL_VerifyUserPassword(text.constData(), stored.toLatin1().constData());
    text.fill('\0');
    return match;
}

} // namespace

const char* const CAppBasicConfig::DEFAULT_P2P_ADDR = "p2p.quillview.example";
const char* const CAppBasicConfig::DEFAULT_RESET_PASSWORD = "Reset1";

// The path is worked out once, here, from the application name, so that name must be set before
// this object is built.
CAppBasicConfig::CAppBasicConfig()
    : m_nHistoryCapacity(10)
    , m_strIniPath(CAppHelper::GetAppBasicConfigFile())
    , m_dwCurrLoginUserID(0)
    , m_CurrAppNodeType(0)
{
    QV_ASSERT(!m_strIniPath.isEmpty());
}

// All pairs go into one save, so a question and its answer hash are not written by separate saves.
bool CAppBasicConfig::WriteValues(const std::list<std::pair<QString, QVariant>>& values)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    for (const auto& value : values)
        settings->setValue(value.first, value.second);
    return CAppHelper::SyncSettingsOwnerOnly(*settings);
}

// ---------------------------------------------------------------------------------------------
// Login-name history

void CAppBasicConfig::GetHistroyLoginUser(std::list<QString>& names)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    const QVariant value = settings->value(QLatin1String(HISTORY_KEY));
    // With no stored history the caller's list stays as it was; names are only ever appended.
    if (!value.isValid())
        return;
    const QByteArray blob = value.toByteArray();
    // A hand-edited value may be short: only whole records are read.
    const int records = qMin(m_nHistoryCapacity, blob.size() / LOGIN_NAME_RECORD);
    for (int i = 0; i < records; ++i) {
        const char* record = blob.constData() + i * LOGIN_NAME_RECORD;
        // An empty name marks an unused slot, which is how the zero padding written by
        // SetHistoryLoginUser is skipped. The in-use byte is not consulted.
        if (record[LOGIN_NAME_FIELD] == 0)
            continue;
        // The search stops at the end of the name field, so a name without a terminator is read as
        // 128 bytes and does not run into the next record.
        const void* end = std::memchr(record, 0, LOGIN_NAME_FIELD);
        const int length =
            end ? static_cast<int>(static_cast<const char*>(end) - record) : LOGIN_NAME_FIELD;
        names.push_back(QString::fromUtf8(record, length));
    }
}

void CAppBasicConfig::SetHistoryLoginUser(std::list<QString>& names)
{
    // Drops from the front, where the oldest names are, and shortens the caller's own list too: of
    // 12 names the first 2 go.
    while (static_cast<int>(names.size()) > m_nHistoryCapacity)
        names.pop_front();
    QByteArray blob;
    blob.reserve(m_nHistoryCapacity * LOGIN_NAME_RECORD);
    for (const QString& name : names) {
        QString cut = name;
        // At most 127 bytes remain, so the zero-filled record below keeps a terminator inside its
        // 128-byte field.
        CAppHelper::StringCutBytesByUTF8(cut, LOGIN_NAME_MAX_BYTES);
        const QByteArray utf8 = cut.toUtf8();
        char record[LOGIN_NAME_RECORD] = {0};
        std::memcpy(record, utf8.constData(), static_cast<size_t>(utf8.size()));
        record[LOGIN_NAME_FIELD] = 1;
        blob.append(record, LOGIN_NAME_RECORD);
    }
    // Pads the value to its fixed length of 10 * 132 = 1320 bytes: 3 names take 396, so 924 zeros
    // follow. The count was limited above, so the difference cannot be negative.
    blob.append(QByteArray(m_nHistoryCapacity * LOGIN_NAME_RECORD - blob.size(), '\0'));
    WriteValues({{QLatin1String(HISTORY_KEY), blob}});
}

// ---------------------------------------------------------------------------------------------
// Password protection

bool CAppBasicConfig::SetPWDProtectedGroup(int group, const QString& question,
                                           const QString& answer)
{
    QString stored;
    // Hashing comes before the write, so a failure leaves the pair already in the file unchanged.
    if (!HashAnswer(answer, stored))
        return false;
    return WriteValues({{QuestionKey(group), question}, {AnswerKey(group), stored}});
}

bool CAppBasicConfig::GetPWDProtectedGroup(int group, QString& question, QString& answer)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    question = settings->value(QuestionKey(group)).toString();
    answer = settings->value(AnswerKey(group)).toString();
    return !answer.isEmpty();
}

bool CAppBasicConfig::SetPWDProtectedGroup1(QString question, QString answer)
{
    return SetPWDProtectedGroup(1, question, answer);
}

bool CAppBasicConfig::SetPWDProtectedGroup2(QString question, QString answer)
{
    return SetPWDProtectedGroup(2, question, answer);
}

bool CAppBasicConfig::GetPWDProtectedGroup1(QString& question, QString& answer)
{
    return GetPWDProtectedGroup(1, question, answer);
}

bool CAppBasicConfig::GetPWDProtectedGroup2(QString& question, QString& answer)
{
    return GetPWDProtectedGroup(2, question, answer);
}

bool CAppBasicConfig::HasPWDProtection()
{
    QString question1, answer1, question2, answer2;
    // The return values are ignored because the texts are tested below: a pair needs its question
    // as well as its answer.
    GetPWDProtectedGroup1(question1, answer1);
    GetPWDProtectedGroup2(question2, answer2);
    const bool first = !question1.isEmpty() && !answer1.isEmpty();
    const bool second = !question2.isEmpty() && !answer2.isEmpty() && question2 != question1;
    return first || second;
}

int CAppBasicConfig::MatchPWDProtected(const QString& question, const QString& answer)
{
    QString question1, answer1, question2, answer2;
    GetPWDProtectedGroup1(question1, answer1);
    GetPWDProtectedGroup2(question2, answer2);
    // The question is compared first, which spares the slow hash check for a pair that cannot
    // match. If both pairs hold the same question, a wrong answer to the first is still tried
    // against the second.
    if (question == question1 && AnswerMatches(answer, answer1))
        return 1;
    if (question == question2 && AnswerMatches(answer, answer2))
        return 2;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Waits after wrong passwords

bool CAppBasicConfig::SetPasswordWait(const QString& kind, int failures, qint64 notBeforeMs)
{
    // The time is stored as decimal text, and GetPasswordWait parses it back as a 64-bit number.
    if (failures > 0)
        return WriteValues({{WaitCountKey(kind), failures},
                            {WaitUntilKey(kind), QString::number(notBeforeMs)}});
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    // With nothing to remove, success is reported without touching the file, so clearing a wait
    // that does not exist costs no save.
    if (!settings->contains(WaitCountKey(kind)) && !settings->contains(WaitUntilKey(kind)))
        return true;
    settings->remove(WaitCountKey(kind));
    settings->remove(WaitUntilKey(kind));
    return CAppHelper::SyncSettingsOwnerOnly(*settings);
}

void CAppBasicConfig::GetPasswordWait(const QString& kind, int& failures, qint64& notBeforeMs)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    bool countOk = false, timeOk = false;
    failures = settings->value(WaitCountKey(kind)).toString().toInt(&countOk);
    notBeforeMs = settings->value(WaitUntilKey(kind)).toString().toLongLong(&timeOk);
    // The two values are judged separately: a broken count becomes 0 without discarding a readable
    // time, and the reverse.
    if (!countOk || failures < 0)
        failures = 0;
    if (!timeOk)
        notBeforeMs = 0;
}

// ---------------------------------------------------------------------------------------------
// Device kinds and the P2P server

bool CAppBasicConfig::IsEnableAddType(const char* key)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    const QString text = settings
                             ->value(QStringLiteral("EnableAddDeviceType/") + QLatin1String(key),
                                     QStringLiteral("1"))
                             .toString();
    // Only the low byte counts: 256 gives 0 and switches the kind off, while 257 and -1 leave it
    // on.
    return (text.toInt() & 0xFF) != 0;
}

bool CAppBasicConfig::IsEnableAddIPC()
{
    return IsEnableAddType("IPC");
}

bool CAppBasicConfig::IsEnableAddDVR3()
{
    return IsEnableAddType("DVR3");
}

bool CAppBasicConfig::IsEnableAddTarn()
{
    return IsEnableAddType("Tarn");
}

bool CAppBasicConfig::IsEnableAddP2P()
{
    return IsEnableAddType("P2P");
}

bool CAppBasicConfig::GetP2PAddr(char* buf, int size)
{
    // Without a usable buffer nothing is written, yet the result is still true, so the return
    // value does not tell whether buf was filled.
    if (!buf || size <= 0)
        return true;
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    const QByteArray address =
        settings->value(QLatin1String(P2P_ADDR_KEY), QLatin1String(DEFAULT_P2P_ADDR))
            .toString()
            .toUtf8();
    // One byte is kept for the terminator: with a size of 16, the 21-byte default address is cut
    // to its first 15 bytes.
    const int n = qMin(address.size(), size - 1);
    std::memcpy(buf, address.constData(), static_cast<size_t>(n));
    buf[n] = '\0';
    return true;
}

int CAppBasicConfig::GetP2PPort()
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    return settings->value(QLatin1String(P2P_PORT_KEY), QString::number(DEFAULT_P2P_PORT))
        .toString()
        .toInt();
}

unsigned short CAppBasicConfig::GetAutoReportPort()
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    bool number = false;
    const int port = settings->value(QLatin1String(AUTO_REPORT_PORT_KEY)).toString().toInt(&number);
    // An absent key reads as empty text, which fails the number test, so it takes the same path as
    // 0, 65536 or letters: the default port.
    return number && port > 0 && port <= 65535 ? static_cast<unsigned short>(port)
                                               : DEFAULT_AUTO_REPORT_PORT;
}

void CAppBasicConfig::GetResetPassword(char* buf, int size)
{
    if (!buf || size <= 0)
        return;
    std::memset(buf, 0, static_cast<size_t>(size));
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    // Qt reads an unquoted text holding commas as a list: the commas belong to the password.
    const QVariant value = settings->value(QLatin1String(RESET_PASSWORD_KEY));
    const QString configured = value.type() == QVariant::StringList
                                   ? value.toStringList().join(QLatin1Char(','))
                                   : value.toString();
    QByteArray text = configured.toUtf8();
    // Characters and bytes are limited separately: 16 characters of three bytes each pass the
    // first test but need a buffer of at least 49 bytes.
    if (configured.isEmpty() || configured.size() > RESET_PASSWORD_MAX_CHARS || text.size() >= size)
        text = QByteArray(DEFAULT_RESET_PASSWORD);
    // Tested again because the text may now be the default, which could be too long for a very
    // small buffer; buf then stays an empty string. The strict comparison leaves at least one zero
    // from the memset as terminator.
    if (text.size() < size)
        std::memcpy(buf, text.constData(), static_cast<size_t>(text.size()));
    text.fill('\0');
}

void CAppBasicConfig::GetDeviceConnectionLimits(unsigned int& connectMs, unsigned int& keepAliveMs,
                                                unsigned int& silenceMs)
{
    std::unique_ptr<QSettings> settings = OpenIni(m_strIniPath);
    // Shares the one open settings object, so all three limits come from the same reading of the
    // file.
    auto limit = [&settings](const char* key) -> unsigned int {
        bool ok = false;
        const qlonglong ms =
            settings->value(QStringLiteral("DeviceConnection/") + QLatin1String(key)).toString()
                .toLongLong(&ok);
        if (!ok || ms <= 0)
            return 0;
        // 100 becomes 500 and 7200000 becomes 3600000. Parsing as 64 bits lets a number too large
        // for an unsigned int, such as 5000000000, be capped as well; the capped result always
        // fits the cast.
        return static_cast<unsigned int>(qBound<qlonglong>(500, ms, 3600000));
    };
    connectMs = limit("ConnectLimitMs");
    keepAliveMs = limit("KeepAliveMs");
    silenceMs = limit("SilenceLimitMs");
}

CTypeCheck::_ulmo_node_type_def_
CAppBasicConfig::SetCurrAppNodeType(CTypeCheck::_ulmo_node_type_def_ type)
{
    const CTypeCheck::_ulmo_node_type_def_ previous = m_CurrAppNodeType;
    m_CurrAppNodeType = type;
    return previous;
}
