// The add-device page as the operator works it: a simulated recorder added by address through
// the test login (stored in "SystemDb.db3" with the counts the device reported, then logged in
// by the device SDK), a device that reports itself added by number, the checks of the form in
// their order, the reading of the test login's answer, a test login to an address that never
// answers (ended by the connect limit, or given up by the operator), and the way back from the
// add-area page.
#include "DevicePageRig.h"

#include "../conduit/BlackHoleListener.h"
#include "../widgets/WidgetTestSupport.h"

#include "CBufferData.h"
#include "CWaitObserver.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Courier.h"
#include "Pylon.h"
#include "Tessel.h"
#include "PylonTiming.h"
#include "config/CCfgItem_CHStreamSet.h"
#include "device/AddDeviceDlg.h"
#include "device/CErrorCodeString.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "funcpage/CSavePath.h"
#include "funcpage/LinkButton.h"
#include "funcpage/TitleLineViewBase.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QSignalBlocker>
#include <QStandardItem>
#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

using namespace device_test;

namespace {

// The rig knows pages by these values. Register and Open must be given the same one, or the test
// does not get the page it put in.
const unsigned int kCreateDevice = 0x102021;
const unsigned int kCreateArea = 0x102039;

// An empty page of the registry (the add-area page's place).
class BlankPage : public TitleLineViewBase
{
public:
    BlankPage() : TitleLineViewBase(nullptr, false) {}
};

// Each test gets its own rig and its own page. The page is registered but left closed, so a test
// can first add the areas, devices or simulated recorder it needs and then call OpenPage.
class AddDeviceTest : public ::testing::Test
{
protected:
    // The flag goes straight to the rig. Tests that need no real login leave it false, and
    // AddDeviceRoadTest passes true to get the device SDK.
    explicit AddDeviceTest(bool sdk = false) : m_Rig(sdk) {}

    void SetUp() override
    {
        m_pPage.reset(new AddDeviceDlg(nullptr));
        m_pPage->resize(1024, 640);
        m_Rig.Register(kCreateDevice, "CMDID_CREATE_DEVICE", m_pPage.get());
    }

    void OpenPage() { m_Rig.Open(kCreateDevice, 0); }

    QluLineEdit* Edit(const char* name) { return Child<QluLineEdit>(m_pPage.get(), name); }

    // Fills just these four fields. Name, type, area and address mode stay as they are, so a test
    // that depends on one of them sets it itself. setText puts the whole value in at once, without
    // the key presses that keyClicks would send.
    void FillAddress(const QString& ip, const QString& port, const QString& user,
                     const QString& password)
    {
        Child<MyIpAddrEdit>(m_pPage.get(), "ipEdit")->setText(ip);
        Edit("portEdit")->setText(port);
        Edit("userEdit")->setText(user);
        Edit("passwordEdit")->setText(password);
    }

    // Clicks OK and returns the texts of the boxes it opened.
    QStringList ClickOk()
    {
        // The watch has to exist before the click, because it reports just the boxes opened after
        // its creation. Events are processed once, so the result covers what the form says at
        // once. The outcome of a test login comes later and needs WaitLong, which makes an empty
        // list here mean "not refused so far" rather than "stored".
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
        QApplication::processEvents();
        return watch.texts();
    }

    // Searches the node tree, not the database, and compares with letter case. It returns 0 when
    // no device has the name, so callers treat 0 as "not there" and can also poll with it.
    unsigned int DeviceNamed(const QString& name)
    {
        CPUIterator devices;
        while (CLocalNode* node = devices.GetNext()) {
            // Zero-filled for each node, so no text of the previous name can remain. A name field
            // keeps at most 60 bytes of UTF-8, which leaves room for the terminator in 64.
            char text[64] = {};
            node->GetNodeName(text, sizeof(text));
            if (name == QString::fromUtf8(text))
                return node->GetNodeID();
        }
        return 0;
    }

    // Declared before the page, so it is built first and destroyed last: the rig is still there
    // while the page is being taken down.
    CPageRig m_Rig;
    std::unique_ptr<AddDeviceDlg> m_pPage;
};

// For the tests whose test login really goes over the network, to a simulated recorder or to a
// port that never answers.
class AddDeviceRoadTest : public AddDeviceTest
{
protected:
    AddDeviceRoadTest() : AddDeviceTest(true) {}
};

// Gives the default stream stored for the device, or -1 when it has no entry. The -1 is needed
// because 0 is a real value: it is what a device added with the bandwidth box checked gets.
int StoredStream(unsigned int deviceId)
{
    CCfgItem_CHStreamSet::CIterator entry(deviceId);
    return entry.HasNext() ? entry.GetNext().second : -1;
}

} // namespace

TEST_F(AddDeviceRoadTest, TheOperatorAddsASimulatedRecorderWhichIsStoredAndLoggedIn)
{
    // The recorder reports 4 channels, 2 alarm inputs, 1 alarm output and 3 streams. The four
    // numbers differ so that a count stored in the wrong column would show below.
    std::unique_ptr<devsim::CSimDevice> sim = CPageRig::StartSim(4, 2, 1, 3);
    ASSERT_TRUE(sim);
    const unsigned int hall = m_Rig.AddArea("Hall");
    const CBoxesSince boxes(m_Rig.Boxes());
    OpenPage();
    ASSERT_TRUE(m_pPage->isVisible());
    // The suggested name is the translated text followed by a number, 1 here because no device
    // exists yet.
    EXPECT_EQ(Text("IDCS_NEW_ADD_DEVICE") + "1", Edit("nameEdit")->text());
    QluComboBox* type = Child<QluComboBox>(m_pPage.get(), "deviceTypeBox");
    // The type is chosen by its data value and not by its position, so the order of the list does
    // not matter.
    type->setCurrentIndex(type->findData(kObelDVR));
    Edit("nameEdit")->setText(QStringLiteral("Gate recorder"));
    FillAddress(QStringLiteral("127.0.0.1"), QString::number(sim->GetPort()),
                QStringLiteral("admin"), QStringLiteral("123456"));
    // Unchecked, the stored stream follows the count the device reports, 3 here. Left checked, the
    // entry would not show whether that count was read.
    Child<QluCheckBox>(m_pPage.get(), "bandwidthBox")->setChecked(false);

    EXPECT_EQ(QStringList(), ClickOk());
    // The save cycle rolls the page back once the device is stored.
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->isVisible() || boxes.boxes() > 0; }));
    // The wait above also ends when a box opens, so this tells a stored device from a refused one
    // and prints the refusal's text if there was one.
    ASSERT_EQ(QStringList(), boxes.texts());

    const QStringList rows = m_Rig.Sql(QStringLiteral(
        "SELECT DEVICE_IP, DEVICE_PORT, DEVICE_NAME, DEVICE_CHANNELS, ALARM_IN_NUM, "
        "ALARM_OUT_NUM, DEVICE_NODE_TYPE FROM T_DEVICE_NODE"));
    // One string per row with the columns joined by a bar: address, port and name as typed, then 4
    // channels, 2 inputs and 1 output as reported, then the node type 258.
    EXPECT_EQ(QStringList{QStringLiteral("127.0.0.1|%1|Gate recorder|4|2|1|258")
                              .arg(sim->GetPort())},
              rows);
    const unsigned int id = DeviceNamed(QStringLiteral("Gate recorder"));
    ASSERT_NE(0u, id);
    int channels = 0;
    // The channels are created along with the device. They must all lie in Hall, the only area,
    // which the page took without the test choosing one.
    CDevCHIterator chans(id);
    while (CLocalNode* channel = chans.GetNext()) {
        ++channels;
        EXPECT_EQ(hall, channel->GetAreaParentNodeID());
    }
    EXPECT_EQ(4, channels);
    EXPECT_EQ(3, StoredStream(id)) << "three streams, bandwidth box unchecked";

    // The device SDK takes the new device up from the node tree.
    EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(id) != 0; }));
    // Read after the connect state has changed, since the SDK's own login might not be counted
    // before that. It is a lower bound, so a further login by the SDK does not fail the test.
    EXPECT_GE(sim->GetStats().loginsAccepted, 2) << "the test login and the SDK's login";
}

TEST_F(AddDeviceRoadTest, AWrongPasswordSaysSoAndStoresNothing)
{
    std::unique_ptr<devsim::CSimDevice> sim = CPageRig::StartSim();
    ASSERT_TRUE(sim);
    m_Rig.AddArea("Hall");
    OpenPage();
    // Only the password differs from what the recorder accepts, so the refusal can have no other
    // cause.
    FillAddress(QStringLiteral("127.0.0.1"), QString::number(sim->GetPort()),
                QStringLiteral("admin"), QStringLiteral("wrong"));
    QluComboBox* type = Child<QluComboBox>(m_pPage.get(), "deviceTypeBox");
    type->setCurrentIndex(type->findData(kObelDVR));
    // ClickOk is not enough here: the refusal comes from the recorder, after the click has
    // returned, so the watch stays open until a box appears.
    CBoxesSince watch(m_Rig.Boxes());
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitLong([&] { return watch.boxes() > 0; }));
    // Exactly one refusal: the page must not repeat a login that was turned down. The box texts
    // are printed on failure to show what the operator was told instead.
    EXPECT_EQ(1, sim->GetStats().loginsRefused) << watch.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_pPage->isVisible()) << "the form stays for another try";
    EXPECT_EQ(QStringLiteral("wrong"), Edit("passwordEdit")->text());
    EXPECT_EQ(QStringList(), m_Rig.Sql(QStringLiteral("SELECT DEVICE_ID FROM T_DEVICE_NODE")));
    // The refusal says it was the password.
    EXPECT_EQ(QStringList{Text("IDCS_DEVICE_PWD_ERROR")}, watch.texts());
}

TEST_F(AddDeviceTest, TheFormIsCheckedInItsOrderAndKeepsWhatWasTyped)
{
    // Two devices are stored beforehand for the last cases to collide with: one by its address,
    // port and name, the other by its number 7.
    const unsigned int hall = m_Rig.AddArea("Hall");
    DeviceSpec existing;
    existing.name = "Recorder";
    existing.address = "cam.example.com";
    existing.port = 6036;
    m_Rig.AddDevice(existing, hall);
    m_Rig.AddReportingDevice("Reporter", "7", hall);

    QluComboBox* mode = nullptr;
    // Index 1 is the domain name and 2 the serial number. Both are typed into the one address
    // field that the next helper fills, so the mode decides which rule the text is checked
    // against.
    auto setMode = [&](int index) {
        mode = Child<QluComboBox>(m_pPage.get(), "addressModeBox");
        mode->setCurrentIndex(index);
    };
    auto address = [&](const QString& text) { Edit("addressEdit")->setText(text); };
    // Gives every address field a value that passes. A case calls this and spoils one thing, so
    // the message it gets can come only from that one thing.
    auto valid = [&] {
        FillAddress(QStringLiteral("10.0.0.5"), QStringLiteral("6036"), QStringLiteral("admin"),
                    QStringLiteral("1"));
    };
    auto autoReport = [&](const QString& number) {
        Child<QluCheckBox>(m_pPage.get(), "autoReportBox")->setChecked(true);
        Edit("deviceNumberEdit")->setText(number);
    };
    // The bytes as the parts hold them after typing.
    auto ipParts = [&](const std::vector<const char*>& bytes) {
        // The four part fields are filled one by one, so a value such as 256 or an empty byte
        // reaches the check on OK as it stands, without passing through the setText of the whole
        // address.
        auto* ip = Child<MyIpAddrEdit>(m_pPage.get(), "ipEdit");
        for (int p = 0; p < 4; ++p)
            ip->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(p))
                ->setText(QLatin1String(bytes[static_cast<size_t>(p)]));
    };
    const struct
    {
        const char* name;
        // The functions hold references to the helpers above, so the table can be used only while
        // this test is running.
        std::function<void()> fill;
        const char* error;
    } cases[] = {
        {"empty name", [&] { Edit("nameEdit")->setText(QStringLiteral("   ")); valid(); },
         "IDCS_PROMPT_NAME_EMPTY"},
        {"empty device number", [&] { autoReport(QString()); }, "IDCS_PROMPT_DEVICE_NUMBER_EMPTY"},
        {"device number past 32 bits that got by the field's guard",
         [&] {
             // The mode is switched with signals on, so that the number field comes into use. Only
             // then is the guard silenced and 4294967296 put in, one more than 32 bits can hold.
             // The check on OK must catch it without the field's help.
             autoReport(QString());
             QSignalBlocker guardOff(Edit("deviceNumberEdit"));
             Edit("deviceNumberEdit")->setText(QStringLiteral("4294967296"));
         },
         "IDCS_DEVICE_NUMBER_INVALID"},
        {"empty domain", [&] { valid(); setMode(1); address(QString()); },
         "IDCS_DOMAIN_NAME_NOT_EMPTY"},
        {"domain without a dot", [&] { valid(); setMode(1); address(QStringLiteral("localhost")); },
         "IDCS_INVALID_DOMAIN"},
        {"serial number with a dot", [&] { valid(); setMode(2); address(QStringLiteral("AB.12")); },
         "IDCS_INVALID_SERIAL"},
        {"untouched address", [&] { valid(); Child<MyIpAddrEdit>(m_pPage.get(), "ipEdit")->setText(QString()); },
         "IDCS_IPADDRESS_NAME_INVALID"},
        {"a byte above 255, as typed", [&] { valid(); ipParts({"127", "0", "0", "256"}); },
         "IDCS_IPADDRESS_NAME_INVALID"},
        {"a byte left empty", [&] { valid(); ipParts({"10", "", "40", "11"}); },
         "IDCS_IPADDRESS_NAME_INVALID"},
        {"port 9", [&] { valid(); Edit("portEdit")->setText(QStringLiteral("9")); },
         "IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D"},
        {"port 65536", [&] { valid(); Edit("portEdit")->setText(QStringLiteral("65536")); },
         "IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D"},
        {"port not a number", [&] { valid(); Edit("portEdit")->setText(QStringLiteral("x")); },
         "IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D"},
        {"empty user name", [&] { valid(); Edit("userEdit")->setText(QStringLiteral(" ")); },
         "IDCS_USER_NAME_EMPTY"},
        {"password over 32 bytes is refused, not cut",
         [&] { valid(); Edit("passwordEdit")->setText(QString(11, QChar(0x5BC6))); },
         "IDCS_PASSWORD_TOO_LONG_S"},
        {"address and port of a device, in other letter case",
         [&] { valid(); setMode(1); address(QStringLiteral("CAM.Example.com")); },
         "IDCS_PROMPT_DEVICE_IPPORT_EXIST"},
        {"name of a device, in other letter case",
         [&] { valid(); Edit("nameEdit")->setText(QStringLiteral("RECORDER")); },
         "IDCS_PROMPT_NAME_EXIST"},
        {"device number with leading zeros", [&] { autoReport(QStringLiteral("007")); },
         "IDCS_PROMPT_DEVICE_NUMBER_EXIST"},
    };
    // Opened once for all cases. Later rounds only hide and show the page.
    OpenPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding and showing resets the form. Without it the report box checked by one case would
        // still be checked in the next, and an address case would then be tested against the
        // device number.
        m_pPage->hide();
        m_pPage->show(); // a fresh form
        c.fill();
        QString expected = Text(c.error);
        // The length limit of 32 is filled into the message. The case types 11 characters of 3
        // bytes each, so 33 bytes: few characters, yet one byte too many. QByteArray is used
        // because comparing two char pointers would compare addresses, not text.
        if (QByteArray(c.error) == "IDCS_PASSWORD_TOO_LONG_S")
            expected = expected.arg(32);
        // The port's refusal names the field and the range its hint states.
        if (QByteArray(c.error) == "IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D")
            expected = expected.arg(Text("IDCS_PORT"), QStringLiteral("10"), QStringLiteral("65535"));
        // One message and no second one: the form stops at the first check that fails. These
        // checks run before anything is sent, so ClickOk sees the box without waiting.
        EXPECT_EQ(QStringList{expected}, ClickOk());
        EXPECT_TRUE(m_pPage->isVisible());
        EXPECT_EQ(nullptr, m_pPage->GetConfigPack()) << "nothing is created";
    }
    // The form keeps what was typed after a refusal.
    EXPECT_EQ(QStringLiteral("007"), Edit("deviceNumberEdit")->text());
    // Still just the two devices stored at the start, so no refused form reached the database.
    EXPECT_EQ(QStringList{QStringLiteral("2")},
              m_Rig.Sql(QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_NODE")));
}

TEST_F(AddDeviceTest, WithoutAnAreaTheAreaBoxIsOffAndOkAsksForOne)
{
    OpenPage();
    EXPECT_FALSE(Child<QluComboBoxTree>(m_pPage.get(), "areaBox")->isEnabled());
    // The address part is valid, so the missing area is the only thing left to complain about. The
    // empty password raises no message of its own.
    FillAddress(QStringLiteral("10.0.0.5"), QStringLiteral("6036"), QStringLiteral("admin"),
                QString());
    EXPECT_EQ(QStringList{Text("IDCS_PROMPT_MUST_SELECT_AREA_FOR_CHANNEL")}, ClickOk());
}

TEST_F(AddDeviceTest, ADeviceThatReportsItselfIsCreatedAtOnceUnderItsNumber)
{
    // An area has to exist, or OK would be refused before the number is used.
    const unsigned int yard = m_Rig.AddArea("Yard");
    OpenPage();
    // Checking the box swaps the fields: port and user disappear and the device number appears, as
    // there is no address to log in to.
    Child<QluCheckBox>(m_pPage.get(), "autoReportBox")->setChecked(true);
    EXPECT_FALSE(Edit("portEdit")->isVisible());
    EXPECT_FALSE(Edit("userEdit")->isVisible());
    EXPECT_TRUE(Edit("deviceNumberEdit")->isVisible());
    // Typed key by key, so the field's own guard takes part. The leading zeros are accepted here
    // and are gone in the stored row, 42.
    QTest::keyClicks(Edit("deviceNumberEdit"), QStringLiteral("0042"));
    EXPECT_EQ(QStringList(), ClickOk());
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->isVisible(); }));
    // A device that reports itself keeps its number in the address column, in plain decimal, and
    // has port 0. The name is the suggested one, since the test typed none.
    EXPECT_EQ(QStringList{QStringLiteral("42|0|%1").arg(Text("IDCS_NEW_ADD_DEVICE") + "1")},
              m_Rig.Sql(QStringLiteral(
                  "SELECT DEVICE_IP, DEVICE_PORT, DEVICE_NAME FROM T_DEVICE_NODE")));
    const unsigned int id = DeviceNamed(Text("IDCS_NEW_ADD_DEVICE") + "1");
    ASSERT_NE(0u, id);
    EXPECT_EQ(0, StoredStream(id)) << "the bandwidth box starts checked";
    (void)yard;
}

// Fixed: the device's default-stream entry went into the local settings before the database
// save, so a save that failed, was refused or was never answered left an entry for a device
// that was never stored. The entry follows the stored device only.
TEST_F(AddDeviceTest, ADeviceTheDatabaseDidNotStoreLeavesNoStreamEntry)
{
    // The database as the save path's store, answering at once as told, or never.
    struct Database : CStoreTarget
    {
        // Set by the test before each round and read by Save to decide how the database behaves.
        CSaveOutcome::Result result = CSaveOutcome::FAILED;
        bool Save(const CConfigPack&, Stores, const CSaveAnswer& answer) override
        {
            // Refused means that Save returns false and gives no answer. In the two other cases it
            // returns true; a failure has then already been answered within the call, while
            // NO_ANSWER leaves the page waiting until its limit runs out.
            if (result == CSaveOutcome::REFUSED)
                return false;
            if (result == CSaveOutcome::FAILED)
                answer.Give(false);
            return true;
        }
    };
    const CSaveOutcome::Result cases[] = {CSaveOutcome::FAILED, CSaveOutcome::REFUSED,
                                          CSaveOutcome::NO_ANSWER};
    m_Rig.AddArea("Yard");
    Database stores;
    // The settings are the real ones, so an entry written too early would truly be there for
    // StoredStream to find.
    CSettingsTarget settings;
    CSavePath path(stores, settings, nullptr, nullptr);
    // The save path is shared by the pages and points to objects on this test's stack, so it is
    // taken out again at the end of the test.
    CFuncPageWorkLayerWidget::SetSavePath(&path);
    for (const CSaveOutcome::Result result : cases) {
        SCOPED_TRACE(static_cast<int>(result));
        stores.result = result;
        // A short wait only for the store that never answers.
        CFuncPageWorkLayerWidget::SetAnswerLimit(result == CSaveOutcome::NO_ANSWER
                                                     ? 200
                                                     : CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        OpenPage();
        Child<QluCheckBox>(m_pPage.get(), "autoReportBox")->setChecked(true);
        // The page stayed open after the previous round's failure and may still hold its number.
        // Typing adds to what is there, so the field is emptied first.
        Edit("deviceNumberEdit")->clear();
        QTest::keyClicks(Edit("deviceNumberEdit"), QStringLiteral("42"));
        // A failed save leaves no device whose id could be looked up. The id counter is therefore
        // read before and after, and the ids in between are the candidates.
        const unsigned int before = TESSEL_GetNodeIDValue();
        const CBoxesSince boxes(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
        // Both conditions are needed: the box shows that the failure was reported, and IsSaving
        // shows that the cycle is over, so the next round can start.
        ASSERT_TRUE(WaitLong([&] { return !m_pPage->IsSaving() && boxes.boxes() > 0; }));
        // The operator reads the same message whether the database failed, refused or stayed
        // silent.
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, boxes.texts());
        EXPECT_TRUE(m_pPage->isVisible());
        const unsigned int after = TESSEL_GetNodeIDValue();
        // Shows that ids were handed out in this round. With 10 before and 13 after, the loop
        // looks up 11 and 12.
        ASSERT_LT(before, after);
        for (unsigned int id = before + 1; id < after; ++id)
            EXPECT_EQ(-1, StoredStream(id)) << id;
    }
    // The limit and the save path are static and outlive the test, so both are put back for the
    // tests that follow.
    CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
    CFuncPageWorkLayerWidget::SetSavePath(nullptr);
}

TEST_F(AddDeviceTest, TheDeviceNumberFieldNeverHoldsMoreThan32Bits)
{
    m_Rig.AddArea("Yard");
    OpenPage();
    Child<QluCheckBox>(m_pPage.get(), "autoReportBox")->setChecked(true);
    // The first ten digits make 4294967295, the largest 32-bit value. The eleventh would make
    // 42949672951, so that key press has no effect.
    QTest::keyClicks(Edit("deviceNumberEdit"), QStringLiteral("42949672951"));
    EXPECT_EQ(QStringLiteral("4294967295"), Edit("deviceNumberEdit")->text());
}

// The test login's answer as the device SDK hands it over: the SDK puts its DEVICE_TYPE element
// right after the device's first element, before the counts.
TEST_F(AddDeviceRoadTest, TheTestLoginAnswerIsReadElementByElementWithinBounds)
{
    m_Rig.AddArea("Hall");
    // In both cases the operator picks kObelDVR. The first answer names type 259 and the device
    // becomes kObelIPC. The second gives no type of its own, and its counts are pulled into range:
    // 100000 channels become 255 and -4 sensors become 0.
    const struct
    {
        const char* name;
        const char* document;
        unsigned int storedType;
        unsigned int channels;
        unsigned int sensors;
    } cases[] = {
        {"a known type reported by the device replaces the operator's choice",
         "<DEVICE_TYPE>259</DEVICE_TYPE>\n<CHANNEL_COUNT>3</CHANNEL_COUNT>\n"
         "<SENSOR_COUNT>1</SENSOR_COUNT>\n<STREAM_COUNT>2</STREAM_COUNT>",
         kObelIPC, 3, 1},
        {"a type the client does not know keeps it; counts out of range are bounded",
         "<DEVICE_NAME>x</DEVICE_NAME>\n<CHANNEL_COUNT>100000</CHANNEL_COUNT>\n"
         "<SENSOR_COUNT>-4</SENSOR_COUNT>",
         kObelDVR, 255, 0},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        devsim::CSimDeviceConfig config;
        // The recorder sends this text as its login answer, so each case controls exactly which
        // elements the page gets to read.
        config.replyDocument = c.document;
        devsim::CSimDevice sim(config);
        ASSERT_TRUE(sim.Start());
        OpenPage();
        // Each round needs its own name, because the first device remains stored and a repeated
        // name would be refused.
        const QString name = QStringLiteral("Device %1").arg(++round);
        Edit("nameEdit")->setText(name);
        FillAddress(QStringLiteral("127.0.0.1"), QString::number(sim.GetPort()),
                    QStringLiteral("admin"), QStringLiteral("123456"));
        QluComboBox* type = Child<QluComboBox>(m_pPage.get(), "deviceTypeBox");
        type->setCurrentIndex(type->findData(kObelDVR));
        const CBoxesSince boxes(m_Rig.Boxes());
        EXPECT_EQ(QStringList(), ClickOk());
        // Waits for the node and for the page to close, since the type box and the node are both
        // read next. A box ends the wait early, so a refusal fails at once with its text.
        ASSERT_TRUE(WaitLong([&] {
            return (DeviceNamed(name) != 0 && !m_pPage->isVisible()) || boxes.boxes() > 0;
        }));
        ASSERT_EQ(QStringList(), boxes.texts());
        EXPECT_EQ(c.storedType, type->currentData().toUInt()) << "the type box shows it";
        // The iterator is kept in a variable while its node is examined, so the node is not used
        // after the iterator has gone.
        COneNodeIterator node(DeviceNamed(name));
        ASSERT_NE(nullptr, node.GetNode());
        EXPECT_EQ(c.storedType, node.GetNode()->GetNodeType());
        EXPECT_EQ(c.channels, node.GetNode()->GetChannelNum());
        EXPECT_EQ(c.sensors, node.GetNode()->GetSensorInNum());
        sim.Stop();
    }
}

// The name and user fields take what a device record stores, 60 bytes of UTF-8 in whole
// characters, so that what the operator sees is what is kept.
TEST_F(AddDeviceTest, NameAndUserFieldsTakeWhatTheRecordStores)
{
    OpenPage();
    // This character takes 3 bytes in UTF-8, so 20 of them fill the 60 bytes exactly. After one
    // "a" only 19 fit: 1 + 57 is 58, and one more would make 61. The field must stop at 58 and not
    // split a character.
    const QString han = QStringLiteral("\u95e8");
    const struct
    {
        const char* field;
        QString typed;
        QString kept;
    } cases[] = {
        {"nameEdit", QString(300, QLatin1Char('n')), QString(60, QLatin1Char('n'))},
        {"nameEdit", han.repeated(300), han.repeated(20)},
        {"nameEdit", QStringLiteral("a") + han.repeated(30), QStringLiteral("a") + han.repeated(19)},
        {"userEdit", QString(300, QLatin1Char('u')), QString(60, QLatin1Char('u'))},
        {"userEdit", han.repeated(100), han.repeated(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QluLineEdit* edit = Edit(c.field);
        // Selecting everything and inserting acts like a paste over the old text: the whole string
        // arrives in one edit and has to be shortened, not rejected.
        edit->selectAll();
        edit->insert(c.typed);
        EXPECT_EQ(c.kept, edit->text());
    }
}

TEST_F(AddDeviceTest, AFailedTestLoginShowsTheTextOfItsCode)
{
    m_Rig.AddArea("Hall");
    // The answers carry the code in decimal: 536870939 is 0x2000001B, the value handed to
    // GetErrorCodeString. The connection limit, 536870945 or 0x20000021, has a text of its own,
    // and an answer without a code is shown as code 0.
    const struct
    {
        const char* name;
        const char* reply;
        QString text;
    } cases[] = {
        {"connection limit", "<ERROR_CODE>536870945</ERROR_CODE>",
         Text("IDCS_DEV_EXCEED_MAX_CONNECT_NUM")},
        {"another code", "<ERROR_CODE>536870939</ERROR_CODE>",
         CErrorCodeString::GetErrorCodeString(0x2000001B)},
        {"no code in the answer", "<OTHER>1</OTHER>", CErrorCodeString::GetErrorCodeString(0)},
    };
    // No login is started; the answers are handed to the page directly, so the test needs neither
    // the SDK nor a recorder.
    OpenPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxesSince watch(m_Rig.Boxes());
        CBufferData* reply = new CBufferData(c.reply, static_cast<int>(std::strlen(c.reply)), 1);
        // The test holds its own reference during the call and drops it afterwards, so the buffer
        // cannot vanish while the page is taking it over.
        reply->Add();
        // The last argument tells whose request is being answered. The page accepts the answer
        // because it finds itself there.
        m_pPage->OnWaitForResult(0, 0, 0, reply, m_pPage.get());
        reply->Dec();
        // The page does not handle the answer inside the call but from the event queue, so the box
        // can only be waited for.
        ASSERT_TRUE(WaitLong([&] { return watch.boxes() > 0; }));
        EXPECT_EQ(QStringList{c.text}, watch.texts());
    }
    // Answers to other requests are not the page's: answers are handled in order, so a box of
    // the other one would come before the box of the page's own answer that follows it.
    CBoxesSince watch(m_Rig.Boxes());
    // This answer names no page and carries no data. It must be dropped without its null buffer
    // being read.
    m_pPage->OnWaitForResult(0, 0, 0, nullptr, nullptr);
    const char own[] = "<ERROR_CODE>536870939</ERROR_CODE>";
    CBufferData* reply = new CBufferData(own, static_cast<int>(std::strlen(own)), 1);
    reply->Add();
    m_pPage->OnWaitForResult(0, 0, 0, reply, m_pPage.get());
    reply->Dec();
    ASSERT_TRUE(WaitLong([&] { return watch.boxes() > 0; }));
    EXPECT_EQ(QStringList{CErrorCodeString::GetErrorCodeString(0x2000001B)}, watch.texts());
}

// The connect limit is short here (the product keeps 10 s).
TEST_F(AddDeviceRoadTest, AnAddressThatNeverAnswersEndsWithAMessageAtTheConnectLimit)
{
    BlackHoleListener hole;
    ASSERT_TRUE(hole.Ready());
    // The first value is the connect limit in milliseconds. It has to be set before OK is clicked,
    // so that it applies to this login.
    PYLON_SetConnectionLimits(300, 0, 0);
    m_Rig.AddArea("Hall");
    OpenPage();
    FillAddress(QStringLiteral("127.0.0.1"), QString::number(hole.Port()),
                QStringLiteral("admin"), QStringLiteral("123456"));
    CBoxesSince watch(m_Rig.Boxes());
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    const bool ended = WaitLong([&] { return watch.boxes() > 0; });
    // Put back before the assertion, which leaves the test when it fails. The limit belongs to the
    // SDK, and later tests would otherwise run with 300 ms.
    PYLON_SetConnectionLimits(10000, 0, 0);
    ASSERT_TRUE(ended) << "the test login never ended";
    // 0x20000017 is the code a login ends with when the connect limit is reached.
    EXPECT_EQ(QStringList{CErrorCodeString::GetErrorCodeString(0x20000017)}, watch.texts());
    // The wait box must close by itself, or it would stay over a form the operator can use again.
    EXPECT_FALSE(m_pPage->GetWaitWnd()->isVisible());
    EXPECT_TRUE(m_pPage->isVisible());
    EXPECT_EQ(QStringLiteral("127.0.0.1"), Child<MyIpAddrEdit>(m_pPage.get(), "ipEdit")->text());
    EXPECT_EQ(QStringList(), m_Rig.Sql(QStringLiteral("SELECT DEVICE_ID FROM T_DEVICE_NODE")));
}

// Given up, the test login's answer is dropped whenever it comes: the SDK answers test logins
// in call order, so a second try against a recorder that answers only completes after it.
TEST_F(AddDeviceRoadTest, TheWaitForAnAddressThatNeverAnswersCanBeGivenUp)
{
    BlackHoleListener hole;
    ASSERT_TRUE(hole.Ready());
    std::unique_ptr<devsim::CSimDevice> sim = CPageRig::StartSim();
    ASSERT_TRUE(sim);
    // A second leaves time to press Cancel while the first login is still open, and it also bounds
    // the delay of the second login, which has to wait for the first to end.
    PYLON_SetConnectionLimits(1000, 0, 0);
    m_Rig.AddArea("Hall");
    OpenPage();
    QluComboBox* type = Child<QluComboBox>(m_pPage.get(), "deviceTypeBox");
    type->setCurrentIndex(type->findData(kObelDVR));
    Edit("nameEdit")->setText(QStringLiteral("Gate"));
    FillAddress(QStringLiteral("127.0.0.1"), QString::number(hole.Port()),
                QStringLiteral("admin"), QStringLiteral("123456"));
    // Created before the first click and kept to the end, so a late message from the abandoned
    // login would be caught as well.
    const CBoxesSince boxes(m_Rig.Boxes());
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    WaitingDlg* wait = m_pPage->GetWaitWnd();
    // The wait box is already up when the click returns, so no events need to be processed before
    // looking at it.
    ASSERT_NE(nullptr, wait);
    EXPECT_TRUE(wait->isVisible());
    QluPushButton* cancel = Child<QluPushButton>(wait, "waitCancel");
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_EQ(Text("IDCS_CANCEL"), cancel->text());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(wait->isVisible());
    EXPECT_TRUE(m_pPage->isVisible());
    EXPECT_EQ(QString::number(hole.Port()), Edit("portEdit")->text()) << "the form stays";

    // The operator corrects the port and tries again.
    Edit("portEdit")->setText(QString::number(sim->GetPort()));
    // The first login is still open at this point. Its failure arrives first and must be ignored,
    // and the answer that follows must be taken as the one for this try.
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    const bool stored = WaitLong([&] { return !m_pPage->isVisible() || boxes.boxes() > 0; });
    PYLON_SetConnectionLimits(10000, 0, 0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(QStringList(), boxes.texts()) << "the given-up login's failure is not shown";
    EXPECT_NE(0u, DeviceNamed(QStringLiteral("Gate")));
}

// The answer that came just before the wait was given up is dropped too; the wait box of the
// save that follows a test login offers no cancel.
TEST_F(AddDeviceTest, AnAnswerQueuedWhenTheWaitIsGivenUpIsDropped)
{
    m_Rig.AddArea("Hall");
    OpenPage();
    // Called directly to get the box as a save shows it, without running a save.
    m_pPage->ShowWaitWnd(QStringLiteral("saving"));
    WaitingDlg* wait = m_pPage->GetWaitWnd();
    EXPECT_FALSE(wait->isCancelable());
    // Esc closes an ordinary dialog, so a box that must not be given up has to stop that key
    // itself.
    QTest::keyClick(wait, Qt::Key_Escape);
    EXPECT_TRUE(wait->isVisible()) << "Esc closes no wait that cannot be given up";
    // Closed again, so that the answers below meet a page that is not waiting for a save.
    m_pPage->HiddenWaitWnd();

    // Plays the SDK's part: hands the page an answer marked as its own. The page only queues it,
    // so nothing is shown until WaitLong lets events run.
    auto answer = [&](const char* document) {
        CBufferData* reply =
            new CBufferData(document, static_cast<int>(std::strlen(document)), 1);
        reply->Add();
        m_pPage->OnWaitForResult(0, 0, 0, reply, m_pPage.get());
        reply->Dec();
    };
    CBoxesSince watch(m_Rig.Boxes());
    // No events run between these three calls, so the first answer is certain to be still in the
    // queue when the wait is given up.
    answer("<ERROR_CODE>536870935</ERROR_CODE>"); // queued for the page ...
    m_pPage->slot_CancelTestLogin();               // ... when the operator gives up
    answer("<ERROR_CODE>536870939</ERROR_CODE>"); // the next answer is the page's again
    // Answers are handled in order: a box of the first would come before the second's.
    ASSERT_TRUE(WaitLong([&] { return watch.boxes() > 0; }));
    // Only the second code may appear. The first, 536870935 or 0x20000017, would be in the list if
    // giving up had left the queued answer valid.
    EXPECT_EQ(QStringList{CErrorCodeString::GetErrorCodeString(0x2000001B)}, watch.texts());
}

// A page closed for good while its test login is under way hears nothing of it: the answer
// that comes later must not reach the freed page (under the address sanitizer, a call into it
// ends the run).
TEST_F(AddDeviceRoadTest, APageDestroyedDuringItsTestLoginIsNotCalledWithTheAnswer)
{
    // Does nothing but note that an answer came. The flag is atomic so that it can be set from
    // another thread than the one polling it.
    class CAnswerFlag : public CWaitObserver
    {
    public:
        void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override
        {
            answered = true;
        }
        std::atomic<bool> answered{false};
    };

    BlackHoleListener hole;
    ASSERT_TRUE(hole.Ready());
    PYLON_SetConnectionLimits(300, 0, 0);
    BlankPage otherPage;
    m_Rig.Register(kCreateArea, "CMDID_CREATE_AREA", &otherPage);
    m_Rig.AddArea("Hall");
    OpenPage();
    FillAddress(QStringLiteral("127.0.0.1"), QString::number(hole.Port()),
                QStringLiteral("admin"), QStringLiteral("123456"));
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    // Makes sure the login is really under way. Without this the page could be destroyed with no
    // answer pending, and the test would prove nothing.
    ASSERT_TRUE(m_pPage->GetWaitWnd() && m_pPage->GetWaitWnd()->isVisible());
    // The other page is brought to the front first, so the page is not the open one when it is
    // destroyed.
    m_Rig.Open(kCreateArea, 0);
    m_pPage.reset();

    // Test logins end one at a time in call order: once a later one has answered, the page's
    // has ended too.
    CAnswerFlag probe;
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char password[] = "123456";
    // Sent to the same silent port, so this login also ends only by the limit, and it does so
    // after the page's login.
    PYLON_TestLoginDev(kObelDVR, address, static_cast<unsigned short>(hole.Port()), user,
                       password, nullptr, &probe);
    const bool ended = WaitLong([&probe] { return probe.answered.load(); });
    PYLON_SetConnectionLimits(10000, 0, 0);
    // This only shows that the page's answer has had its turn. The real result is that the run got
    // this far without a call into the freed page.
    EXPECT_TRUE(ended);
}

TEST_F(AddDeviceTest, ComingBackFromTheAddAreaPageKeepsTheFormAndSelectsTheNewArea)
{
    BlankPage areaPage;
    // Registered under the id the link opens. A blank page is enough, because the rig creates the
    // area in its place.
    m_Rig.Register(kCreateArea, "CMDID_CREATE_AREA", &areaPage);
    m_Rig.AddArea("Hall");
    OpenPage();
    QluComboBox* type = Child<QluComboBox>(m_pPage.get(), "deviceTypeBox");
    type->setCurrentIndex(type->findData(kTarnNVR));
    Edit("nameEdit")->setText(QStringLiteral("Typed name"));
    FillAddress(QStringLiteral("10.1.1.1"), QStringLiteral("6036"), QStringLiteral("u"),
                QString());
    QTest::mouseClick(Child<LinkButton>(m_pPage.get(), "addAreaLink"), Qt::LeftButton);
    EXPECT_FALSE(m_pPage->isVisible());
    // Added while the form is hidden, as the add-area page would do. Hall was there before, so
    // finding Roof selected shows that the page picked the new area and did not just keep the old
    // one.
    const unsigned int roof = m_Rig.AddArea("Roof");
    // This way back must keep the entries, unlike the plain hide and show in the form checks,
    // which gives a fresh form.
    CFunPageShortcutManager::GetInstance()->RollbackGroup(90);
    ASSERT_TRUE(m_pPage->isVisible());
    EXPECT_EQ(QStringLiteral("Typed name"), Edit("nameEdit")->text());
    EXPECT_EQ(QStringLiteral("10.1.1.1"), Child<MyIpAddrEdit>(m_pPage.get(), "ipEdit")->text());
    EXPECT_EQ(kTarnNVR, type->currentData().toUInt());
    QStandardItem* area = Child<QluComboBoxTree>(m_pPage.get(), "areaBox")->currentItem();
    ASSERT_NE(nullptr, area);
    // The tree item carries the area's node id in this role. Comparing ids as well as the text
    // proves that the right area is selected, not merely one of that name.
    EXPECT_EQ(roof, area->data(Qt::UserRole + 1).toUInt());
    EXPECT_EQ(QStringLiteral("Roof"), Child<QluComboBoxTree>(m_pPage.get(), "areaBox")->currentText());
}

TEST_F(AddDeviceTest, ThePageIsDrawnWithItsSkin)
{
    m_Rig.AddArea("Hall");
    OpenPage();
    // The address mode is set explicitly, so the picture shows the same fields whatever mode the
    // page opens with.
    Child<QluComboBox>(m_pPage.get(), "addressModeBox")->setCurrentIndex(0);
    EXPECT_GT(Shot(m_pPage.get(), "add_device"), 20);
    // The report box swaps the address fields for the device number, so the second picture covers
    // the other layout of the form.
    Child<QluCheckBox>(m_pPage.get(), "autoReportBox")->setChecked(true);
    EXPECT_GT(Shot(m_pPage.get(), "add_device_report"), 20);
}
