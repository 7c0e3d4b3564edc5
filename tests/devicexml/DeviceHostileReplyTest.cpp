// Faulty or hostile replies to the device-level and vehicle families: handled without a
// crash, a hang or a growing allocation, and no secret of a reply or request is logged.
#include "DeviceXmlTestSupport.h"

#include <QtGlobal>

#include <climits>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{

// The first test cuts each of these files into pieces and also loads it whole, so a file added
// here must parse in full and must come back from a save without the marker text.
const char* const kFixtures[] = {
    "queryBasicCfg.xml", "queryTimeCfg.xml", "queryNetCfg.xml", "queryDDNSCfg.xml", "queryEmailCfg.xml",
    "queryAbnormalTrigger.xml", "queryAlarmOutParam.xml", "queryUserList.xml", "disks.xml", "3gnet.xml",
    "vehicle.xml", "vehicle_alarms.xml", "mobile.xml", "wifi_list.xml", "sensors.xml",
};

// Every getter and setter of the device-level and vehicle families, writing back what was
// read, on outputs and sensors 0 to 3.
void ExerciseDeviceFamilies(CXmlParse& doc)
{
    // No result is checked in this function: a setter also receives the record that a failed
    // getter left behind, which is just what a broken reply produces. The callers judge by the
    // document or the log afterwards.
    QString text;
    int min = 0, max = 0;
    ID_VALUE_LIST list;
    doc.GetDeviceType();
    doc.GetProductType();
    doc.GetDeviceName(text);
    doc.SetDeviceName(text);
    // QString::toInt gives 0 for text that is no number or does not fit an int, so an unreadable
    // id is written back as 0. The same goes for the other toInt calls below.
    doc.SetDeviceID(doc.GetDeviceID(min, max).toInt());
    doc.GetSensorNum();
    doc.GetChannelNum();
    doc.GetAlarmOutNum();
    doc.IsAllCHOneResMain();
    doc.IsAllCHSubUseSameRate();
    doc.SetAuthorization(doc.GetAuthorization());
    doc.SetRecRecycle(doc.GetRecRecycle());
    doc.SetVideoFormat(doc.GetVideoFormat(list).toInt());
    doc.SetResolution(doc.GetResolution(list).toInt());
    doc.SetUserNum(doc.GetUserNumber(min, max).toInt());
    _VERSION_INFO_ version;
    doc.GetVersionInfo(version);
    doc.GetVersionInfo(QStringLiteral("firmware"));

    doc.SetDateFormat(doc.GetDateFormat(list));
    doc.SetTimeFormat(doc.GetTimeFormat(list));
    doc.SetTimeZone(doc.GetTimeZone());
    _TIME_SERVER_INFO_ server;
    doc.GetTimeServerInfo(server);
    // The sync switch is written as yes whatever the reply said, so this call can change the
    // document even when nothing was edited.
    doc.SetTimeServer(QStringLiteral("yes"), server.server);
    _DAYLIGHT_SAVING_TIME_ dst;
    doc.GetDaylightSavingTimeInfo(dst);
    doc.SetDaylightSavingTimeInfo(dst);

    _NETWORK_INFO_ network;
    doc.GetNetWorkInfo(network);
    doc.SetNetWorkInfo(network);
    _DDNS_INFO_ ddns;
    doc.GetDDNSInfo(ddns);
    doc.SetDDNSInfo(ddns);
    _EMAIL_INFO_ email;
    doc.GetEmailInfo(email);
    doc.SetEmailInfo(email);
    _3GNET_INFO_ mobile;
    doc.Get3GNetInfo(mobile);
    doc.Set3GNetInfo(mobile);

    // The names are tried on every document, whether or not the reply has such an item, so both
    // calls must cope with a missing one.
    for (const char* item : {"disk_full", "ip_conflict", "no_disk"}) {
        _OTHER_ALARM_INFO_ info;
        doc.GetAbnormalItemInfo(QString::fromLatin1(item), info);
        doc.SetAbnormalItemInfo(QString::fromLatin1(item), info);
    }
    doc.SetFreeSizeSel(doc.GetFreeSizeInfo(list).toInt());
    doc.GetFreeSizeSel();
    _DEV_BUZZER_INFO_ buzzer;
    doc.GetDevBuzzerInfo(buzzer);
    doc.SetDevBuzzerInfo(buzzer);
    std::list<_DISK_INFO_> disks;
    doc.GetDiskInfo(disks);

    _USER_INFO_ users;
    doc.GetUserInfo(users);
    // A cut reply can leave the map empty, and begin() of an empty map must not be dereferenced.
    // Raising the level makes the first account differ from the loaded one, which gives
    // SetUserInfo a modification to write.
    if (!users.users.empty())
        users.users.begin()->second.level += 1;
    // operator[] inserts an account that has nothing but a name, so the save has one to add as
    // well. The key -1 is no device number; the save has to find a free one.
    users.users[-1].name = QStringLiteral("new");
    doc.SetUserInfo(users);

    _CAR_INFO_ car;
    doc.GetCarInfo(car);
    doc.SetCarInfo(car);
    _CAR_MSG_INFO_ message;
    doc.GetCarMessageInfo(message);
    doc.SetCarMessageInfo(message);
    doc.GetCarSensorNum();
    _WIFI_INFO_ wifi;
    doc.GetWifiInfo(wifi);
    doc.SetWifiInfo(wifi);
    std::list<_WIFI_ITEM_INFO_> points;
    doc.GetWifiItemInfo(points);
    _SERVER_INFO_ center;
    doc.GetServerInfo(center);
    doc.SetServerInfo(center);
    _OFF_ON_INFO_ power;
    doc.GetOffOnInfo(power);
    doc.SetOffOnInfo(power);
    _CAR_SPEED_INFO_ speed;
    doc.GetCarSpeedAlarmInfo(speed);
    doc.SetCarSpeedAlarmInfo(speed);
    _CAR_ACCE_INFO_ acce;
    doc.GetCarAcceAlarmInfo(acce);
    doc.SetCarAcceAlarmInfo(acce);
    _CAR_TEMP_INFO_ temperature;
    doc.GetCarTempAlarmInfo(temperature);
    doc.SetCarTempAlarmInfo(temperature);

    // A record read from one index is written to the next, so values of one output or sensor land
    // on another. In the last pass, n = 3, the setters are called with index 4.
    for (int n = 0; n < 4; ++n) {
        _ALARM_OUT_INFO_ output;
        doc.GetAlarmOutInfo(n, output);
        doc.SetAlarmOutInfo(n + 1, output);
        // The one map serves all three pairs of calls and is not cleared here in between, so a
        // setter may be handed a schedule that already held entries before its getter ran.
        WEEK_SCHEDULE_MAP schedule;
        doc.GetAlarmOutSchduleInfo(n, schedule);
        doc.SetAlarmOutSchduleInfo(n + 1, schedule);
        doc.GetSensorSchduleInfo(n, schedule);
        doc.SetSensorSchduleInfo(n + 1, schedule);
        _SENSOR_INFO_ sensor;
        doc.GetCarSensorInfoBySensorNum(n, sensor);
        doc.SetCarSensorInfoBySensorNum(n + 1, sensor);
        doc.GetCarSensorSchduleInfo(n, schedule);
        doc.SetCarSensorSchduleInfo(n + 1, schedule);
    }
    // Printing comes last so that it covers everything the setters left in the tree. The text is
    // dropped, as a caller that needs it prints the document itself.
    doc.SetUrl(QStringLiteral("editUser"));
    doc.GetXml();
}

// Collects every message the Qt log receives while it lives.
class CLogCapture
{
public:
    // Qt hands back the handler it replaces, and that one is kept for the destructor. The line
    // list is shared by all instances, so it is cleared here, and a second capture alive at the
    // same time would wipe the lines of the first.
    CLogCapture() : m_pPrevious(qInstallMessageHandler(&CLogCapture::Handler)) { s_lines.clear(); }
    // Without this the handler would stay installed after the test and go on collecting the
    // messages of later ones.
    ~CLogCapture() { qInstallMessageHandler(m_pPrevious); }
    const QStringList& Lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer, so the handler has to be static and can reach static data
    // only. Messages are not passed on to the previous handler while the capture lives.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines << message; }
    static QStringList s_lines;
    QtMessageHandler m_pPrevious;
};
QStringList CLogCapture::s_lines;

} // namespace

TEST(DeviceHostileReplyTest, RepliesCutAnywhereAreReadAsFarAsTheyGo)
{
    for (const char* name : kFixtures) {
        const QByteArray full = ReadFixture(QString::fromLatin1(name));
        // Counts the bytes up to and including the root's end tag. For "<a><b/></a>" and a line
        // break, the last "</" is at 7 and the next ">" is 3 further on, so the result is 7 + 3 +
        // 1 = 11 of 12 bytes.
        const int complete = full.lastIndexOf("</") + full.mid(full.lastIndexOf("</")).indexOf('>') + 1;
        // Cuts fall at 0, 37, 74 and so on, which includes the empty reply. The loop stops short
        // of the full size, so the whole reply is loaded separately below.
        for (int cut = 0; cut < full.size(); cut += 37) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            CXmlParse doc;
            // A cut behind the root's end tag loses nothing but trailing text and must still load,
            // while an earlier one must be refused. The check does not stop the test, so the
            // families also run on a document whose load failed.
            EXPECT_EQ(cut >= complete, doc.LoadXml(full.left(cut)));
            ExerciseDeviceFamilies(doc);
        }
        CXmlParse doc;
        ASSERT_TRUE(doc.LoadXml(full)) << name;
        ExerciseDeviceFamilies(doc);
        // After a full read and save, no setter may have stored the NODE_NOT_EXIST text as if it
        // were a value from the device.
        EXPECT_FALSE(doc.GetXml().contains(QLatin1String(CXmlParse::NODE_NOT_EXIST))) << name;
    }
}

TEST(DeviceHostileReplyTest, HostileReplyPerFamily)
{
    // The two limits span the whole int range, and their difference, 4294967295, does not fit an
    // int. The leading space lets the text follow an element name directly.
    const QByteArray wideRange = " min=\"-2147483648\" max=\"2147483647\"";
    // Each body is well-formed XML with bad content: numbers just past a type's limits, such as
    // 2147483648 for int, plus missing, repeated, nested or empty elements. The users entry holds
    // the account number 9223372036854775807, so the account that the exercise adds cannot be
    // numbered one above the largest.
    const struct {
        const char* family;
        QByteArray body;
    } cases[] = {
        {"identity", "<name max_len=\"99999999999\">////</name><id min=\"x\" max=\"-\">\xe2\x80\xae</id>"
                     "<video_format sel=\"-2147483649\"><item/><item id=\"1e3\"/></video_format><version><version/></version>"},
        {"time", "<date_format sel=\"9999999999\"/><time_zone>-99999999999</time_zone><time_server sync=\"yes\">"
                 "!!!=</time_server><daylight_saving_time><weekmode><a/><b><hour hourmode=\"yes\"><x/></hour></b>"
                 "</weekmode><daymode sel=\"yes\"><begin_time><e/></begin_time></daymode></daylight_saving_time>"},
        {"network", "<network><http_port min=\"99999999999\">-1</http_port><addr_info dhcp=\"\"/></network>"
                    "<ddns><protocol sel=\"a\"><!--x--><p/><p support_username=\"yes\"/></protocol>"
                    "<server_port>70000</server_port></ddns>"},
        {"email", "<email_info><receivers max_count=\"2147483648\"><receiver id=\"2147483647\"/><receiver id=\"-2147483648\">"
                  "<name>====</name></receiver><receiver/><receiver id=\"1\"><email_addr><a/></email_addr></receiver>"
                  "</receivers></email_info>"},
        {"exceptions", "<disk_full alarmout_mask=\"-1\"/><alarmouts count=\"-5\"><alarmout index=\"0\"><hold_time_list_sec" +
                           wideRange + "/></alarmout><alarmout/></alarmouts><buzzer><hold_time_list_sec" + wideRange +
                           "/></buzzer><a><b><disk_info/></b><disk_info><disk_info/></disk_info></a>"},
        {"users", "<users user_max_num=\"-1\"><user_right><r id=\"0\" ch_right=\"yes\"><c id=\"9223372036854775807\">yes</c>"
                  "</r><r id=\"0\" ch_right=\"no\"/></user_right><userlist><u id=\"9223372036854775807\"><right>"
                  "<i id=\"0\" chmask=\"99999999999999999999999\">yes</i><i id=\"0\">no</i></right></u>"
                  "<u id=\"-9223372036854775808\"/><u id=\"99999999999999999999\"/></userlist>"
                  "<addusers><user id=\"1\"/></addusers><modifyusers/></users>"},
        {"3g", "<_3Gnet_info><switch><on/></switch><type sel=\"1\" min=\"1\" max=\"2\"/><password>====\xc3\xa4</password>"
               "</_3Gnet_info>"},
        {"vehicle", "<message_info><country_code>-1</country_code><receiver_list><x/><y tel_num=\"\"/></receiver_list>"
                    "<name_list/></message_info><car_sensors count=\"2147483647\"><car_sensor><hold_time_list_sec" +
                        wideRange + "/><record_mask>-1</record_mask></car_sensor></car_sensors>"},
        {"mobile", "<wifi_info><dhcp>yes<a/></dhcp></wifi_info><server_info><port>4294967296</port><sn>-1</sn></server_info>"
                   "<on_off_info><advance_on_time><!--c--><t><u/></t></advance_on_time><advance_off_time max_num=\"-1\"/>"
                   "</on_off_info>"},
        {"vehicle alarms", "<speed_alarm><highspeed_alarm" + wideRange + "><speed>2147483648</speed><ptz_trigger><i index=\"-1\"/>"
                           "</ptz_trigger></highspeed_alarm><lowspeed_alarm/></speed_alarm><acce_alarm><x/><y/><z/>"
                           "</acce_alarm><temperature_alarm><unit><u id=\"x\"/></unit><hightemp_alarm" + wideRange +
                           "/></temperature_alarm>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        CXmlParse doc;
        // A body that does not parse would test nothing but the loader, so this stops the test
        // instead of going on. Every body then runs through all families, which therefore also
        // meet replies without their own elements.
        ASSERT_TRUE(doc.LoadXml(Reply(c.body)));
        ExerciseDeviceFamilies(doc);
        ExerciseDeviceFamilies(doc); // the second save replaces what the first appended
        EXPECT_FALSE(doc.GetXml().contains(QLatin1String(CXmlParse::NODE_NOT_EXIST)));
        Reparse(doc);
    }

    // Ranges wider than any real choice list are not offered.
    CXmlParse doc;
    // Listing every value of this range would take 4294967296 entries. The one explicit item must
    // survive, so the list read holds that single choice.
    ASSERT_TRUE(doc.LoadXml(Reply("<buzzer><hold_time_list_sec" + wideRange + "><item id=\"0\">always</item>"
                                  "</hold_time_list_sec></buzzer>")));
    _DEV_BUZZER_INFO_ buzzer;
    ASSERT_TRUE(doc.GetDevBuzzerInfo(buzzer));
    EXPECT_EQ((Options{{0, "always"}}), ToOptions(buzzer.hold_time_list));
}

TEST(DeviceHostileReplyTest, ManyAccountsAndReceivers)
{
    QByteArray accounts = "<users><userlist>";
    const int count = 12000; // well within the reply size limit
    // The numbers run 0, 7, 14 up to 83993, so they are distinct but differ from the positions in
    // the list. All accounts share one name, and the count expected below therefore rests on the
    // numbers alone.
    for (int i = 0; i < count; ++i)
        accounts += "<item id=\"" + QByteArray::number(i * 7) + "\"><name>YQ==</name><level>1</level></item>";
    accounts += "</userlist></users><email_info><receivers>";
    for (int i = 0; i < count; ++i)
        accounts += "<receiver id=\"" + QByteArray::number(i) + "\"><email_addr>a@b</email_addr></receiver>";
    accounts += "</receivers></email_info>";
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(Reply(accounts)));
    _USER_INFO_ users;
    ASSERT_TRUE(doc.GetUserInfo(users));
    EXPECT_EQ(static_cast<std::size_t>(count), users.users.size());
    // An empty record against a full list means that every account was deleted. A search through
    // the whole list per account would cost some 144 million steps here.
    users.users.clear();
    doc.SetUserInfo(users);
    // The search starts below deleteusers because the loaded userlist stays in the document next
    // to it.
    EXPECT_EQ(count, doc.GetDOMElementPtr(QStringLiteral("users")).firstChildElement(QStringLiteral("deleteusers")).elementsByTagName(QStringLiteral("user")).count());
    _EMAIL_INFO_ email;
    ASSERT_TRUE(doc.GetEmailInfo(email));
    doc.SetEmailInfo(email);
    // An unedited save has to replace the receivers in place; appending them to the old ones would
    // give 24000.
    EXPECT_EQ(count, doc.GetDOMElementPtr(QStringLiteral("email_info")).firstChildElement(QStringLiteral("receivers")).elementsByTagName(QStringLiteral("receiver")).count());
}

TEST(DeviceHostileReplyTest, SecretsNeverReachTheLog)
{
    // Most of these are values that the replies below carry. The last two come from this test
    // itself: the new password set in the loop and the part of the final password that reads as an
    // entity name.
    const QStringList secrets = {QStringLiteral("Ddns!Secret9"), QStringLiteral("Mail#Secret7"), QStringLiteral("Adm1n!pw"),
                                 QStringLiteral("Tor2#pw"),      QStringLiteral("n8cht"),        QStringLiteral("3G-Secret5"),
                                 QStringLiteral("Wifi&Secret3"), QStringLiteral("Neu#pw1"),      QStringLiteral("ssw0rdX")};
    // Installed before the first load, because parse errors are logged while loading.
    CLogCapture capture;
    for (const char* name : {"queryDDNSCfg.xml", "queryEmailCfg.xml", "queryUserList.xml", "3gnet.xml", "mobile.xml"}) {
        const QByteArray full = ReadFixture(QString::fromLatin1(name));
        for (int cut = 0; cut <= full.size(); cut += 11) {
            CXmlParse doc;
            doc.LoadXml(full.left(cut));
            ExerciseDeviceFamilies(doc);
            _USER_INFO_ users;
            doc.GetUserInfo(users);
            // Giving every account a new password puts a secret into the save request too, so the
            // writing side is covered as well as the reading side.
            for (auto& entry : users.users)
                entry.second.password = QStringLiteral("Neu#pw1");
            doc.SetUserInfo(users);
        }
    }
    // A plain-text password that reads as an undeclared entity.
    CXmlParse entity;
    // XML takes the text between the ampersand and the semicolon as an entity name, here ssw0rdX.
    // An error message that quotes the name would put part of the password into the log.
    EXPECT_FALSE(entity.LoadXml(Reply("<wifi_info><password>Pa&ssw0rdX;</password></wifi_info>")));
    ExerciseDeviceFamilies(entity);

    // The broken replies were reported, the entity without its name.
    ASSERT_FALSE(capture.Lines().filter(QStringLiteral("not declared")).isEmpty());
    // The assertion above keeps an empty log from passing this loop without a single comparison.
    // Each secret is looked for in clear and in its Base64 form, since logging raw reply text
    // would show the coded one.
    for (const QString& line : capture.Lines()) {
        for (const QString& secret : secrets) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            EXPECT_FALSE(line.contains(CXmlParse::QStringToSBase64Coder(secret))) << line.toStdString();
        }
    }
}
