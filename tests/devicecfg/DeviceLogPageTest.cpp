// The device log page: which records a type mask keeps, the type texts, the Corvale request's
// groups, the week limit, and a search against a simulated recorder shown and paged.
#include "../device/DevicePageRig.h"

#include "CSimDevice.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Courier.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/CDeviceLogRecords.h"
#include "devicecfg/DeviceViewLogDlg.h"
#include "system/LogBoard.h"
#include "system/OptionButton.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <memory>

using namespace device_test;

namespace {

// Builds one raw log record by hand: the type at byte 0 and the time at byte 4, both low byte
// first, the four address bytes at 24 and the user name from 28. Everything else stays zero, and
// that zero fill is what ends the name, since its terminator is not copied. The copy checks no
// length, so a name has to fit its 64 bytes.
std::string Record(quint32 type, quint32 time, const char* user)
{
    std::string bytes(CDeviceLogRecords::RECORD_BYTES, '\0');
    // Type 0x20002, for example, is laid down as 02 00 02 00, whatever byte order the test machine
    // has.
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>((type >> (8 * i)) & 0xFF);
        bytes[static_cast<size_t>(4 + i)] = static_cast<char>((time >> (8 * i)) & 0xFF);
    }
    const unsigned char address[4] = {10, 1, 2, 3};
    std::memcpy(&bytes[24], address, 4);
    std::memcpy(&bytes[28], user, std::strlen(user));
    return bytes;
}

} // namespace

// A record is kept when its type, with the low four bits cleared, shares a bit with the mask. Type
// 0x11 becomes 0x10, which is in 0x40030 but not in 0x6000; 0x4003 becomes 0x4000, which is in
// 0x6000; 0x5 becomes 0, so even a mask of all ones drops it. Bytes that do not fill a record are
// ignored, whether they are the entire reply or trail behind good records.
TEST(DeviceLogRecords, TheMaskSelectsAboveTheLowFourBitsAndOnlyWholeRecordsCount)
{
    const struct {
        const char* name;
        std::string reply;
        quint32 mask;
        size_t kept;
    } cases[] = {
        {"login under system", Record(0x11, 1, "a"), 0x40030, 1},
        {"login not under operation", Record(0x11, 1, "a"), 0x6000, 0},
        {"configuration save under operation", Record(0x4003, 1, "a"), 0x6000, 1},
        {"low four bits never select", Record(0x5, 1, "a"), 0xFFFFFFFF, 0},
        {"91 bytes: none", Record(0x11, 1, "a").substr(0, 91), 0x67430, 0},
        {"two records and a remainder", Record(0x11, 1, "a") + Record(0x20002, 2, "b") + "xyz", 0x67430, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, CDeviceLogRecords::Parse(c.reply, c.mask).size()) << c.name;

    // The fields are read back from a kept record, so the mask has to include 0x20000 or the list
    // would be empty and front() invalid.
    const std::list<DeviceLogRecord> read =
        CDeviceLogRecords::Parse(Record(0x20002, 1700000000, "operator"), 0x20000);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(QStringLiteral("operator"), read.front().user);
    EXPECT_EQ(QStringLiteral("10.1.2.3"), CDeviceLogRecords::AddressText(read.front()));
    EXPECT_EQ(1700000000u, read.front().time);
    // A user name that fills its 64 bytes without a terminator stays within them.
    std::string full = Record(0x11, 1, "");
    // The fill covers bytes 28 to 91, leaving no zero for a reader to stop at; the length has to
    // come from the field's size.
    std::memset(&full[28], 'x', 64);
    EXPECT_EQ(64, CDeviceLogRecords::Parse(full, 0x40030).front().user.size());
}

// The text is looked up by the full code, not by its group: 0x4001 shares the 0x4000 bit with the
// configuration save 0x4003 and still comes out as plain hex.
TEST(DeviceLogRecords, KnownCodesHaveTheirTextsAndOthersTheirHexValue)
{
    EXPECT_EQ(Text("IDCS_DEVC_LOGIN"), CDeviceLogRecords::TypeText(0x11));
    EXPECT_EQ(Text("IDCS_DEVC_DISK_DROP"), CDeviceLogRecords::TypeText(0x20007));
    EXPECT_EQ(QStringLiteral("0x99"), CDeviceLogRecords::TypeText(0x99));
    EXPECT_EQ(QStringLiteral("0x4001"), CDeviceLogRecords::TypeText(0x4001));
}

// LOG_TYPE_INFORMATION is requested for each of these masks, while the other groups depend on its
// bits: 0x1000 adds the operate group alone, 0x6000 adds operate and config, 0x20000 adds
// exception. The order of the items counts as well, because they are compared as one string.
TEST(DeviceLogRecords, TheCorvaleRequestAsksForTheGroupsOfTheMask)
{
    const struct {
        quint32 mask;
        std::vector<const char*> groups;
    } cases[] = {
        {0x40030, {"LOG_TYPE_INFORMATION"}},
        {0x6000, {"LOG_OPERATE_ALL", "LOG_CONFIG_ALL", "LOG_TYPE_INFORMATION"}},
        {0x1000, {"LOG_OPERATE_ALL", "LOG_TYPE_INFORMATION"}},
        {0x20000, {"LOG_EXCEPTION_ALL", "LOG_TYPE_INFORMATION"}},
        {0x67430, {"LOG_OPERATE_ALL", "LOG_CONFIG_ALL", "LOG_EXCEPTION_ALL", "LOG_TYPE_INFORMATION"}},
    };
    for (const auto& c : cases) {
        const QString request = DeviceViewLogDlg::LogRequest(c.mask, 100, 200, QStringLiteral("en_US"));
        QString expected;
        for (const char* group : c.groups)
            expected += QStringLiteral("<item>%1</item>").arg(QLatin1String(group));
        // Cuts out what stands between the logType tags and strips the white space, so that the
        // request's indentation can change without failing the test.
        QString items = request.section(QStringLiteral("<logType>"), 1).section(QStringLiteral("</logType>"), 0, 0);
        items.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_EQ(expected, items) << c.mask;
        EXPECT_TRUE(request.contains(QStringLiteral("<startTime>100</startTime>")));
        EXPECT_TRUE(request.contains(QStringLiteral("url=\"queryLog\"")));
    }
    // The locale name selects the language code in the request; the mask and the times play no
    // part in these two checks.
    EXPECT_TRUE(DeviceViewLogDlg::LogRequest(1, 0, 0, QStringLiteral("zh_CN")).contains(QStringLiteral("0x0804")));
    EXPECT_TRUE(DeviceViewLogDlg::LogRequest(1, 0, 0, QStringLiteral("de_DE")).contains(QStringLiteral("0x0409")));
}

// Gives each test its own simulated recorder with two channels, logged in through the rig, and a
// log page registered but not yet opened. A test opens the page for m_dwDevice, sets a period and
// searches, then looks at the page or at the requests the simulator received.
class DeviceLogPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCtrl = CAppConfigCtrl::GetInstance();
        m_pCtrl->Ready();
        m_Rig.LogInAdmin();
        devsim::CSimDeviceConfig config;
        config.channels = 2;
        m_pSim.reset(new devsim::CSimDevice(config));
        ASSERT_TRUE(m_pSim->Start());
        DeviceSpec spec;
        spec.name = "Recorder";
        spec.type = kObelDVR;
        spec.address = "127.0.0.1";
        // The port is asked for only after Start, when the simulator is listening.
        spec.port = m_pSim->GetPort();
        spec.channels = 2;
        m_dwDevice = m_Rig.AddDevice(spec, m_Rig.AddArea("Hall"));
        // Login completes in the background, and a search needs a connected device, so no test
        // begins before the state is nonzero.
        ASSERT_TRUE(WaitLong([&] { return COURIER_GetConnectState(m_dwDevice) != 0; }));
        m_pPage.reset(new DeviceViewLogDlg(nullptr));
        m_pPage->resize(1000, 900);
        m_Rig.Register(0x1FEE30, "CMDID_TEST_DEVICE_LOG", m_pPage.get());
    }

    void TearDown() override
    {
        // The page goes first, while the controller and the simulator still exist. GoogleTest runs
        // TearDown even after a failed assertion in SetUp; m_pSim is set before the first of
        // those, so stopping it below is still valid.
        m_pPage.reset();
        m_pCtrl->Stop();
        m_pCtrl->UnReady();
        CAppConfigCtrl::ReleaseInstance();
        m_pSim->Stop();
    }

    void SetPeriod(const QDateTime& start, const QDateTime& end)
    {
        Child<QluDateTimeEdit>(m_pPage.get(), "startTime")->setDateTime(start);
        Child<QluDateTimeEdit>(m_pPage.get(), "endTime")->setDateTime(end);
    }

    void Search() { QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton); }

    CPageRig m_Rig;
    CAppConfigCtrl* m_pCtrl = nullptr;
    std::unique_ptr<devsim::CSimDevice> m_pSim;
    std::unique_ptr<DeviceViewLogDlg> m_pPage;
    unsigned int m_dwDevice = 0;
};

// The limit is 7 * 86400 = 604800 seconds: one second more gets the one-week prompt, an end one
// second before the start gets the other.
TEST_F(DeviceLogPageTest, APeriodOfMoreThanAWeekOrEndingBeforeItsStartIsRefused)
{
    m_Rig.Open(0x1FEE30, m_dwDevice);
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0, 0));
    const struct {
        qint64 seconds;
        QString box;
    } cases[] = {
        {604801, Text("IDCS_PROMPT_SEARCH_ONE_WEEK_LOG")},
        {-1, Text("IDCS_PROMPT_INQUIRE_START_END_TIME")},
    };
    for (const auto& c : cases) {
        // Made anew for each case and before the search, so that it counts this case's box alone.
        CBoxesSince boxes(m_Rig.Boxes());
        SetPeriod(start, start.addSecs(c.seconds));
        Search();
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{c.box}, boxes.texts());
    }
    // Both refusals happen on the page, before anything is sent. The zero also makes the single
    // request awaited below proof that the one-week search went out.
    EXPECT_EQ(0u, m_pSim->GetRequests(0x403).size());
    // Exactly one week is searched.
    SetPeriod(start, start.addSecs(604800));
    Search();
    EXPECT_TRUE(m_pSim->WaitForRequests(0x403, 1, std::chrono::seconds(20)));
}

// Uses the simulator's own log, whose length the test does not fix, so the row count is checked
// against the page's records, capped at 64.
TEST_F(DeviceLogPageTest, ASearchShowsTheKeptRecordsSixtyFourAPage)
{
    m_Rig.Open(0x1FEE30, m_dwDevice);
    // Before a search the label already reads one page, not zero.
    EXPECT_EQ(QStringLiteral("1 / 1"), Child<QLabel>(m_pPage.get(), "pageLabel")->text());
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0, 0));
    SetPeriod(start, start.addSecs(3600));
    Search();
    QTreeWidget* table = Child<QTreeWidget>(m_pPage.get(), "logTable");
    // The reply comes later than the click, so the rows are waited for; a reply with no kept
    // record would fail here.
    ASSERT_TRUE(WaitLong([&] { return table->topLevelItemCount() > 0; }));
    const int rows = table->topLevelItemCount();
    EXPECT_EQ(static_cast<size_t>(rows), std::min<size_t>(m_pPage->Records().size(), 64));
    EXPECT_EQ(QStringLiteral("1"), table->topLevelItem(0)->text(0));
    EXPECT_EQ(QStringLiteral("127.0.0.1"), table->topLevelItem(0)->text(4));
    EXPECT_GT(Shot(m_pPage.get(), "device_log"), 20);

    // Every kept record is of an asked group.
    for (const auto& record : m_pPage->Records())
        EXPECT_NE(0u, record.type & 0x67430 & ~0xFu);
}

TEST_F(DeviceLogPageTest, PagesOfSixtyFourRowsAndTheButtonsFollowThePage)
{
    std::string reply;
    // 130 records make two full pages and a last one of two rows: 64 + 64 + 2.
    for (quint32 i = 0; i < 130; ++i)
        reply += Record(0x11, 1700000000 + i, "guard");
    reply += Record(0x4003, 1700000000, "not asked"); // operation: not under system
    // The handler refers to reply and to the simulator, and as a local it is gone before TearDown
    // stops the simulator.
    devsim::CSimScopedHandler answer(
        *m_pSim, 0x403, [&](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            session.Reply(packet, devsim::PACKET_SUCCESS, reply.data(), reply.size());
        });
    m_Rig.Open(0x1FEE30, m_dwDevice);
    // System only.
    auto* board = m_pPage->findChild<LogBoard*>(QStringLiteral("typeBoard"));
    ASSERT_NE(nullptr, board);
    QTest::mouseClick(board->subButtons()[0], Qt::LeftButton);
    // Guards the premise of the counts below: with any operation bit still selected, the 0x4003
    // record would be kept too and make 131.
    ASSERT_EQ(0x40030u, board->getSelectMask());
    Search();
    QTreeWidget* table = Child<QTreeWidget>(m_pPage.get(), "logTable");
    ASSERT_TRUE(WaitLong([&] { return table->topLevelItemCount() > 0; }));
    EXPECT_EQ(130u, m_pPage->Records().size());
    QLabel* label = Child<QLabel>(m_pPage.get(), "pageLabel");
    auto button = [&](const char* name) { return Child<QluPushButton>(m_pPage.get(), name); };
    // Each step starts from the page the one before left, so their order matters. Serials run on
    // across pages: page 2 starts at 64 + 1 = 65 and page 3 at 129. The second nextPage, pressed
    // on the last page, must change nothing.
    const struct {
        const char* press;
        const char* label;
        int rows;
        const char* firstSerial;
        bool back, forward;
    } steps[] = {
        {nullptr, "1 / 3", 64, "1", false, true},
        {"nextPage", "2 / 3", 64, "65", true, true},
        {"lastPage", "3 / 3", 2, "129", true, false},
        {"nextPage", "3 / 3", 2, "129", true, false},
        {"previousPage", "2 / 3", 64, "65", true, true},
        {"firstPage", "1 / 3", 64, "1", false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.press ? s.press : "search");
        // Emits the signal instead of clicking, because a disabled button ignores the mouse and
        // the press on the last page would never reach the page's code.
        if (s.press)
            emit button(s.press)->clicked();
        EXPECT_EQ(QLatin1String(s.label), label->text());
        ASSERT_EQ(s.rows, table->topLevelItemCount());
        EXPECT_EQ(QLatin1String(s.firstSerial), table->topLevelItem(0)->text(0));
        EXPECT_EQ(s.back, button("firstPage")->isEnabled());
        EXPECT_EQ(s.back, button("previousPage")->isEnabled());
        EXPECT_EQ(s.forward, button("nextPage")->isEnabled());
        EXPECT_EQ(s.forward, button("lastPage")->isEnabled());
    }
    // The last step returned to the first page, so row 0 is the first 0x11 record again.
    EXPECT_EQ(Text("IDCS_DEVC_LOGIN"), table->topLevelItem(0)->text(1));
}
