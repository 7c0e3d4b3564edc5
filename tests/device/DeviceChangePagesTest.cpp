// The pages that change one stored value of a device: each refuses what it must, in its order;
// an unchanged value leaves without saving; a stored change reaches "SystemDb.db3"; a change of
// the port of a logged-in recorder makes the device SDK log in again at the new port.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CNetNode.h"
#include "Courier.h"
#include "PylonTiming.h"
#include "Tessel.h"
#include "config/CCfgItem_CHStreamSet.h"
#include "device/DeviceModifyAddressDlg.h"
#include "device/DeviceModifyDevNumDlg.h"
#include "device/DeviceModifyNameDlg.h"
#include "device/DeviceModifyPassword.h"
#include "device/DeviceModifyPortDlg.h"
#include "device/DeviceModifyStreamDlg.h"
#include "device/DeviceModifyUserNameDlg.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTest>

#include <functional>
#include <memory>

using namespace device_test;

namespace {

// Run() looks for this id at the end of the rig's list of executed jumps to tell COMMAND_PAGE from
// BACK.
const unsigned int kChangeDevice = 0x102024;

// What OK led to.
enum Outcome { REFUSED, SAVED, COMMAND_PAGE, BACK };

class ChangePagesTest : public ::testing::Test
{
protected:
    // The flag goes straight to the rig. The page tests leave it false; the road tests pass true
    // because they wait for logins at simulated recorders.
    explicit ChangePagesTest(bool sdk = false) : m_Rig(sdk) {}

    void SetUp() override
    {
        // Registered without a page of its own: a jump here shows up in Executed(), which is what
        // Run() examines.
        m_Rig.Register(kChangeDevice, "CMDID_CHANGE_DEVICE", nullptr);
        m_dwHall = m_Rig.AddArea("Hall");
        DeviceSpec spec;
        spec.name = "Cam1";
        spec.address = "192.168.1.10";
        spec.port = 10;
        spec.user = "admin";
        spec.password = "secret";
        m_dwDevice = m_Rig.AddDevice(spec, m_dwHall);
        // The same spec is reused, so Other has Cam1's user and password and differs in name,
        // address and port.
        spec.name = "Other";
        spec.address = "cam.example.com";
        spec.port = 6036;
        m_Rig.AddDevice(spec, m_dwHall);
        m_dwReporter = m_Rig.AddReportingDevice("Van", "42", m_dwHall);
        m_Rig.AddReportingDevice("Truck", "77", m_dwHall);
    }

    // Opens the page for the device, lets `fill` type, clicks OK; the boxes' texts go to
    // `texts`.
    Outcome Run(TitleLineViewBase* page, unsigned int cmdId, unsigned int device,
                const std::function<void()>& fill, QStringList& texts)
    {
        // The outcome is worked out in a fixed order: a message box means REFUSED, then a started
        // save means SAVED, then a jump to the command page, and last whether the page is still
        // visible. Opening the page anew for each call loads the value that the previous case left
        // in the store.
        m_Rig.Open(cmdId, device);
        EXPECT_TRUE(page->isVisible());
        fill();
        // Counted after the page is open and filled, so that only a jump caused by the click can
        // make the list longer.
        const size_t jumps = m_Rig.Executed().size();
        // Must exist before the click, since a refusal can raise its box while the click is still
        // being handled.
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton);
        // Asked before the events: the pages start their save within the click, and a quick
        // store can answer within the events, after which the page has saved and gone back.
        const bool saving = page->IsSaving() || page->GetConfigPack();
        QApplication::processEvents();
        texts = watch.texts();
        if (!texts.isEmpty())
            return REFUSED;
        // SAVED says that a save began and has ended, not what it wrote. Callers compare the
        // stored value themselves, through Stored() or the node tree.
        if (saving) {
            EXPECT_TRUE(WaitLong([&] { return !page->IsSaving(); }));
            return SAVED;
        }
        // The size is compared as well as the last id, because an earlier case may already have
        // left a jump to the command page at the end of the list.
        if (m_Rig.Executed().size() > jumps && m_Rig.Executed().back() == kChangeDevice)
            return COMMAND_PAGE;
        // A page that stays open without a box also counts as REFUSED. The case loops compare the
        // texts too, so such a silent refusal fails there when a message was expected.
        return page->isVisible() ? REFUSED : BACK;
    }

    // Reads the database file's row rather than the node tree. An id without a row gives an empty
    // string, so comparing with a non-empty expected value fails instead of crashing.
    QString Stored(const char* column, unsigned int id)
    {
        const QStringList rows = m_Rig.Sql(
            QStringLiteral("SELECT %1 FROM T_DEVICE_NODE WHERE DEVICE_ID=%2").arg(column).arg(id));
        return rows.isEmpty() ? QString() : rows.front();
    }

    // The pages are locals of the test bodies, so they are destroyed before the rig they were
    // registered with.
    CPageRig m_Rig;
    // These ids are filled by SetUp() of this class; in the road tests, which replace it, they
    // stay 0.
    unsigned int m_dwHall = 0;
    unsigned int m_dwDevice = 0;
    unsigned int m_dwReporter = 0;
};

// Runs the pages against simulated recorders on this machine. Each test adds its own device,
// because its port is known only after the simulator has started.
class ChangePagesRoadTest : public ChangePagesTest
{
protected:
    ChangePagesRoadTest() : ChangePagesTest(true) {}
    // Replaces the base version without calling it, so Cam1 and the others don't exist here and
    // the device a test adds is the one whose connection it watches.
    void SetUp() override { m_Rig.Register(kChangeDevice, "CMDID_CHANGE_DEVICE", nullptr); }

    // Saves a new port through the page; true once it is stored.
    bool SavePort(DeviceModifyPortDlg& page, unsigned int id, unsigned short port)
    {
        // Sizes and registers the page itself; the caller only constructs it and keeps it alive as
        // long as the rig may open it.
        page.resize(1024, 500);
        m_Rig.Register(0x102029, "CMDID_CHANGE_DEVICE_PORT", &page);
        QStringList texts;
        const Outcome outcome = Run(&page, 0x102029, id, [&] {
            Child<QluLineEdit>(&page, "portEdit")->setText(QString::number(port));
        }, texts);
        // Non-fatal checks, since the fatal ASSERT macros can't be used in a function that returns
        // a value. The returned bool lets a caller stop the test with its own ASSERT.
        EXPECT_EQ(SAVED, outcome);
        EXPECT_EQ(QString::number(port), Stored("DEVICE_PORT", id));
        return outcome == SAVED && Stored("DEVICE_PORT", id) == QString::number(port);
    }
};

// One row of a page's table. A null error means that no box may appear; a null column skips the
// look into the database. Rows run in order on the same device, so a save changes what "stored"
// means for the rows after it.
struct Case {
    const char* name;
    std::function<void()> fill;
    Outcome outcome;
    const char* error; // the box of a refusal
    const char* column; // stored value after a save
    const char* stored;
};

} // namespace

TEST_F(ChangePagesRoadTest, APortChangeMakesTheRecorderSeeACloseAndANewLoginAtTheNewPort)
{
    // Two recorders on one machine stand for the old and the new port: whichever counts a login
    // shows the port that the device SDK used.
    std::unique_ptr<devsim::CSimDevice> before = CPageRig::StartSim();
    std::unique_ptr<devsim::CSimDevice> after = CPageRig::StartSim();
    ASSERT_TRUE(before && after);
    DeviceSpec spec;
    spec.address = "127.0.0.1";
    spec.port = before->GetPort();
    const unsigned int id = m_Rig.AddDevice(spec, m_Rig.AddArea("Hall"));
    // The login comes by itself some time after the device is added. Without this wait the port
    // could change before there was any connection to close.
    ASSERT_TRUE(WaitLong([&] { return COURIER_GetConnectState(id) != 0; }));
    ASSERT_EQ(1, before->GetStats().openSessions);

    DeviceModifyPortDlg page(nullptr);
    SavePort(page, id, after->GetPort());
    // The old connection closes and the device SDK logs in at the new port (the stored change
    // drops whatever connection the device has at that moment).
    EXPECT_TRUE(WaitLong([&] {
        // All three must hold at the same moment. The connect state alone could still describe the
        // old connection, and a login at the new port alone would not show that the old session
        // was closed.
        return before->GetStats().openSessions == 0 && after->GetStats().loginsAccepted >= 1 &&
               COURIER_GetConnectState(id) != 0;
    }));
    // Taken once the change has settled, as the baseline for the reconnect below.
    const int oldLogins = before->GetStats().loginsAccepted;
    const int newLogins = after->GetStats().loginsAccepted;
    // A whole round of the automatic connection afterwards: the connection at the new port
    // dropped, and the device logged in again.
    after->DropConnections();
    // The login count must grow beyond the baseline; one open session alone could be the old one,
    // seen before the drop took effect.
    EXPECT_TRUE(WaitLong([&] {
        return after->GetStats().loginsAccepted > newLogins && after->GetStats().openSessions == 1 &&
               COURIER_GetConnectState(id) != 0;
    }));
    // If the old port were still used for reconnecting, the first recorder would have counted
    // another login during this round.
    EXPECT_EQ(oldLogins, before->GetStats().loginsAccepted) << "none at the old port afterwards";
    EXPECT_EQ(0, before->GetStats().openSessions);
    EXPECT_GT(Shot(&page, "change_port"), 20);
}

// A port change saved while a login at the old port is still under way (the recorder has not
// sent its head yet, so there is no connection to drop) ends at the new port all the same.
TEST_F(ChangePagesRoadTest, APortChangeSavedDuringALoginAtTheOldPortEndsAtTheNewPort)
{
    PYLON_SetPeriods(0, 0, 0, 60000); // the held head outlasts the save
    std::unique_ptr<devsim::CSimDevice> before = CPageRig::StartSim();
    std::unique_ptr<devsim::CSimDevice> after = CPageRig::StartSim();
    ASSERT_TRUE(before && after);
    // The configuration is read, changed in one field and set again, which keeps the other
    // settings. It has to happen before the device is added, or the first login would get its head
    // at once.
    devsim::CSimDeviceConfig held = before->GetConfig();
    held.silentHead = true;
    before->SetConfig(held);
    DeviceSpec spec;
    spec.address = "127.0.0.1";
    spec.port = before->GetPort();
    const unsigned int id = m_Rig.AddDevice(spec, m_Rig.AddArea("Hall"));
    // Waits for a connection rather than a login: the recorder has been reached but has sent
    // nothing, so the login at the old port is stuck halfway.
    ASSERT_TRUE(WaitLong([&] { return before->GetStats().connections == 1; }));

    DeviceModifyPortDlg page(nullptr);
    // Fatal here, because releasing the held head proves nothing unless the new port is already
    // stored.
    ASSERT_TRUE(SavePort(page, id, after->GetPort()));
    // Lets the stuck login at the old port go on, now that the store holds the new one. Sent
    // before the save, it would turn this into the plain case of the previous test.
    before->SendKeptHeads();
    // Exactly one login is expected at the new port, so a device that logged in there twice would
    // fail as well.
    EXPECT_TRUE(WaitLong([&] {
        return after->GetStats().loginsAccepted == 1 && COURIER_GetConnectState(id) != 0;
    }));
    // The released login may still open a session at the old port for a moment; what counts is
    // that none remains.
    EXPECT_TRUE(WaitLong([&] { return before->GetStats().openSessions == 0; }));
    // Still the one connection from the start: the old port was not tried again after the change.
    EXPECT_EQ(1, before->GetStats().connections);
}

// The page drops the device's connection only once the stores hold the new password: a drop
// while the save still waits would let the device SDK log in again with the old one.
TEST_F(ChangePagesRoadTest, APasswordChangeDropsTheConnectionOnlyOnceStored)
{
    std::unique_ptr<devsim::CSimDevice> recorder = CPageRig::StartSim();
    ASSERT_TRUE(recorder);
    DeviceSpec spec;
    spec.address = "127.0.0.1";
    spec.port = recorder->GetPort();
    const unsigned int id = m_Rig.AddDevice(spec, m_Rig.AddArea("Hall"));
    ASSERT_TRUE(WaitLong([&] { return COURIER_GetConnectState(id) != 0; }));
    // Asks the node tree anew at each call, so the answer is the present state. A device without a
    // node counts as not connected.
    auto connected = [id] {
        CNetNodeIterator nodes(id);
        CNetNode* node = nodes.GetNode();
        return node && node->IsConnected();
    };
    // From here on the recorder expects the new password, while the session already open goes on.
    // A login that still carried the old password would show up in loginsRefused, which is checked
    // at the end.
    devsim::CSimDeviceConfig config = recorder->GetConfig();
    config.password = "n3w";
    recorder->SetConfig(config);
    // Baseline for showing that nothing logs in while the save is held.
    const int logins = recorder->GetStats().logins;

    // The database worker holds the save: no answer yet.
    CDatabaseManager::GetInstance()->Stop();
    DeviceModifyPassword page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x102027, "CMDID_CHANGE_DEVICE_PASS", &page);
    m_Rig.Open(0x102027, id);
    Child<QluLineEdit>(&page, "passwordEdit")->setText(QStringLiteral("n3w"));
    Child<QluLineEdit>(&page, "confirmEdit")->setText(QStringLiteral("n3w"));
    // Clicked here directly and not through Run(), which would wait for the end of a save that
    // can't finish while the worker is stopped.
    QTest::mouseClick(Child<QluPushButton>(&page, "okButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(page.IsSaving());
    EXPECT_TRUE(connected()) << "dropped before the stores answered";
    EXPECT_EQ(logins, recorder->GetStats().logins);

    // Stored: the connection goes and the next login carries the new password.
    ASSERT_TRUE(CDatabaseManager::GetInstance()->Start());
    // Two accepted logins: the first at the start with the old password, the second after the
    // stored change.
    EXPECT_TRUE(WaitLong([&] {
        return recorder->GetStats().loginsAccepted >= 2 && COURIER_GetConnectState(id) != 0;
    }));
    // A drop that came too early would have led to a login with the old password, and this count
    // would be above 0.
    EXPECT_EQ(0, recorder->GetStats().loginsRefused);
}

// An unchanged name closes the page without a jump to the command page (BACK), unlike the address,
// port and credential pages. Letter case is ignored against other devices' names but counts as a
// change of the device's own.
TEST_F(ChangePagesTest, NamePage)
{
    DeviceModifyNameDlg page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x102026, "CMDID_CHANGE_DEVICE_NAME", &page);
    // Builds the fill step of a row. The inner lambda keeps the bare pointer, which is fine for
    // the string literals passed here.
    auto type = [&](const char* text) {
        return [&page, text] { Child<QluLineEdit>(&page, "nameEdit")->setText(QString::fromUtf8(text)); };
    };
    // The first row relies on "Cam1" being stored: "Cam1 " loses its trailing space and equals it.
    // The saving rows come last because they replace that name, first by CAM1 and then by Gate.
    const Case cases[] = {
        {"as loaded, with a trailing space", type("Cam1 "), BACK, nullptr, nullptr, nullptr},
        {"empty", type("  "), REFUSED, "IDCS_PROMPT_NAME_EMPTY", nullptr, nullptr},
        {"another device's name in other letter case", type("OTHER"), REFUSED,
         "IDCS_PROMPT_NAME_EXIST", nullptr, nullptr},
        {"its own name in other letter case", type("CAM1"), SAVED, nullptr, "DEVICE_NAME", "CAM1"},
        {"a new name", type("Gate"), SAVED, nullptr, "DEVICE_NAME", "Gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&page, 0x102026, m_dwDevice, c.fill, texts));
        // Compares the whole list, so a second box fails the row just as a missing or wrong one
        // does.
        EXPECT_EQ(c.error ? QStringList{Text(c.error)} : QStringList(), texts);
        if (c.column) {
            EXPECT_EQ(QString::fromUtf8(c.stored), Stored(c.column, m_dwDevice));
        }
    }
}

TEST_F(ChangePagesTest, AddressPage)
{
    DeviceModifyAddressDlg page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x102028, "CMDID_CHANGE_DEVICE_ADDRESS", &page);
    // Unticks the domain box first, because the page may have opened in domain mode after an
    // earlier row stored a domain.
    auto ip = [&](const char* text) {
        return [&page, text] {
            Child<QluCheckBox>(&page, "domainBox")->setChecked(false);
            Child<MyIpAddrEdit>(&page, "ipEdit")->setText(QString::fromLatin1(text));
        };
    };
    // Captures the text by value: the strings passed in are temporaries that are gone by the time
    // the row runs.
    auto domain = [&](const QString& text) {
        return [&page, text] {
            Child<QluCheckBox>(&page, "domainBox")->setChecked(true);
            Child<QluLineEdit>(&page, "domainEdit")->setText(text);
        };
    };
    // Checks how the stored address is loaded before any row changes it: as four numbers, with the
    // domain box off.
    m_Rig.Open(0x102028, m_dwDevice);
    EXPECT_FALSE(Child<QluCheckBox>(&page, "domainBox")->isChecked());
    EXPECT_EQ(QStringLiteral("192.168.1.10"), Child<MyIpAddrEdit>(&page, "ipEdit")->text());
    const Case cases[] = {
        {"untouched address", ip(""), REFUSED, "IDCS_IPADDRESS_NAME_INVALID", nullptr, nullptr},
        {"bytes above 255, as typed", [&page] {
             const char* typed[] = {"300", "400", "1", "1"};
             for (int p = 0; p < 4; ++p)
                 Child<MyIpAddrEdit>(&page, "ipEdit")
                     ->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(p))
                     ->setText(QLatin1String(typed[p]));
         }, REFUSED, "IDCS_IPADDRESS_NAME_INVALID", nullptr, nullptr},
        {"empty domain", domain(QString()), REFUSED, "IDCS_DOMAIN_NAME_NOT_EMPTY", nullptr, nullptr},
        {"domain of 61 characters", domain(QString(61, QLatin1Char('a'))), REFUSED,
         "IDCS_INVALID_DOMAIN", nullptr, nullptr},
        {"the stored address", ip("192.168.1.10"), COMMAND_PAGE, nullptr, nullptr, nullptr},
        {"another device's address with another port", domain(QStringLiteral("CAM.example.com")), SAVED,
         nullptr, "DEVICE_IP", "CAM.example.com"},
        {"a new address", ip("10.1.2.3"), SAVED, nullptr, "DEVICE_IP", "10.1.2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&page, 0x102028, m_dwDevice, c.fill, texts));
        EXPECT_EQ(c.error ? QStringList{Text(c.error)} : QStringList(), texts);
        if (c.column) {
            EXPECT_EQ(QString::fromUtf8(c.stored), Stored(c.column, m_dwDevice));
        }
    }
    // The other device has port 6036: its address with it is refused.
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& p) { return TESSEL_ModifyDevPort(p, m_dwDevice, 6036); }));
    QStringList texts;
    EXPECT_EQ(REFUSED, Run(&page, 0x102028, m_dwDevice, domain(QStringLiteral("Cam.Example.com")),
                           texts));
    EXPECT_EQ(QStringList{Text("IDCS_PROMPT_DEVICE_IPPORT_EXIST")}, texts);
    // A stored 255.255.255.255 is not an address the parser takes: it opens as a domain.
    ASSERT_TRUE(m_Rig.Store(
        [&](CConfigPack& p) { return TESSEL_ModifyDevIp(p, m_dwDevice, "255.255.255.255"); }));
    m_Rig.Open(0x102028, m_dwDevice);
    EXPECT_TRUE(Child<QluCheckBox>(&page, "domainBox")->isChecked());
    EXPECT_EQ(QStringLiteral("255.255.255.255"), Child<QluLineEdit>(&page, "domainEdit")->text());
}

TEST_F(ChangePagesTest, PortPage)
{
    DeviceModifyPortDlg page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x102029, "CMDID_CHANGE_DEVICE_PORT", &page);
    auto port = [&](const char* text) {
        return [&page, text] { Child<QluLineEdit>(&page, "portEdit")->setText(QString::fromLatin1(text)); };
    };
    // One range, the one the hint states (10 to 65535), checked as stated and named.
    static const char kOutOfRange[] = "IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D";
    // The values 9 and 65536 lie just outside the range, 10 and 65535 on its ends. Port 10 appears
    // twice: first it equals the stored port and nothing is saved, later it replaces 65535 and is
    // saved.
    const Case cases[] = {
        {"the stored port 10", port("10"), COMMAND_PAGE, nullptr, nullptr, nullptr},
        {"9", port("9"), REFUSED, kOutOfRange, nullptr, nullptr},
        {"65536", port("65536"), REFUSED, kOutOfRange, nullptr, nullptr},
        {"not a number", port("x"), REFUSED, kOutOfRange, nullptr, nullptr},
        {"65535, the top of the range", port("65535"), SAVED, nullptr, "DEVICE_PORT", "65535"},
        {"10 again, the bottom", port("10"), SAVED, nullptr, "DEVICE_PORT", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&page, 0x102029, m_dwDevice, c.fill, texts));
        QString expected = c.error ? Text(c.error) : QString();
        // Comparing the pointers is enough, because the rows that expect this message all hold the
        // address of the same array. Its text has places for the field's name and both limits.
        if (c.error == kOutOfRange)
            expected = expected.arg(Text("IDCS_NEW_PORT"), QStringLiteral("10"), QStringLiteral("65535"));
        EXPECT_EQ(c.error ? QStringList{expected} : QStringList(), texts);
        if (c.column) {
            EXPECT_EQ(QString::fromUtf8(c.stored), Stored(c.column, m_dwDevice));
        }
    }
    // The other device's address with its own port is taken.
    ASSERT_TRUE(m_Rig.Store(
        [&](CConfigPack& p) { return TESSEL_ModifyDevIp(p, m_dwDevice, "CAM.EXAMPLE.COM"); }));
    QStringList texts;
    // Port 6036 is within the range and differs from the stored 10, so what is left to refuse it
    // is the pair it forms with the address just stored, again in other letter case.
    EXPECT_EQ(REFUSED, Run(&page, 0x102029, m_dwDevice, port("6036"), texts));
    EXPECT_EQ(QStringList{Text("IDCS_PROMPT_DEVICE_IPPORT_EXIST")}, texts);
    // The page states no other range than its hint's.
    QStringList shown;
    // The refusal above left the page open, so its labels are visible and can be collected.
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    // Exactly one visible label may contain the upper limit; two would mean that the range is
    // stated twice.
    EXPECT_EQ(1, shown.filter(QStringLiteral("65535")).size()) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("65534")).isEmpty());
}

TEST_F(ChangePagesTest, CredentialPages)
{
    DeviceModifyPassword password(nullptr);
    DeviceModifyUserNameDlg user(nullptr);
    password.resize(1024, 500);
    user.resize(1024, 500);
    m_Rig.Register(0x102027, "CMDID_CHANGE_DEVICE_PASS", &password);
    m_Rig.Register(0x10202A, "CMDID_CHANGE_DEVICE_USERNAME", &user);
    // Takes both entries separately so that one helper serves the mismatch and the matching pairs.
    auto twice = [&](const QString& first, const QString& second) {
        return [&password, first, second] {
            Child<QluLineEdit>(&password, "passwordEdit")->setText(first);
            Child<QluLineEdit>(&password, "confirmEdit")->setText(second);
        };
    };
    // Only 11 characters, so a limit that counted characters would let it pass; the 33 bytes are
    // one over the limit of 32.
    const QString longPassword(11, QChar(0x5BC6)); // 33 bytes of UTF-8
    // The rows name no column, so the loop doesn't look into the database; the saved password is
    // read from the node tree after it.
    const Case passwordCases[] = {
        {"different", twice(QStringLiteral("a"), QStringLiteral("b")), REFUSED,
         "IDCS_PASSWORD_NOT_SAME", nullptr, nullptr},
        {"over 32 bytes is refused, never cut", twice(longPassword, longPassword), REFUSED,
         "IDCS_PASSWORD_TOO_LONG_S", nullptr, nullptr},
        {"the stored one", twice(QStringLiteral("secret"), QStringLiteral("secret")),
         COMMAND_PAGE, nullptr, nullptr, nullptr},
        {"a new one", twice(QStringLiteral("n3w"), QStringLiteral("n3w")), SAVED, nullptr,
         nullptr, nullptr},
    };
    for (const Case& c : passwordCases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&password, 0x102027, m_dwDevice, c.fill, texts));
        QString expected = c.error ? Text(c.error) : QString();
        // Compares the contents here, since this key is written as separate literals whose
        // addresses need not be equal. The message has a place for the limit in bytes.
        if (c.error && QByteArray(c.error) == "IDCS_PASSWORD_TOO_LONG_S")
            expected = expected.arg(32);
        EXPECT_EQ(c.error ? QStringList{expected} : QStringList(), texts);
    }
    COneNodeIterator node(m_dwDevice);
    char stored[64] = {};
    // Reads the password back as the program itself would get it from the node, after the last row
    // has saved "n3w".
    node.GetNode()->GetPassword(stored, sizeof(stored));
    EXPECT_STREQ("n3w", stored);

    auto name = [&](const char* text) {
        return [&user, text] { Child<QluLineEdit>(&user, "userEdit")->setText(QString::fromUtf8(text)); };
    };
    // Surrounding spaces are dropped before the comparison: " " becomes empty and " admin " equals
    // the stored name. Letter case does count, so ADMIN is saved as a new name.
    const Case userCases[] = {
        {"empty", name(" "), REFUSED, "IDCS_USER_NAME_EMPTY", nullptr, nullptr},
        {"the stored one, with spaces", name(" admin "), COMMAND_PAGE, nullptr, nullptr, nullptr},
        {"in other letter case", name("ADMIN"), SAVED, nullptr, "USER_NAME", "ADMIN"},
    };
    for (const Case& c : userCases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&user, 0x10202A, m_dwDevice, c.fill, texts));
        EXPECT_EQ(c.error ? QStringList{Text(c.error)} : QStringList(), texts);
        if (c.column) {
            EXPECT_EQ(QString::fromUtf8(c.stored), Stored(c.column, m_dwDevice));
        }
    }
}

TEST_F(ChangePagesTest, DeviceNumberPage)
{
    DeviceModifyDevNumDlg page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x10202C, "CMDID_CHANGE_DEVICE_SN", &page);
    auto number = [&](const char* text) {
        return [&page, text] { Child<QluLineEdit>(&page, "deviceNumberEdit")->setText(QString::fromLatin1(text)); };
    };
    // Numbers are compared by value and read as decimal: 0042 is Van's own 42, 077 is Truck's 77,
    // and 0043 is stored as 43. A reporting device keeps its number in the DEVICE_IP column.
    const Case cases[] = {
        {"empty", number(""), REFUSED, "IDCS_DEVC_DEVICE_NUMBER_NOT_NULL", nullptr, nullptr},
        {"past 32 bits, got by the field's guard",
         [&] {
             // Blocks the field's signals until the end of this lambda, so the guard that reacts
             // to typing doesn't run. 4294967296 is 2^32, the first value that no longer fits, and
             // so the check behind OK has to catch it.
             QSignalBlocker guardOff(Child<QluLineEdit>(&page, "deviceNumberEdit"));
             Child<QluLineEdit>(&page, "deviceNumberEdit")->setText(QStringLiteral("4294967296"));
         },
         REFUSED, "IDCS_DEVICE_NUMBER_INVALID", nullptr, nullptr},
        {"its own number with leading zeros", number("0042"), BACK, nullptr, nullptr, nullptr},
        {"another device's number", number("077"), REFUSED, "IDCS_PROMPT_DEVICE_NUMBER_EXIST",
         nullptr, nullptr},
        {"a new number with leading zeros", number("0043"), SAVED, nullptr, "DEVICE_IP", "43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        EXPECT_EQ(c.outcome, Run(&page, 0x10202C, m_dwReporter, c.fill, texts));
        EXPECT_EQ(c.error ? QStringList{Text(c.error)} : QStringList(), texts);
        if (c.column) {
            EXPECT_EQ(QString::fromUtf8(c.stored), Stored(c.column, m_dwReporter));
        }
    }
    // Typing past 32 bits loses the digit just typed.
    m_Rig.Open(0x10202C, m_dwReporter);
    QluLineEdit* edit = Child<QluLineEdit>(&page, "deviceNumberEdit");
    edit->clear();
    // The first ten digits make 4294967295, the largest 32-bit value. The eleventh would exceed it
    // and is taken back, leaving the ten.
    QTest::keyClicks(edit, QStringLiteral("42949672951"));
    EXPECT_EQ(QStringLiteral("4294967295"), edit->text());
}

// This page keeps its setting outside the device table, so OK starts no save and leads straight to
// the command page, which Run() reports as COMMAND_PAGE.
TEST_F(ChangePagesTest, BandwidthPageStoresTheSettingEvenUnchanged)
{
    DeviceModifyStreamDlg page(nullptr);
    page.resize(1024, 500);
    m_Rig.Register(0x10202B, "CMDID_CHANGE_DEVICE_STREAM", &page);
    ASSERT_NE(0u, m_dwDevice);
    const struct
    {
        bool checked;
        // The second row repeats the first to show that an unchanged setting is accepted too. A
        // ticked box stands for stream 0, an unticked one for stream 2.
        int stream;
    } cases[] = {{true, 0}, {true, 0}, {false, 2}};
    for (const auto& c : cases) {
        QStringList texts;
        EXPECT_EQ(COMMAND_PAGE, Run(&page, 0x10202B, m_dwDevice, [&] {
                      Child<QluCheckBox>(&page, "bandwidthBox")->setChecked(c.checked);
                  }, texts));
        // Created anew after each click, so that it reads the entry this row has just stored.
        CCfgItem_CHStreamSet::CIterator entry(m_dwDevice);
        ASSERT_TRUE(entry.HasNext());
        EXPECT_EQ(c.stream, entry.GetNext().second);
        EXPECT_EQ(QStringList{QStringLiteral("0")},
                  m_Rig.Sql(QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_NODE WHERE DEVICE_ID=%1 "
                                           "AND DEVICE_NAME<>'Cam1'").arg(m_dwDevice)))
            << "no database write";
    }
    // The page opens with the stored setting.
    m_Rig.Open(0x10202B, m_dwDevice);
    // The last row left the box unticked, so that is what a freshly opened page has to show.
    EXPECT_FALSE(Child<QluCheckBox>(&page, "bandwidthBox")->isChecked());
}
