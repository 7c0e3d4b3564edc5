/*
 * Keeps the start-up flags, restart interval and time, and login name and password, and converts
 * them between members, ini keys, XML elements and change records. The password takes part in the
 * XML and record paths but not in the ini path, so it is empty after each successful Load until a
 * record brings one. UpdateData compares every field before it takes a record and sends a notice;
 * SaveTo is a separate step.
 */
#include "CCfgItem_SysMaintainSet.h"

#include "CFieldText.h"

#include <QDomDocument>
#include <QSettings>

#include <cstring>

namespace {

// Shared by Load and SaveTo. With another spelling Load would find none of the stored values and
// give the defaults.
const char* const GROUP = "SYA_MAINTAIN_CONFIG";

} // namespace

CCfgItem_SysMaintainSet::CCfgItem_SysMaintainSet()
    : m_byAutoLogin(0), m_byAutoStart(0), m_byRestartPC(0), m_nIntervalDay(0), m_ullRebootTime(0)
{
    // Both texts start as empty strings, so CFieldText can read them before anything is loaded.
    std::memset(m_szUserName, 0, sizeof(m_szUserName));
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
}

CCfgItem_SysMaintainSet::~CCfgItem_SysMaintainSet()
{
    // The password does not outlive the item in freed memory.
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
}

bool CCfgItem_SysMaintainSet::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendValueElement(doc, "auto_login_next", QString::number(m_byAutoLogin));
    AppendValueElement(doc, "auto_start", QString::number(m_byAutoStart));
    AppendValueElement(doc, "restart_PC", QString::number(m_byRestartPC));
    AppendValueElement(doc, "Interval_day", QString::number(m_nIntervalDay));
    AppendValueElement(doc, "reboot_time", QString::number(m_ullRebootTime));
    AppendValueElement(doc, "userName", CFieldText::Read(m_szUserName));
    AppendValueElement(doc, "password", CFieldText::Read(m_szPassword));
    return true;
}

bool CCfgItem_SysMaintainSet::xmlExplain(_tagServer_Start_Maintain_Param& record, QDomDocument doc)
{
    // Entry i here and entry i of numberNames belong together. A new number needs a line in both
    // arrays and a higher loop bound, or it is not read.
    tint32* const numbers[] = {&record.nAutoLogin, &record.nAutoStart, &record.nRestartPC,
                               &record.nIntervalDay};
    const char* const numberNames[] = {"auto_login_next", "auto_start", "restart_PC",
                                       "Interval_day"};
    bool all = true;
    QString value;
    for (int i = 0; i < 4; ++i) {
        // Unreadable text gives 0 and does not count as missing; without the element the record's
        // number is left alone.
        if (FindValueElement(doc, numberNames[i], value))
            *numbers[i] = value.toInt(nullptr, 10);
        else
            all = false;
    }
    // Read apart from the loop because the field is 64 bits wide and the pointers above are to
    // 32-bit numbers.
    if (FindValueElement(doc, "reboot_time", value))
        record.ullRebootTime = value.toULongLong(nullptr, 10);
    else
        all = false;
    if (FindValueElement(doc, "userName", value))
        CFieldText::Write(record.szUserName, value);
    else
        all = false;
    if (FindValueElement(doc, "password", value))
        CFieldText::Write(record.szPassword, value);
    else
        all = false;
    return all;
}

// Values outside the allowed lists become 0: a flag of 2 is read as 0, and so is an interval of
// 12, which lies between the listed 10 and 15. When the settings cannot be opened, the members
// keep what they had.
bool CCfgItem_SysMaintainSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    settings->beginGroup(QLatin1String(GROUP));
    m_byAutoLogin =
        static_cast<tint8>(ReadIntOf(*settings, QStringLiteral("auto_login_next"), 0, {0, 1}));
    m_byAutoStart = static_cast<tint8>(ReadIntOf(*settings, QStringLiteral("auto_start"), 0, {0, 1}));
    m_byRestartPC = static_cast<tint8>(ReadIntOf(*settings, QStringLiteral("restart_PC"), 0, {0, 1}));
    // The intervals the start-up page offers, 0 for none chosen.
    m_nIntervalDay =
        ReadIntOf(*settings, QStringLiteral("lInterval_day"), 0, {0, 5, 7, 10, 15, 20, 25, 30});
    // A missing or unreadable time gives 0, the same as the constructor's value.
    m_ullRebootTime = settings->value(QStringLiteral("reboot_time"), 0).toULongLong();
    CFieldText::Write(m_szUserName, settings->value(QStringLiteral("userName")).toString());
    // The password is not kept in the file; a stored one from an older save is not taken.
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
    settings->endGroup();
    return true;
}

bool CCfgItem_SysMaintainSet::SaveTo(QSettings& settings)
{
    settings.beginGroup(QLatin1String(GROUP));
    settings.setValue(QStringLiteral("auto_login_next"), static_cast<int>(m_byAutoLogin));
    settings.setValue(QStringLiteral("auto_start"), static_cast<int>(m_byAutoStart));
    settings.setValue(QStringLiteral("restart_PC"), static_cast<int>(m_byRestartPC));
    // The ini key begins with a small l, unlike the XML element "Interval_day". Load reads this
    // spelling, so the two must change together.
    settings.setValue(QStringLiteral("lInterval_day"), m_nIntervalDay);
    settings.setValue(QStringLiteral("reboot_time"), static_cast<qulonglong>(m_ullRebootTime));
    settings.setValue(QStringLiteral("userName"), CFieldText::Read(m_szUserName));
    // A password in the clear left by an older save goes away.
    settings.remove(QStringLiteral("password"));
    settings.endGroup();
    return true;
}

bool CCfgItem_SysMaintainSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagServer_Start_Maintain_Param>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SERVER_START_MAINTAIN,
        [this](const _tagServer_Start_Maintain_Param& record, int) {
            // The password is part of the comparison, so a record that changes nothing else is
            // still taken and announced, although SaveTo writes no password. When all seven fields
            // match, neither the members change nor a notice goes out.
            if (record.nAutoLogin == m_byAutoLogin && record.nAutoStart == m_byAutoStart &&
                record.nRestartPC == m_byRestartPC && record.nIntervalDay == m_nIntervalDay &&
                record.ullRebootTime == m_ullRebootTime &&
                CFieldText::Equal(record.szUserName, m_szUserName) &&
                CFieldText::Equal(record.szPassword, m_szPassword))
                return;
            // The record carries the flags in wider integers; the comparison above runs before
            // they are narrowed to the member type.
            m_byAutoLogin = static_cast<tint8>(record.nAutoLogin);
            m_byAutoStart = static_cast<tint8>(record.nAutoStart);
            m_byRestartPC = static_cast<tint8>(record.nRestartPC);
            m_nIntervalDay = record.nIntervalDay;
            m_ullRebootTime = record.ullRebootTime;
            CFieldText::Copy(m_szUserName, record.szUserName);
            CFieldText::Copy(m_szPassword, record.szPassword);
            SendModifyNotice("Server_Start_Maintain_Param");
        });
    return true;
}
