/*
 * Tests the configuration items for maintenance settings, the manual alarm output, log days and
 * the default right. A record is put in a pack block and passed to the manager's Update, which
 * changes the item's XML document and sends a notice only where the value differs. SaveAllConfig
 * then writes the ini file, which is read back through ReadIniWithPython, and a reload shows what
 * survives. The auto-login password is the exception: it is held in memory but kept out of the
 * file.
 */
#include "ConfigTestSupport.h"

#include "CCfgItem_SysMaintainSet.h"

#include <QFile>

#include <cstring>

namespace {

using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

_tagServer_Start_Maintain_Param Maintain(const char* user, const char* password, tuint64 reboot = 0)
{
    _tagServer_Start_Maintain_Param record;
    // Zeroing first, and copying one byte less than the array holds, leaves both strings
    // terminated however long the input is.
    std::memset(&record, 0, sizeof(record));
    record.nAutoLogin = 1;
    record.nAutoStart = 1;
    record.nRestartPC = 0;
    std::strncpy(record.szUserName, user, sizeof(record.szUserName) - 1);
    std::strncpy(record.szPassword, password, sizeof(record.szPassword) - 1);
    record.nIntervalDay = 7;
    record.ullRebootTime = reboot;
    return record;
}

_tagAlarm_Manual_Trigger_Param Trigger(tuint64 device, tint32 index, const char* name,
                                       tint32 enable)
{
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof(record));
    record.dwDeviceID = device;
    record.nAlarmOutIndex = index;
    std::strncpy(record.szAlarmName, name, sizeof(record.szAlarmName) - 1);
    record.nEnable = enable;
    return record;
}

class MaintainItemsTest : public ConfigTest
{
protected:
    // Calls name T themselves because nested braces such as {{7}} give the compiler nothing to
    // deduce it from.
    template <typename T>
    size_t NoticesAfter(unsigned long itemID, std::initializer_list<T> records)
    {
        // Clearing first makes the result the count for this update alone; the notices stay in the
        // observer afterwards, so a caller can still look at the first one.
        m_Observer.m_Notices.clear();
        CConfigPack pack;
        AddBlock<T>(pack, itemID, OPERATOR_MODIFY, records);
        Manager()->Update(&pack);
        return m_Observer.m_Notices.size();
    }
};

TEST_F(MaintainItemsTest, MaintenanceChangesNotifyOnlyWhenSomethingDiffers)
{
    // Cut to 32 bits it would become 3487918203, so the checks on the record and on the document
    // text catch any narrowing on the way.
    const tuint64 reboot = 1700000000123ULL; // far above 2^32
    EXPECT_EQ(1u, NoticesAfter<_tagServer_Start_Maintain_Param>(
                      0x2000B, {Maintain("admin", "old", reboot)}));
    EXPECT_EQ(QStringLiteral("Server_Start_Maintain_Param"), m_Observer.m_Notices[0].strInfoType);
    EXPECT_EQ(1u, NoticesAfter<_tagServer_Start_Maintain_Param>(0x2000B,
                                                                {Maintain("admin", "new", reboot)}))
        << "only the password changed";
    EXPECT_EQ(0u, NoticesAfter<_tagServer_Start_Maintain_Param>(
                      0x2000B, {Maintain("admin", "new", reboot)}));

    // Zeroed, so that the values checked below can only come from xmlExplain.
    _tagServer_Start_Maintain_Param read;
    std::memset(&read, 0, sizeof(read));
    EXPECT_TRUE(CCfgItem_SysMaintainSet::xmlExplain(read, ItemDoc(267)));
    EXPECT_EQ(reboot, read.ullRebootTime);
    EXPECT_EQ(QString::number(reboot), ElementValue(ItemDoc(267), "reboot_time"));
    EXPECT_STREQ("admin", read.szUserName);
    EXPECT_STREQ("new", read.szPassword);
    EXPECT_EQ(1, read.nAutoLogin);
    EXPECT_EQ(7, read.nIntervalDay);

    // Missing elements leave the caller's fields alone; text that is no number gives 0.
    QDomDocument partial;
    QDomElement interval = partial.createElement(QStringLiteral("Interval_day"));
    interval.setNodeValue(QStringLiteral("soon"));
    partial.appendChild(interval);
    _tagServer_Start_Maintain_Param prepared = Maintain("keep", "keep");
    // The result is false because elements are missing, yet the 7 set by Maintain has become 0:
    // after a false return the record may be partly changed.
    EXPECT_FALSE(CCfgItem_SysMaintainSet::xmlExplain(prepared, partial));
    EXPECT_EQ(0, prepared.nIntervalDay);
    EXPECT_STREQ("keep", prepared.szUserName);
}

TEST_F(MaintainItemsTest, TheAutoLoginPasswordNeverReachesTheFile)
{
    WriteIni("[SYA_MAINTAIN_CONFIG]\nauto_login_next=1\nuserName=old\npassword=cleartext\n");
    Manager()->LoadConfig();
    EXPECT_EQ(QString(), ElementValue(ItemDoc(267), "password"))
        << "a stored password is not taken";
    // The password goes into the item here, so the save that follows has something to hold back.
    NoticesAfter<_tagServer_Start_Maintain_Param>(0x2000B, {Maintain("operator", "s3cret", 42)});
    Manager()->SaveAllConfig();

    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Searching the raw bytes finds either text under whatever key it might stand, which the
    // lookup of one key below would not. The old text must be gone too, so a save has to remove a
    // password line that was already in the file.
    EXPECT_FALSE(content.contains("s3cret"));
    EXPECT_FALSE(content.contains("cleartext"));

    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_FALSE(ini.contains("SYA_MAINTAIN_CONFIG/password"));
    // Key names in the file are not always the element names: the days are lInterval_day here but
    // Interval_day in the document.
    const std::pair<const char*, const char*> expected[] = {
        {"SYA_MAINTAIN_CONFIG/auto_login_next", "1"}, {"SYA_MAINTAIN_CONFIG/auto_start", "1"},
        {"SYA_MAINTAIN_CONFIG/restart_PC", "0"},      {"SYA_MAINTAIN_CONFIG/lInterval_day", "7"},
        {"SYA_MAINTAIN_CONFIG/reboot_time", "42"},    {"SYA_MAINTAIN_CONFIG/userName", "operator"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(QString::fromUtf8(e.second), ini.value(e.first)) << e.first;
    Reload();
    EXPECT_EQ(QStringLiteral("operator"), ElementValue(ItemDoc(267), "userName"));
    EXPECT_EQ(QStringLiteral("42"), ElementValue(ItemDoc(267), "reboot_time"));
}

TEST_F(MaintainItemsTest, ManualAlarmOutputChoiceAndItsClearing)
{
    EXPECT_EQ(1u,
              NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(12, 2, "Siren", 1)}));
    const QDomDocument chosen = ItemDoc(268);
    EXPECT_EQ(QStringLiteral("12"), ElementValue(chosen, "device_id"));
    EXPECT_EQ(QStringLiteral("2"), ElementValue(chosen, "alarm_out_index"));
    EXPECT_EQ(QStringLiteral("Siren"), ElementValue(chosen, "alarm_name"));
    EXPECT_EQ(QStringLiteral("1"), ElementValue(chosen, "alarm_enable"));
    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("12"), ini.value("ALARM_MANUAL_TRIGGER/device_id"));
    EXPECT_EQ(QStringLiteral("2"), ini.value("ALARM_MANUAL_TRIGGER/alarm_out_index"));
    EXPECT_EQ(QStringLiteral("1"), ini.value("ALARM_MANUAL_TRIGGER/alarm_enable"));
    EXPECT_EQ(QStringLiteral("Siren"), ini.value("ALARM_MANUAL_TRIGGER/alarm_name"));

    // The device deletion's clearing element.
    EXPECT_EQ(1u, NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(0, -1, "", 0)}));
    EXPECT_EQ(QStringLiteral("Alarm_Manual_Trigger_Param"), m_Observer.m_Notices[0].strInfoType);
    EXPECT_EQ(QStringLiteral("-1"), ElementValue(ItemDoc(268), "alarm_out_index"));
    // Equal to the cleared state already held, so clearing twice notifies once.
    EXPECT_EQ(0u, NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(0, -1, "", 0)}));

    // A high half in the device id always counts as a change; the low half is kept.
    const tuint64 high = (tuint64(1) << 32) | 12;
    // Brings back device 12 after the clearing, so the next update differs in the high half alone.
    EXPECT_EQ(1u,
              NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(12, 2, "Siren", 1)}));
    // high is 4294967308, but the item holds 12. Each comparison sees 4294967308 against 12, so
    // even the identical second update notifies.
    EXPECT_EQ(
        1u, NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(high, 2, "Siren", 1)}));
    EXPECT_EQ(
        1u, NoticesAfter<_tagAlarm_Manual_Trigger_Param>(0x2000E, {Trigger(high, 2, "Siren", 1)}));
    EXPECT_EQ(QStringLiteral("12"), ElementValue(ItemDoc(268), "device_id"));
}

TEST_F(MaintainItemsTest, MissingOutputIndexMeansNoOutputChosen)
{
    WriteIni("[ALARM_MANUAL_TRIGGER]\ndevice_id=5\nalarm_enable=1\n");
    Manager()->LoadConfig();
    // The index takes -1, the same value the clearing uses, and not the 0 that reading an absent
    // number usually gives.
    EXPECT_EQ(QStringLiteral("-1"), ElementValue(ItemDoc(268), "alarm_out_index"));
}

TEST_F(MaintainItemsTest, LogDaysAndDefaultRight)
{
    // 7 is already the value in force, so it gives no notice; 30 does.
    EXPECT_EQ(0u, NoticesAfter<_tagLocal_Log_Maintian_Param>(0x2000C, {{7}}));
    EXPECT_EQ(1u, NoticesAfter<_tagLocal_Log_Maintian_Param>(0x2000C, {{30}}));
    EXPECT_EQ(QStringLiteral("Local_Log_Maintian_Param"), m_Observer.m_Notices[0].strInfoType);
    // The right already starts at 1, so both updates change nothing.
    EXPECT_EQ(0u, NoticesAfter<_tagUser_Right_Param>(0x2000D, {1}));
    EXPECT_EQ(0u, NoticesAfter<_tagUser_Right_Param>(0x2000D, {1}));

    // Both documents carry their value as a child text node.
    const QDomDocument right = ItemDoc(270);
    EXPECT_EQ(QStringLiteral("1"),
              right.elementsByTagName("DefaultRight").item(0).toElement().text());
    EXPECT_EQ(QStringLiteral("30"),
              ItemDoc(269).elementsByTagName("LogLiveDays").item(0).toElement().text());

    Manager()->SaveAllConfig();
    const QMap<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(QStringLiteral("30"), ini.value("LOG_MAINTAIN_CONFIG/LogLiveDays"));
    EXPECT_EQ(QStringLiteral("1"), ini.value("USER_RIGHT/DefaultRight"));
    Reload();
    EXPECT_EQ(QStringLiteral("30"), ElementValue(ItemDoc(269), "LogLiveDays"));
    EXPECT_EQ(QStringLiteral("1"), ElementValue(ItemDoc(270), "DefaultRight"));
}

} // namespace
