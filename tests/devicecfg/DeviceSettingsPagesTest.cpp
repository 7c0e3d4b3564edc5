// The device settings pages (basic, network, time and daylight saving, DDNS, e-mail, disks)
// driven as an operator drives them, against simulated recorders, IP cameras and Corvale
// recorders: what a reply shows, what a save sends, and the checks that refuse a save.
#include "BoxAnswerer.h"
#include "../device/DevicePageRig.h"

#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Courier.h"
#include "Lexa.h"
#include "device/CErrorCodeString.h"
#include "device/DeleteBox.h"
#include "device/EMailBox.h"
#include "device/ManualCalibrateTimeBox.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "devicecfg/DeviceDDNSConfigDlg.h"
#include "devicecfg/DeviceDiskInfoViewDlg.h"
#include "devicecfg/DeviceEmailConfigDlg.h"
#include "devicecfg/DeviceModifyNetworkConfigDlg.h"
#include "devicecfg/DeviceModifyTimeConfigDlg.h"
#include "funcpage/CWorkerCall.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QApplication>
#include <QDomDocument>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

using namespace device_test;

namespace {

// The text of the element at path ("a/b") of an XML text, or of an attribute ("a/b@x"); a
// marker when it is missing.
QString At(const std::string& xml, const QString& path)
{
    // Text that fails to parse, such as the empty string LastSave gives before the first save,
    // ends here with its own marker. A comparison against a real value then fails and shows which
    // of the two went wrong: no XML at all, or XML without the element.
    QDomDocument doc;
    if (!doc.setContent(QString::fromStdString(xml)))
        return QStringLiteral("<no document>");
    // The root element is not part of the path. "network/addr_info@dhcp" gives the steps network
    // and addr_info below the root, then the attribute dhcp. "@url" has nothing before the sign,
    // and since empty steps are skipped, the attribute is read from the root itself.
    const QStringList parts = path.split(QLatin1Char('@'));
    QDomElement e = doc.documentElement();
    // Each step takes the first child of that name, so for repeated elements this reaches the
    // first one alone. The tests that need every receiver of the e-mail section walk the siblings
    // themselves.
    for (const QString& name : parts[0].split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        e = e.firstChildElement(name);
        if (e.isNull())
            return QStringLiteral("<missing>");
    }
    // An attribute that is present but empty gives an empty string, not the marker, so tests can
    // tell an empty value from one that was left out.
    if (parts.size() > 1)
        return e.hasAttribute(parts[1]) ? e.attribute(parts[1]) : QStringLiteral("<missing>");
    return e.text();
}

// Undoes the Base64 form in which the device document holds names, users, passwords and server
// names. QByteArray::fromBase64 skips characters outside the alphabet by default, so a marker from
// At comes out as meaningless bytes: the comparison still fails, but the message no longer says
// that the element was missing.
QString FromBase64(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

// Runs act on the first dialog of that type whose loop runs; the answer ends with the test.
template <class Dialog> void OnModal(std::function<void(Dialog*)> act)
{
    // Boxes are matched by the class name from the meta object, and the cast relies on that match
    // without a check. act is copied into the answer and runs later, from inside the dialog's
    // loop, so whatever it captures must live until then.
    BoxAnswerer::ForThisTest(Dialog::staticMetaObject.className(),
                             [act](QWidget* w) { act(static_cast<Dialog*>(w)); });
}

void Click(QWidget* parent, const char* name)
{
    // The click is delivered synchronously: if the button's slot runs a modal loop, this returns
    // after that loop has ended. The answer to a dialog must therefore be registered with OnModal
    // before the click that opens it.
    QTest::mouseClick(Child<QluPushButton>(parent, name), Qt::LeftButton);
}

// Chooses the combo's row whose item data is value, as a user picks it.
void Choose(QComboBox* combo, int value)
{
    // findData gives -1 for a value the combo lacks, and setCurrentIndex(-1) would clear the
    // choice without a word, hence the check. The assertion leaves this helper and not the calling
    // test, which goes on with the old row and a recorded failure. Choosing the row that is
    // already current emits no change signal.
    const int row = combo->findData(value);
    ASSERT_GE(row, 0) << value;
    combo->setCurrentIndex(row);
}

// Ties together one rig, the simulated devices and the pages of a test. The usual order is
// AddDevice, then SetSections if the device must hold something special, then a page opener, then
// SaveAndLeave or Refused. After that the result is read from Document, what the device keeps, and
// from LastSave, what was sent.
class DeviceSettingsPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controller is brought up before any device is added, and TearDown undoes this with
        // Stop, UnReady and ReleaseInstance, so that each test begins with its own start of the
        // controller.
        m_pCtrl = CAppConfigCtrl::GetInstance();
        m_pCtrl->Ready();
        m_dwArea = m_Rig.AddArea("Hall");
    }

    void TearDown() override
    {
        // The order of the steps matters. Worker calls are drained while the pages, the controller
        // and the simulators still exist, then the pages go, then the controller, and the
        // simulators stop last. Taking the pages away first could leave a running call with a page
        // that is gone.
        WaitLong([] { return CWorkerCall::Pending() == 0; });
        m_Pages.clear();
        m_pCtrl->Stop();
        m_pCtrl->UnReady();
        CAppConfigCtrl::ReleaseInstance();
        for (auto& sim : m_Sims)
            sim->Stop();
    }

    // A simulated device of that head kind (0 recorder, 2 IP camera, 3 Corvale) in the tree.
    unsigned int AddDevice(int kind)
    {
        // Starts a simulator of its own for every call and returns the device's number in the tree
        // once it is connected. Failures are recorded with EXPECT because a function that returns
        // a value cannot use the ASSERT macros; a test therefore goes on with the device number
        // even when the login failed.
        devsim::CSimDeviceConfig config;
        config.headKind = kind;
        config.channels = 2;
        config.sensors = 1;
        m_Sims.emplace_back(new devsim::CSimDevice(config));
        EXPECT_TRUE(m_Sims.back()->Start());
        DeviceSpec spec;
        // Kinds 3 and 2 have their own device types; every other number is treated as a recorder.
        // The type given to the tree must agree with the head kind given to the simulator above.
        spec.type = kind == 3 ? kTarnNVR : kind == 2 ? kObelIPC : kObelDVR;
        spec.address = "127.0.0.1";
        // The port is asked for after Start, so several simulators can listen on the same address
        // side by side.
        spec.port = m_Sims.back()->GetPort();
        const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
        // Pages are opened straight after this call, so it returns after the connection state has
        // left 0 or the wait has run out.
        EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";
        return device;
    }

    // The simulator added last. In a test with several devices, Document, Saves, LastSave and
    // SetSections all speak for the newest one, so finish the checks on a device before adding the
    // next. AddDevice must have been called first, because back() on an empty vector is undefined.
    devsim::CSimDevice& Sim() { return *m_Sims.back(); }
    // A copy of the text at this moment. After a further save it has to be fetched again.
    std::string Document() { return Sim().ConfigCommands().Document().Text(); }

    // Replaces sections of the device's document (each top-level element given).
    void SetSections(const std::string& sections)
    {
        // The sections get the root element that a whole device document has, so callers pass just
        // the inner elements. Call it before the page is opened, since a page shows the reply it
        // read on opening. The list of changed parts that Merge fills is not used here.
        const std::string text = "<device_config_info>" + sections + "</device_config_info>";
        std::vector<unsigned char> body(text.begin(), text.end());
        std::vector<int> changed;
        ASSERT_TRUE(Sim().ConfigCommands().Document().Merge(body, changed));
    }

    // The page, made and registered once per test under its command.
    template <class Page> Page& PageOf(unsigned int cmd, const char* name)
    {
        // Opening the same command again in a test gives the same object, so names such as page
        // and again refer to one widget, and child pointers taken earlier stay good. What the
        // second opening shows must therefore come from loading the reply anew.
        auto found = m_Pages.find(cmd);
        if (found == m_Pages.end()) {
            auto* page = new Page(nullptr);
            page->resize(1280, 900);
            // The map owns the page, which has no parent widget, and the rig is just told about
            // it. Registration happens in this branch alone, so a page is registered one time
            // however often it is opened.
            found = m_Pages.emplace(cmd, std::unique_ptr<DeviceBaseDlg>(page)).first;
            m_Rig.Register(cmd, name, page);
        }
        // The cast is unchecked: a command number must be used with one page class throughout, as
        // the openers below do.
        return *static_cast<Page*>(found->second.get());
    }

    // Opens the page for the device and waits until the reply is shown.
    template <class Page> Page& Open(unsigned int cmd, const char* name, unsigned int device)
    {
        // A visible OK button means that the page and all its parents are shown, and a hidden or
        // absent waiting window means that the read has ended. Both are needed, because the page
        // can be on screen while its request is still running. On a timeout the failure is
        // recorded and the page is returned all the same.
        Page& page = PageOf<Page>(cmd, name);
        m_Rig.Open(cmd, device);
        EXPECT_TRUE(WaitLong([&] {
            return Child<QWidget>(&page, "okButton")->isVisible() &&
                   !(page.GetWaitWnd() && page.GetWaitWnd()->isVisible());
        })) << name << " shows no reply";
        return page;
    }

    // This and the following openers each tie a page class to its command number and name. Tests
    // go through them so that the number and the class cannot drift apart, which the cast in
    // PageOf would not notice.
    DeviceBaseConfigDlg& Basic(unsigned int device)
    {
        return Open<DeviceBaseConfigDlg>(0x10202D, "CMDID_DEVICE_BASIC_CONFIG", device);
    }
    DeviceModifyNetworkConfigDlg& Network(unsigned int device)
    {
        return Open<DeviceModifyNetworkConfigDlg>(0x10202F, "CMDID_DEVICE_NETWORK_CONFIG", device);
    }
    DeviceModifyTimeConfigDlg& Time(unsigned int device)
    {
        return Open<DeviceModifyTimeConfigDlg>(0x10202E, "CMDID_DEVICE_TIME_CONFIG", device);
    }
    DeviceDDNSConfigDlg& Ddns(unsigned int device)
    {
        return Open<DeviceDDNSConfigDlg>(0x102037, "CMDID_DEVICE_DDNS_CONFIG", device);
    }
    DeviceEmailConfigDlg& Email(unsigned int device)
    {
        return Open<DeviceEmailConfigDlg>(0x102036, "CMDID_DEVICE_EMAIL_CONFIG", device);
    }

    // Counts every save request the newest simulator has received since it started. Tests compare
    // with a count taken earlier rather than with a fixed number, as several saves can go to one
    // device.
    size_t Saves() { return Sim().GetRequests(0x904).size(); }
    std::string LastSave()
    {
        // The payload is text that may carry a closing zero byte. It is cut at the first zero, or
        // taken whole if there is none, because std::find then returns the end. With no save yet,
        // back() would be undefined, so an empty string is returned.
        const std::vector<devsim::CSimRequest> saves = Sim().GetRequests(0x904);
        if (saves.empty())
            return std::string();
        const std::vector<unsigned char>& p = saves.back().payload;
        return std::string(p.begin(), std::find(p.begin(), p.end(), static_cast<unsigned char>(0)));
    }

    // Presses OK and waits until the save left the page.
    void SaveAndLeave(QWidget* page)
    {
        // The count is taken before the click, as the request may arrive while the click is still
        // being handled. Exactly one more request is wanted, so a page that saved twice fails as
        // well. A question raised by the save is answered by the rig's box watch, which agrees
        // unless a test has set escape.
        const size_t saves = Saves();
        Click(page, "okButton");
        EXPECT_TRUE(WaitLong([&] { return Saves() == saves + 1 && !page->isVisible(); })) << "not saved";
    }

    // Presses OK and expects exactly this refusal, with nothing sent and the page kept.
    void Refused(QWidget* page, const char* stringId) { Refused(page, Text(stringId)); }
    // Takes the finished text, for messages that carry arguments; the other overload looks the
    // text up by its identifier. The same check serves a validation message and a question
    // answered with "No", since in both cases one box appears, nothing is sent and the page stays.
    void Refused(QWidget* page, const QString& text)
    {
        const size_t saves = Saves();
        // Counting starts before the click, so the box raised by it is included and boxes from
        // earlier steps of the test are not.
        CBoxesSince boxes(m_Rig.Boxes());
        Click(page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; })) << text.toStdString();
        EXPECT_EQ(QStringList{text}, boxes.texts());
        EXPECT_EQ(saves, Saves());
        EXPECT_TRUE(page->isVisible());
    }

    // Members are destroyed in reverse order, so the rig, declared first, goes last and outlives
    // the pages registered with it and the simulators its devices are connected to.
    CPageRig m_Rig;
    CAppConfigCtrl* m_pCtrl = nullptr;
    unsigned int m_dwArea = 0;
    // Earlier simulators keep running when another is added, because their devices stay in the
    // tree; TearDown stops them all.
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_Sims;
    // Keyed by command number, one page for each command.
    std::map<unsigned int, std::unique_ptr<DeviceBaseDlg>> m_Pages;
};

// --- Basic settings ---------------------------------------------------------------------------

TEST_F(DeviceSettingsPagesTest, BasicPageShowsTheRowsOfTheDeviceKindAndSavesWhatItShows)
{
    // The expectations that differ between the kinds of device. idRow also steers the test: where
    // it is true the id is changed from 1 to 7, so savedId is 7 there and remains 1 elsewhere.
    const struct {
        const char* name;
        int kind;
        bool idRow;          // only a Corvale recorder shows its id
        bool formatEnabled;  // a Corvale recorder's format and output are fixed
        bool switches;       // permission check and overwrite
        bool usersEnabled;
        const char* savedId; // the device's id after the save
        const char* url;
    } cases[] = {
        {"recorder: no id row, so no id written", 0, false, true, true, true, "1", "<missing>"},
        {"IP camera: name and network users only", 2, false, true, false, false, "1", "<missing>"},
        {"Corvale: id shown and written, lists fixed", 3, true, false, true, true, "7", "editBasicCfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three devices are shown on one and the same page object, one after another. The id
        // row goes hidden, hidden, shown and the switches go shown, hidden, shown, so the page has
        // to set visibility in both directions on each opening instead of relying on its first
        // state.
        const unsigned int device = AddDevice(c.kind);
        DeviceBaseConfigDlg& page = Basic(device);
        auto* name = Child<QluLineEdit>(&page, "nameEdit");
        auto* id = Child<PortLineEdit>(&page, "idEdit");
        auto* users = Child<QluComboBox>(&page, "usersCombo");
        EXPECT_EQ(QStringLiteral("devsim"), name->text());
        EXPECT_EQ(c.idRow, id->isVisible());
        if (c.idRow) {
            EXPECT_EQ(QStringLiteral("1"), id->text());
        }
        // The camera is left out, for its page offers the name and the network users alone; its
        // video format combo is not looked at.
        if (c.kind != 2) {
            EXPECT_EQ(c.formatEnabled, Child<QluComboBox>(&page, "videoFormatCombo")->isEnabled());
        }
        EXPECT_EQ(c.switches, Child<QluCheckBox>(&page, "permissionBox")->isVisible());
        EXPECT_EQ(c.kind != 2, Child<QluComboBox>(&page, "outputCombo")->isVisible());
        // max_client_num 1..10, 5 chosen.
        ASSERT_EQ(10, users->count());
        EXPECT_EQ(QStringLiteral("5"), users->currentText());
        EXPECT_EQ(c.usersEnabled, users->isEnabled());
        const char* shot = c.kind == 0 ? "basic_page_recorder" : c.kind == 2 ? "basic_page_camera" : "basic_page_corvale";
        EXPECT_GT(Shot(&page, shot), 20);

        // 40 two-byte characters against a limit of 32 bytes: cut to 16, never inside one.
        name->setText(QString(40, QChar(0xE9)));
        // Each field is changed where the page lets a user change it. A camera's user list is
        // disabled, so its save is driven by the name alone.
        if (c.idRow)
            id->setText(QStringLiteral("7"));
        if (c.usersEnabled)
            Choose(users, 8);
        SaveAndLeave(&page);
        // U+00E9 takes two bytes in UTF-8: 40 characters are 80 bytes, and 32 bytes hold 16 whole
        // ones. The limit counts the bytes of the name itself, not of its Base64 form, which would
        // be longer than 32 characters for these 16.
        EXPECT_EQ(QString(16, QChar(0xE9)), FromBase64(At(Document(), "name")));
        EXPECT_EQ(QString::fromLatin1(c.savedId), At(Document(), "id"));
        // The command name is an attribute of the root element. Corvale recorders need it, and for
        // the other kinds the attribute must be absent rather than empty, which At tells apart.
        EXPECT_EQ(QString::fromLatin1(c.url), At(LastSave(), "@url"));
        // The format was not changed: it is not sent (a camera sends only its name).
        if (c.kind != 2) {
            EXPECT_EQ(QStringLiteral("<missing>"), At(LastSave(), "video_format"));
        }
        // The list stood at 5 and 8 was chosen above, so 8 in the document shows that the choice
        // travelled with the save.
        if (c.kind == 0) {
            EXPECT_EQ(QStringLiteral("8"), At(Document(), "max_client_num"));
        }

        // Opened again, the page shows what the device kept.
        DeviceBaseConfigDlg& again = Basic(device);
        EXPECT_EQ(QString(16, QChar(0xE9)), Child<QluLineEdit>(&again, "nameEdit")->text());
        // Cancelling takes the page off the screen before the next device is opened on it.
        Click(&again, "cancelButton");
    }
}

TEST_F(DeviceSettingsPagesTest, BasicPageAsksBeforeChangingTheVideoFormatAndRefusesAnEmptyName)
{
    const unsigned int device = AddDevice(0);
    DeviceBaseConfigDlg& page = Basic(device);
    auto* format = Child<QluComboBox>(&page, "videoFormatCombo");
    EXPECT_EQ(1, format->currentData().toInt());

    // Blanks alone count as an empty name, so the check works on the trimmed text. The refusal
    // comes before any question about the video format, which has not been changed yet.
    Child<QluLineEdit>(&page, "nameEdit")->setText(QStringLiteral("   "));
    Refused(&page, "IDCS_PROMPT_NAME_EMPTY");

    Child<QluLineEdit>(&page, "nameEdit")->setText(QStringLiteral("Gate"));
    Choose(format, 0);
    // "No" sends nothing and keeps the page with the choice.
    m_Rig.BoxWatch().escape = true;
    // Refused fits here although the box is a question: with escape set the box is closed as "No",
    // so one box with this text, no request and a page still open are just what it checks.
    Refused(&page, "IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT");
    // Must be reset before the next save, or SaveAndLeave would wait for a request that the "No"
    // holds back.
    m_Rig.BoxWatch().escape = false;
    EXPECT_EQ(0, format->currentData().toInt());

    // A fresh counter leaves out the two boxes above, so the list compared below has to hold this
    // one question and no other. SaveAndLeave itself does not look at boxes.
    CBoxesSince boxes(m_Rig.Boxes());
    SaveAndLeave(&page);
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT")}, boxes.texts());
    EXPECT_EQ(QStringLiteral("0"), At(Document(), "video_format@sel"));
    EXPECT_EQ(QStringLiteral("Gate"), FromBase64(At(Document(), "name")));
}

// Fixed: a save that failed before anything was sent had taken the unchanged video format out of
// the page's document, so a format chosen after it was never sent.
TEST_F(DeviceSettingsPagesTest, AVideoFormatChosenAfterASaveThatFailedIsSent)
{
    const unsigned int device = AddDevice(0);
    DeviceBaseConfigDlg& page = Basic(device);
    {
        // The read a save makes first is refused: nothing is sent.
        devsim::CSimScopedHandler refused(*m_Sims.back(), 0x903, [](devsim::CSimSession& session,
                                                                    const devsim::CSimPacket& packet) {
            // The handler replaces the simulator's own answer to 0x903 until the closing brace
            // below. The next save makes that read again, so the scope has to end before
            // SaveAndLeave runs.
            session.ReplyError(packet, 0x20000016);
        });
        // Besides the message this checks that no save request went out and that the page is still
        // open, which matters because the same page, with the document it loaded, is used for the
        // second attempt.
        Refused(&page, "IDCS_DEVC_SAVE_DATA_FAIL");
    }
    // The device starts with format 1, so 0 is a real change and has to be sent.
    Choose(Child<QluComboBox>(&page, "videoFormatCombo"), 0);
    SaveAndLeave(&page);
    // The request and the stored document are both checked: the first shows that the page sent the
    // format, the second that the device took it.
    EXPECT_EQ(QStringLiteral("0"), At(LastSave(), "video_format@sel"));
    EXPECT_EQ(QStringLiteral("0"), At(Document(), "video_format@sel"));
}

// --- Network ------------------------------------------------------------------------------------

TEST_F(DeviceSettingsPagesTest, NetworkPageKeepsDhcpFieldsAndWritesEmptyAddressesAsZeros)
{
    const unsigned int device = AddDevice(0);
    // The section is spelled out so that the page starts with DHCP on and with addresses known in
    // advance, which the checks below can tell apart field by field.
    SetSections("<network><http_port min=\"1\" max=\"65535\">8080</http_port>"
                "<server_port min=\"1024\" max=\"65535\">6036</server_port><dns1>10.0.0.53</dns1>"
                "<dns2>10.0.0.54</dns2><addr_info dhcp=\"yes\" ipaddr=\"10.0.0.9\" submask=\"255.255.255.0\" "
                "gateway=\"10.0.0.1\"/></network>");
    DeviceModifyNetworkConfigDlg& page = Network(device);
    auto* dhcp = Child<QluRadioButton>(&page, "dhcpRadio");
    auto* address = Child<MyIpAddrEdit>(&page, "addressEdit");
    EXPECT_EQ(QStringLiteral("8080"), Child<PortLineEdit>(&page, "httpPortEdit")->text());
    EXPECT_TRUE(dhcp->isChecked());
    // With DHCP on, the address fields are locked but still filled with what the device reported,
    // which is why the text of one is checked right after this loop.
    for (const char* name : {"addressEdit", "submaskEdit", "gatewayEdit", "dns1Edit", "dns2Edit"})
        EXPECT_FALSE(Child<MyIpAddrEdit>(&page, name)->isEnabled()) << name;
    EXPECT_EQ(QStringLiteral("10.0.0.9"), address->text());
    EXPECT_GT(Shot(&page, "network_page_dhcp"), 20);

    // Static enables the fields, DHCP disables them again; their texts stay.
    QTest::mouseClick(Child<QluRadioButton>(&page, "staticRadio"), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(address->isEnabled());
    // A radio button reacts to clicks on its indicator and label, not on empty space to the right
    // of them. QTest clicks the middle of a widget by default, which can miss on a wide button, so
    // a point near the left edge is given.
    QTest::mouseClick(dhcp, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(address->isEnabled());
    EXPECT_EQ(QStringLiteral("10.0.0.9"), address->text());

    // "No" to the question sends nothing.
    m_Rig.BoxWatch().escape = true;
    // A network save asks first even when nothing was changed, and declining it must leave the
    // device and the page as they were.
    Refused(&page, "IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG");
    m_Rig.BoxWatch().escape = false;

    Child<MyIpAddrEdit>(&page, "dns2Edit")->setText(QString());
    SaveAndLeave(&page);
    const std::string doc = Document();
    EXPECT_EQ(QStringLiteral("yes"), At(doc, "network/addr_info@dhcp"));
    EXPECT_EQ(QStringLiteral("10.0.0.9"), At(doc, "network/addr_info@ipaddr"));
    EXPECT_EQ(QStringLiteral("255.255.255.0"), At(doc, "network/addr_info@submask"));
    EXPECT_EQ(QStringLiteral("0.0.0.0"), At(doc, "network/dns2"));
    EXPECT_EQ(QStringLiteral("8080"), At(doc, "network/http_port"));
    // A recorder's save carries no command attribute, in contrast to the Corvale test that
    // follows.
    EXPECT_EQ(QStringLiteral("<missing>"), At(LastSave(), "@url"));
}

TEST_F(DeviceSettingsPagesTest, NetworkPageOfACorvaleRecorderSavesWithItsEditCommand)
{
    const unsigned int device = AddDevice(3);
    DeviceModifyNetworkConfigDlg& page = Network(device);
    // No section is set here, so this is the simulator's own network section, with DHCP off. The
    // gateway field is then open for editing, as a user would need it.
    EXPECT_TRUE(Child<QluRadioButton>(&page, "staticRadio")->isChecked());
    Child<MyIpAddrEdit>(&page, "gatewayEdit")->setText(QStringLiteral("127.0.0.254"));
    SaveAndLeave(&page);
    // The same page and the same request number as for a recorder, but the root element must also
    // name the edit command.
    EXPECT_EQ(QStringLiteral("editNetCfg"), At(LastSave(), "@url"));
    EXPECT_EQ(QStringLiteral("127.0.0.254"), At(Document(), "network/addr_info@gateway"));
    EXPECT_EQ(QStringLiteral("no"), At(Document(), "network/addr_info@dhcp"));
}

// An address field with a part missing is refused with a box naming it, before the question
// and before anything goes to the device; the page keeps what was typed. Once the field is whole
// the save carries it.
TEST_F(DeviceSettingsPagesTest, NetworkPageRefusesAnAddressWithAPartMissingAndSendsNothing)
{
    const unsigned int device = AddDevice(0);
    SetSections("<network><http_port>80</http_port><server_port>6036</server_port>"
                "<dns1>10.0.0.53</dns1><dns2>10.0.0.54</dns2><addr_info dhcp=\"no\" "
                "ipaddr=\"10.0.0.9\" submask=\"255.255.255.0\" gateway=\"10.0.0.1\"/></network>");
    DeviceModifyNetworkConfigDlg& page = Network(device);
    // The address fields can be edited with static addressing alone, so the rest of the test would
    // say nothing if the page had opened with DHCP.
    ASSERT_TRUE(Child<QluRadioButton>(&page, "staticRadio")->isChecked());
    // One row for each address field, with the missing part in different places: last, first,
    // third, all but the first, and the first two. The box must name the caption that belongs to
    // the field.
    const struct {
        const char* field;
        const char* caption;
        const char* parts; // joined by '|'
    } cases[] = {
        {"addressEdit", "IDCS_NETWORK_ADDRESS", "10|0|0|"},
        {"submaskEdit", "IDCS_SUBNET_MASK", "|255|255|0"},
        {"gatewayEdit", "IDCS_GATEWAY", "10|1||1"},
        {"dns1Edit", "IDCS_FIRST_DOMAIN_SERVER", "10|||"},
        {"dns2Edit", "IDCS_SECOND_DOMAIN_SERVER", "||0|54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* edit = Child<MyIpAddrEdit>(&page, c.field);
        // Kept so that the field can be made whole again at the end of the round. Otherwise the
        // next round would have two incomplete fields, and the box might name the earlier one.
        const QString whole = edit->text();
        // split keeps empty pieces by default, so "10|0|0|" gives "10", "0", "0" and "". Each row
        // needs exactly three bars, as the loop below reads four pieces without checking the
        // count.
        const QStringList parts = QString::fromLatin1(c.parts).split(QLatin1Char('|'));
        for (int p = 0; p < 4; ++p)
            edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(p))->setText(parts[p]);
        const size_t saves = Saves();
        CBoxesSince boxes(m_Rig.Boxes());
        Click(&page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        // Exactly one box is allowed, so this also proves that the question which precedes a
        // network save was not asked on top of the refusal.
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_PROMPT_ADDRESS_INCOMPLETE_S").arg(Text(c.caption))},
                  boxes.texts());
        EXPECT_EQ(saves, Saves()) << "nothing goes to the device";
        EXPECT_TRUE(page.isVisible());
        // The four parts are read one by one, because that shows which position is empty.
        QStringList shown;
        for (int p = 0; p < 4; ++p)
            shown << edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(p))->text();
        EXPECT_EQ(parts, shown) << "what was typed stays";
        edit->setText(whole);
    }

    // With every field whole again the same page can save. The changed gateway arrives and the
    // address that went through the first round is back to its own value.
    Child<MyIpAddrEdit>(&page, "gatewayEdit")->setText(QStringLiteral("10.0.0.254"));
    SaveAndLeave(&page);
    EXPECT_EQ(QStringLiteral("10.0.0.254"), At(Document(), "network/addr_info@gateway"));
    EXPECT_EQ(QStringLiteral("10.0.0.9"), At(Document(), "network/addr_info@ipaddr"));
}

// --- Time ---------------------------------------------------------------------------------------

TEST_F(DeviceSettingsPagesTest, TimePageSelectsTheDateFormatByTheReplysRule)
{
    const unsigned int device = AddDevice(0);
    // The page lists the formats whose text it knows and drops the others, whatever their ids. In
    // the third case id 9 is chosen but unknown, so two rows remain and the first is shown; in the
    // last nothing remains, and an empty combo has the current index -1.
    const struct {
        const char* name;
        const char* items;
        int sel;
        QStringList rows;
        int current;
        const char* saved; // the date format's sel after saving unchanged
    } cases[] = {
        {"selected second", "<item id=\"0\">YY-MM-DD</item><item id=\"5\">DD MM YY</item>", 5,
         {Text("IDCS_DEVC_YEAR_MONTH_DAY"), Text("IDCS_DEVC_DD_MM_YY")}, 1, "5"},
        // Unchanged, a choice the list lacks stays the device's own.
        {"selection not listed: first shown", "<item id=\"0\">YY-MM-DD</item><item id=\"5\">DD MM YY</item>", 7,
         {Text("IDCS_DEVC_YEAR_MONTH_DAY"), Text("IDCS_DEVC_DD_MM_YY")}, 0, "7"},
        {"unknown text selected after a known one",
         "<item id=\"1\">MM-DD-YY</item><item id=\"9\">YYYY/MM/DD</item><item id=\"2\">DD-MM-YY</item>", 9,
         {Text("IDCS_DEVC_MONTH_DAY_YEAR"), Text("IDCS_DEVC_DAY_MONTH_YEAR")}, 0, "9"},
        {"all unknown: empty, the device's choice kept", "<item id=\"3\">Y.M.D</item>", 3, {}, -1, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One device serves all cases. Its date format section is replaced before the page is
        // opened, so each round reads the new list.
        SetSections("<date_format sel=\"" + std::to_string(c.sel) + "\">" + c.items + "</date_format>");
        DeviceModifyTimeConfigDlg& page = Time(device);
        auto* combo = Child<QluComboBox>(&page, "dateFormatCombo");
        QStringList rows;
        for (int i = 0; i < combo->count(); ++i)
            rows << combo->itemText(i);
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.current, combo->currentIndex());
        SaveAndLeave(&page);
        // The saved value equals the device's own sel in each case: 5, 7, 9 and 3. For the last
        // three the combo shows another row or none, so writing back the row on display would
        // change a setting the user did not touch.
        EXPECT_EQ(QString::fromLatin1(c.saved), At(Document(), "date_format@sel"));
    }
}

TEST_F(DeviceSettingsPagesTest, TimePageSavesZoneServerAndHourFormatAndShowsThemAgain)
{
    const unsigned int device = AddDevice(0);
    DeviceModifyTimeConfigDlg& page = Time(device);
    auto* zone = Child<QluComboBox>(&page, "timeZoneCombo");
    auto* sync = Child<QluCheckBox>(&page, "syncBox");
    // The document holds the zone as a row number of this list, as the 46 saved below shows. A
    // list of another length would shift the meaning of the indexes, so the test stops here in
    // that case.
    ASSERT_EQ(DeviceModifyTimeConfigDlg::TIME_ZONE_COUNT, zone->count());
    EXPECT_EQ(21, zone->currentIndex());
    EXPECT_EQ(Text("IDCS_TIME_ZONE_GMT_D3_2"), zone->currentText());
    // Synchronising and setting the clock by hand exclude each other: with the box off the
    // calibrate button works and the server field is locked. At the end of the test, with it on,
    // the button is locked.
    EXPECT_FALSE(sync->isChecked());
    EXPECT_TRUE(Child<QluPushButton>(&page, "calibrateButton")->isEnabled());
    EXPECT_FALSE(Child<QluLineEdit>(&page, "serverEdit")->isEnabled());
    EXPECT_TRUE(Child<QluComboBox>(&page, "hourFormatCombo")->isVisible());
    // The zone does not touch a recorder's daylight saving switch.
    auto* dst = Child<QluCheckBox>(&page, "dstEnableBox");
    // Row 50 is one of the zones that switch daylight saving on for a Corvale recorder, as the
    // test of that kind shows, so it is a good probe that a recorder ignores the rule.
    zone->setCurrentIndex(50);
    EXPECT_FALSE(dst->isChecked());

    // Synchronising with a server of blanks only is refused.
    sync->setChecked(true);
    Child<QluLineEdit>(&page, "serverEdit")->setText(QStringLiteral("   "));
    Refused(&page, "IDCS_DEVC_SERVER_ADDR_NOT_NULL");

    // The refused save leaves the page open, and the same page goes on with a valid server. The
    // blanks around the name must be gone both in the document and when the page is opened again.
    zone->setCurrentIndex(46);
    Child<QluLineEdit>(&page, "serverEdit")->setText(QStringLiteral(" time.example.org "));
    Choose(Child<QluComboBox>(&page, "hourFormatCombo"), 0);
    SaveAndLeave(&page);
    const std::string doc = Document();
    EXPECT_EQ(QStringLiteral("46"), At(doc, "time_zone"));
    EXPECT_EQ(QStringLiteral("yes"), At(doc, "time_server@sync"));
    EXPECT_EQ(QStringLiteral("time.example.org"), FromBase64(At(doc, "time_server")));
    EXPECT_EQ(QStringLiteral("0"), At(doc, "hour_format@sel"));

    DeviceModifyTimeConfigDlg& again = Time(device);
    EXPECT_EQ(46, Child<QluComboBox>(&again, "timeZoneCombo")->currentIndex());
    EXPECT_EQ(QStringLiteral("time.example.org"), Child<QluLineEdit>(&again, "serverEdit")->text());
    EXPECT_FALSE(Child<QluPushButton>(&again, "calibrateButton")->isEnabled());
}

TEST_F(DeviceSettingsPagesTest, TimePageOfAnIpCameraHasNoHourFormatRow)
{
    // With the hour format row gone, the rows below close the gap. The positions are relative to
    // the parent widget and already include the shift.
    const unsigned int device = AddDevice(2);
    DeviceModifyTimeConfigDlg& page = Time(device);
    EXPECT_FALSE(Child<QluComboBox>(&page, "hourFormatCombo")->isVisible());
    // Every row below moves 50 pixels up, the buttons with them.
    EXPECT_EQ(110, Child<QluComboBox>(&page, "timeZoneCombo")->y());
    // 110 is the top of the zone row, 420 and 100 lead on from there to the buttons: 630 in all.
    // Written as a sum so that the dependence on the moved row stays visible.
    EXPECT_EQ(110 + 420 + 100, Child<QluPushButton>(&page, "okButton")->y());
    Click(&page, "cancelButton");
}

TEST_F(DeviceSettingsPagesTest, TimePageOfACorvaleRecorderSwitchesDaylightSavingByZoneAndChecksServerNames)
{
    const unsigned int device = AddDevice(3);
    // Synchronising is switched on so that the server name is in use and checked at OK. The
    // max_len of 60 is what the last name in the table below is cut to.
    SetSections("<time_server sync=\"yes\" max_len=\"60\">" +
                devsim::CSimConfigDocument::Base64("pool.example.org") + "</time_server>");
    DeviceModifyTimeConfigDlg& page = Time(device);
    auto* zone = Child<QluComboBox>(&page, "timeZoneCombo");
    auto* dst = Child<QluCheckBox>(&page, "dstEnableBox");
    // The reply says daylight saving is off, but zone 21 keeps it.
    EXPECT_EQ(21, zone->currentIndex());
    // For this kind the zone decides about daylight saving when the page is filled as well as when
    // the user picks another zone. There is no choice of rule, hence the hidden mode combo.
    EXPECT_TRUE(dst->isChecked());
    EXPECT_FALSE(Child<QluComboBox>(&page, "dstModeCombo")->isVisible());
    // The sequence goes on, off, on, off, so the box has to follow the zone both ways and cannot
    // pass by keeping an earlier state.
    const struct {
        int row;
        bool dst;
    } zones[] = {{24, true}, {46, false}, {50, true}, {0, false}};
    for (const auto& z : zones) {
        zone->setCurrentIndex(z.row);
        EXPECT_EQ(z.dst, dst->isChecked()) << z.row;
    }

    // The names mark the edges of the check: a hyphen at the start, a dot or hyphen at the end and
    // a blank inside are refused, while an underscore at the start and dots and hyphens inside
    // pass. Seventy letters are valid and are cut to the device's 60.
    const struct {
        QString name;
        bool accepted;
        QString sent;
    } names[] = {
        {QStringLiteral("-a"), false, QString()},
        {QStringLiteral("a."), false, QString()},
        {QStringLiteral("a-"), false, QString()},
        {QStringLiteral("a b"), false, QString()},
        {QStringLiteral("_a.b-1"), true, QStringLiteral("_a.b-1")},
        {QString(70, QLatin1Char('n')), true, QString(60, QLatin1Char('n'))},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name.toStdString());
        // The page is opened anew for each name, as an accepted one closes it and a refused one is
        // cancelled. This is the same widget as page above, filled again from the device.
        DeviceModifyTimeConfigDlg& open = Time(device);
        auto* server = Child<QluLineEdit>(&open, "serverEdit");
        server->setMaxLength(100); // typed past the edit's limit: the save still cuts it
        server->setText(n.name);
        if (!n.accepted) {
            Refused(&open, "IDCS_DEVC_SERVER_ADDR_INVALID");
            // Refused has checked that the page is still open, so it has to be closed here before
            // the next name is tried.
            Click(&open, "cancelButton");
            continue;
        }
        SaveAndLeave(&open);
        EXPECT_EQ(QStringLiteral("editTimeCfg"), At(LastSave(), "@url"));
        EXPECT_EQ(n.sent, FromBase64(At(Document(), "time_server")));
    }
}

TEST_F(DeviceSettingsPagesTest, DaylightSavingByWeekAndByFixedDatesRoundTrip)
{
    const unsigned int device = AddDevice(0);
    // The device's own rule: last Sunday of March at 2 (hours only) to last Sunday of October.
    DeviceModifyTimeConfigDlg& page = Time(device);
    // The item data of the mode combo is 0 for the rule by weeks and 1 for fixed dates, and just
    // the fields of the chosen rule are visible.
    auto* mode = Child<QluComboBox>(&page, "dstModeCombo");
    EXPECT_EQ(0, mode->currentData().toInt());
    EXPECT_TRUE(Child<QluComboBox>(&page, "weekBeginMonth")->isVisible());
    EXPECT_FALSE(Child<QluDateTimeEdit>(&page, "dayBeginDate")->isVisible());
    // Months are counted from 0, so 2 reads as March. Week 5 stands for the last one in the month
    // and day 0 for Sunday, which is how the numbers expected after the save have to be read.
    EXPECT_EQ(2, Child<QluComboBox>(&page, "weekBeginMonth")->currentData().toInt());
    EXPECT_EQ(Text("IDCS_MAR."), Child<QluComboBox>(&page, "weekBeginMonth")->currentText());
    EXPECT_EQ(Text("IDCS_OCT."), Child<QluComboBox>(&page, "weekEndMonth")->currentText());
    EXPECT_EQ(Text("IDCS_DEVC_LAST"), Child<QluComboBox>(&page, "weekBeginWeek")->currentText());
    EXPECT_EQ(Text("IDCS_DEVC_SUNDAY"), Child<QluComboBox>(&page, "weekEndDay")->currentText());
    // Two digits and nothing more, because the device gives this time as a bare hour. The edit
    // takes over that form, and the save must return it likewise.
    EXPECT_EQ(QStringLiteral("02"), Child<QluDateTimeEdit>(&page, "weekBeginTime")->text());
    EXPECT_EQ(60, Child<QluComboBox>(&page, "dstDiffCombo")->currentData().toInt());
    // Drawn, not blank: titles, fields, the frame and the skin's colours.
    EXPECT_GT(Shot(&page, "time_page_week_rule"), 20);

    // The end of the rule is changed and the beginning is left alone, so the checks below can tell
    // values that were written from values that were carried over. Month 11 is December, counted
    // from 0.
    Choose(Child<QluComboBox>(&page, "weekEndDay"), 6);
    Choose(Child<QluComboBox>(&page, "weekEndMonth"), 11);
    Child<QluCheckBox>(&page, "dstEnableBox")->setChecked(true);
    SaveAndLeave(&page);
    std::string doc = Document();
    EXPECT_EQ(QStringLiteral("on"), At(doc, "daylight_saving_time/enable"));
    // Each rule has its own sel mark and exactly one may say yes; saving one rule has to set the
    // other to no.
    EXPECT_EQ(QStringLiteral("yes"), At(doc, "daylight_saving_time/weekmode@sel"));
    EXPECT_EQ(QStringLiteral("no"), At(doc, "daylight_saving_time/daymode@sel"));
    // The untouched hour in the device's own form, hours only.
    EXPECT_EQ(QStringLiteral("02"), At(doc, "daylight_saving_time/weekmode/begin_time/hour"));
    EXPECT_EQ(QStringLiteral("5"), At(doc, "daylight_saving_time/weekmode/begin_time/week"));
    EXPECT_EQ(QStringLiteral("6"), At(doc, "daylight_saving_time/weekmode/end_time/day"));
    EXPECT_EQ(QStringLiteral("11"), At(doc, "daylight_saving_time/weekmode/end_time/month"));

    // Fixed dates, chosen by the device: shown and written back unchanged.
    SetSections("<daylight_saving_time><enable>on</enable><weekmode sel=\"no\"><begin_time><month>3</month>"
                "<week>5</week><day>0</day><hour>02:00:00</hour></begin_time><end_time><month>10</month>"
                "<week>5</week><day>0</day><hour>03:00:00</hour></end_time></weekmode><daymode sel=\"yes\">"
                "<begin_time>03-10 02:00:00</begin_time><end_time>11-03 02:30:00</end_time></daymode>"
                "<week_list><item id=\"1\">first</item><item id=\"5\">last</item></week_list>"
                "<time_offset_minute sel=\"30\"><item id=\"30\">30</item><item id=\"60\">60</item>"
                "</time_offset_minute></daylight_saving_time>");
    // Same page object as before, now filled from the section just set. The mode must change from
    // weeks to fixed dates, and the week fields must disappear.
    DeviceModifyTimeConfigDlg& fixed = Time(device);
    EXPECT_EQ(1, Child<QluComboBox>(&fixed, "dstModeCombo")->currentData().toInt());
    EXPECT_FALSE(Child<QluComboBox>(&fixed, "weekBeginMonth")->isVisible());
    // The device sends date and time as one text, "03-10 02:00:00". The page splits it over two
    // edits, and the save joins them again with a blank, as the checks below expect.
    EXPECT_EQ(QStringLiteral("03-10"), Child<QluDateTimeEdit>(&fixed, "dayBeginDate")->text());
    EXPECT_EQ(QStringLiteral("02:00:00"), Child<QluDateTimeEdit>(&fixed, "dayBeginTime")->text());
    SaveAndLeave(&fixed);
    doc = Document();
    EXPECT_EQ(QStringLiteral("03-10 02:00:00"), At(doc, "daylight_saving_time/daymode/begin_time"));
    EXPECT_EQ(QStringLiteral("11-03 02:30:00"), At(doc, "daylight_saving_time/daymode/end_time"));
    EXPECT_EQ(QStringLiteral("yes"), At(doc, "daylight_saving_time/daymode@sel"));
    EXPECT_EQ(QStringLiteral("30"), At(doc, "daylight_saving_time/time_offset_minute@sel"));
    // The rule not chosen keeps what the device held.
    EXPECT_EQ(QStringLiteral("3"), At(doc, "daylight_saving_time/weekmode/begin_time/month"));
    // Here the device gave the hours in full form, so the full form must survive, whereas the
    // first half of this test expected "02".
    EXPECT_EQ(QStringLiteral("03:00:00"), At(doc, "daylight_saving_time/weekmode/end_time/hour"));
}

// What the time page shows, field by field.
QStringList TimePageFields(QWidget* page)
{
    // Every entry is "name=value", so when two lists differ the failure message names the field.
    // Hidden fields are read too, which lets the rule that is not in use be compared as well.
    QStringList fields;
    for (const char* name : {"dateFormatCombo", "hourFormatCombo", "timeZoneCombo", "dstDiffCombo", "dstModeCombo",
                             "weekBeginMonth", "weekBeginWeek", "weekBeginDay", "weekEndMonth", "weekEndWeek",
                             "weekEndDay"})
        fields << QString::fromLatin1(name) + QLatin1Char('=') + Child<QluComboBox>(page, name)->currentText();
    for (const char* name : {"weekBeginTime", "weekEndTime", "dayBeginDate", "dayBeginTime", "dayEndDate", "dayEndTime"})
        fields << QString::fromLatin1(name) + QLatin1Char('=') + Child<QluDateTimeEdit>(page, name)->text();
    for (const char* name : {"syncBox", "dstEnableBox"})
        fields << QString::fromLatin1(name) + QLatin1Char('=') +
                      QString::number(Child<QluCheckBox>(page, name)->isChecked());
    fields << QStringLiteral("serverEdit=") + Child<QluLineEdit>(page, "serverEdit")->text();
    return fields;
}

TEST_F(DeviceSettingsPagesTest, TimePageSavedUntouchedGivesEveryFieldBackAsTheDeviceHeldIt)
{
    const unsigned int device = AddDevice(0);
    // Just the sections that the time page deals with are compared; what else the document holds
    // plays no part.
    const std::vector<std::string> sections = {"date_format", "hour_format", "time_zone", "time_server",
                                               "daylight_saving_time"};
    // Reduces a document to the values of those sections. The request and the stored document go
    // through the same reduction, so both can be compared with the state before the save.
    const auto leaves = [&](const std::string& xml) { return devsim::CSimConfigDocument::SectionLeaves(xml, sections); };
    // Shared by the cases that have ordinary lists. The case about values the lists lack brings
    // its own short ones.
    const std::string lists = "<week_list><item id=\"1\">first</item><item id=\"2\">second</item>"
                              "<item id=\"5\">last</item></week_list>"
                              "<time_offset_minute sel=\"60\"><item id=\"30\">30</item>"
                              "<item id=\"60\">60</item></time_offset_minute>";
    // Each case is a form a device may use that the page cannot fully express or does not
    // currently show. With week 7, shift 45 and month 12 the combos have no such rows, and still
    // the save has to return those numbers and not the row shown instead.
    const struct {
        const char* name;
        std::string section; // replaces the device's daylight saving; empty: the simulator's own
    } cases[] = {
        {"the simulator's own: week rule by hours only, fixed dates beside it", ""},
        {"fixed dates in use, the week rule beside it in full hours",
         "<daylight_saving_time><enable>on</enable><weekmode sel=\"no\"><begin_time><month>2</month>"
         "<week>5</week><day>0</day><hour>02:00:00</hour></begin_time><end_time><month>9</month><week>5</week>"
         "<day>0</day><hour>03:00:00</hour></end_time></weekmode><daymode sel=\"yes\">"
         "<begin_time>03-29 02:00:00</begin_time><end_time>10-25 03:00:00</end_time></daymode>" + lists +
         "</daylight_saving_time>"},
        {"week rule in use with minutes and a Saturday in December",
         "<daylight_saving_time><enable>on</enable><weekmode sel=\"yes\"><begin_time><month>0</month>"
         "<week>1</week><day>6</day><hour>01:30:00</hour></begin_time><end_time><month>11</month><week>2</week>"
         "<day>1</day><hour>23:59:59</hour></end_time></weekmode><daymode sel=\"no\">"
         "<begin_time>02-29 00:00:00</begin_time><end_time>12-31 23:00:00</end_time></daymode>" + lists +
         "</daylight_saving_time>"},
        {"values the lists lack: week 7, shift 45, month 12",
         "<daylight_saving_time><enable>off</enable><weekmode sel=\"yes\"><begin_time><month>12</month>"
         "<week>7</week><day>0</day><hour hourmode=\"yes\">04</hour></begin_time><end_time><month>9</month>"
         "<week>5</week><day>0</day><hour hourmode=\"yes\">03</hour></end_time></weekmode>"
         "<week_list><item id=\"5\">last</item></week_list><time_offset_minute sel=\"45\">"
         "<item id=\"60\">60</item></time_offset_minute></daylight_saving_time>"},
        {"fixed dates only",
         "<daylight_saving_time><enable>on</enable><daymode sel=\"yes\"><begin_time>04-01 01:00:00</begin_time>"
         "<end_time>09-30 01:00:00</end_time></daymode>" + lists + "</daylight_saving_time>"},
    };
    // All cases run on one device, and a section stays until the next case replaces it. The case
    // with the empty section must therefore stay first, while the simulator's own settings are
    // still in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.section.empty())
            SetSections(c.section);
        // Taken after the section was set and before the page opens, so any difference later on
        // comes from the page's save.
        const std::vector<std::string> before = leaves(Document());
        DeviceModifyTimeConfigDlg& page = Time(device);
        const QStringList shown = TimePageFields(&page);
        SaveAndLeave(&page);
        // The request is compared too and not just the result, so a value that was altered or left
        // out on the way shows up at its source.
        EXPECT_EQ(before, leaves(LastSave())) << "the save changed what it did not touch";
        EXPECT_EQ(before, leaves(Document()));
        DeviceModifyTimeConfigDlg& again = Time(device);
        EXPECT_EQ(shown, TimePageFields(&again)) << "read again, the page shows something else";
        Click(&again, "cancelButton");
    }
}

TEST_F(DeviceSettingsPagesTest, TimePageKeepsTheDevicesReplyOffTheStandardOutput)
{
    const unsigned int device = AddDevice(0);
    // Capturing starts after the login, so it covers just the reading and showing of the page.
    // Open waits until the reply is shown, so output written while the page was being filled is in
    // the captured text. Every capture has to be ended by GetCapturedStdout.
    testing::internal::CaptureStdout();
    DeviceModifyTimeConfigDlg& page = Time(device);
    const std::string out = testing::internal::GetCapturedStdout();
    // The section name stands for the whole reply: it is part of the XML the device sends and
    // would appear if the text were printed.
    EXPECT_EQ(std::string::npos, out.find("daylight_saving_time")) << out;
    Click(&page, "cancelButton");
}

TEST_F(DeviceSettingsPagesTest, TimePageWritesAChangedRuleInTheDevicesOwnForm)
{
    const unsigned int device = AddDevice(0);
    DeviceModifyTimeConfigDlg& page = Time(device);
    // Hours only, as the simulator gives them: 2 becomes 4 and stays an hour.
    Child<QluDateTimeEdit>(&page, "weekBeginTime")->setTime(QTime(4, 0, 0));
    // The fixed dates, not in use, changed by hand: they are written as shown.
    Choose(Child<QluComboBox>(&page, "dstModeCombo"), 1);
    // The field shows month and day alone, and the document holds no year: 2001 is needed to build
    // a QDate and is gone from the saved "10-28".
    Child<QluDateTimeEdit>(&page, "dayEndDate")->setDate(QDate(2001, 10, 28));
    SaveAndLeave(&page);
    const std::string doc = Document();
    // The week rule was edited and then put out of use by choosing fixed dates, yet the edit is
    // written. An edited field is saved whichever rule is chosen, in the hour form the device
    // used.
    EXPECT_EQ(QStringLiteral("04"), At(doc, "daylight_saving_time/weekmode/begin_time/hour"));
    EXPECT_EQ(QStringLiteral("02"), At(doc, "daylight_saving_time/weekmode/end_time/hour"));
    EXPECT_EQ(QStringLiteral("2"), At(doc, "daylight_saving_time/weekmode/begin_time/month"));
    EXPECT_EQ(QStringLiteral("yes"), At(doc, "daylight_saving_time/daymode@sel"));
    // The begin of the fixed dates was not touched and keeps its value. In the end value, the new
    // date is joined with the time that stood there, 03:00:00.
    EXPECT_EQ(QStringLiteral("03-29 02:00:00"), At(doc, "daylight_saving_time/daymode/begin_time"));
    EXPECT_EQ(QStringLiteral("10-28 03:00:00"), At(doc, "daylight_saving_time/daymode/end_time"));
    DeviceModifyTimeConfigDlg& again = Time(device);
    EXPECT_EQ(QStringLiteral("04"), Child<QluDateTimeEdit>(&again, "weekBeginTime")->text());
    EXPECT_EQ(QStringLiteral("10-28"), Child<QluDateTimeEdit>(&again, "dayEndDate")->text());
    Click(&again, "cancelButton");
}

TEST_F(DeviceSettingsPagesTest, ManualCalibrationWaitsForTheDeviceAndReportsItsFailure)
{
    const unsigned int device = AddDevice(0);
    // A code of 0 means that the device accepts the time and no box may appear. Any other code is
    // what the simulator answers with.
    const struct {
        const char* name;
        uint32_t code;
    } cases[] = {{"device takes the time", 0}, {"device refuses it", 0x20000020}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is changed and given back with SetConfig. The error answers are cleared first, so
        // that a case is not affected by the one before it.
        devsim::CSimDeviceConfig config = Sim().GetConfig();
        config.errorAnswers.clear();
        if (c.code)
            config.errorAnswers[0x914] = c.code;
        Sim().SetConfig(config);
        DeviceModifyTimeConfigDlg& page = Time(device);
        const size_t sets = Sim().GetRequests(0x914).size();
        CBoxesSince boxes(m_Rig.Boxes());
        // Registered before the click below, because that click opens the box and does not return
        // while the box is running.
        OnModal<DEVICE::ManualCalibrateTimeBox>([](DEVICE::ManualCalibrateTimeBox* box) {
            Click(box, "saveButton");
        });
        Click(&page, "calibrateButton");
        // Waits for two things: the worker call has ended and exactly one request for setting the
        // time has arrived. The message is raised afterwards, which is why the box is waited for
        // in a second step.
        ASSERT_TRUE(WaitLong(
            [&] { return CWorkerCall::Pending() == 0 && Sim().GetRequests(0x914).size() == sets + 1; }));
        ASSERT_TRUE(WaitLong([&] {
            return boxes.boxes() == (c.code ? 1 : 0) && !(page.GetWaitWnd() && page.GetWaitWnd()->isVisible());
        }));
        if (c.code) {
            EXPECT_EQ(QStringList{CErrorCodeString::GetErrorCodeString(c.code)}, boxes.texts());
        }
        // Setting the clock is not a save of the page: it stays open after success and after
        // failure alike, and so it has to be cancelled here.
        EXPECT_TRUE(page.isVisible());
        Click(&page, "cancelButton");
    }
}

// Fixed: a time the device never answered was said as "Unknown error code: 0", and one it
// answered after the save's answer limit was taken for none.
TEST_F(DeviceSettingsPagesTest, ManualCalibrationAnsweredLateOrNeverSaysWhatIsKnown)
{
    const unsigned int device = AddDevice(0);
    // The simulator's own handler is kept, so that the first case can run with it and it can be
    // put back after the second case has replaced it with one that stays silent.
    const devsim::CSimDevice::Handler answer = Sim().GetHandler(0x914);
    // Puts both time limits back when the test ends, also when an ASSERT leaves it early. The
    // limits are not part of the fixture, so without this the short values would carry over into
    // the tests that follow.
    struct Limits {
        ~Limits()
        {
            CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
            COURIER_SetCommandWaitLimit(60000);
        }
    } limits;
    // Short enough to be passed within the test. The first case then has its answer come after
    // this limit, the second gets no answer whatever.
    CFuncPageWorkLayerWidget::SetAnswerLimit(50);
    const struct {
        const char* name;
        bool answers; // late; else never
        QStringList boxes;
    } cases[] = {
        {"answered late", true, {}},
        {"never answered", false, {Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answers)
            Sim().SetHandler(0x914, answer);
        else
            Sim().SetHandler(0x914, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
        DeviceModifyTimeConfigDlg& page = Time(device);
        const size_t sets = Sim().GetRequests(0x914).size();
        CBoxesSince boxes(m_Rig.Boxes());
        // Held back after the page has been read and before the button is clicked, so that the
        // reading itself is not delayed and just the answer to the new time is.
        if (c.answers)
            Sim().Suspend();
        // The transport's wait is short only for the time the device leaves unanswered: a page
        // read or a late answer under it would run out on a slow machine.
        if (!c.answers)
            COURIER_SetCommandWaitLimit(500);
        OnModal<DEVICE::ManualCalibrateTimeBox>([](DEVICE::ManualCalibrateTimeBox* box) {
            Click(box, "saveButton");
        });
        Click(&page, "calibrateButton");
        // Makes sure that the save has begun. Otherwise the check for its end further down could
        // succeed before it started.
        ASSERT_TRUE(WaitLong([&] { return page.IsSaving(); }));
        if (c.answers) {
            // Past the answer limit: a timer started after the save's, and longer, has run out.
            bool past = false;
            QTimer::singleShot(200, [&past] { past = true; });
            ASSERT_TRUE(WaitLong([&] { return past; }));
            // 200 ms have gone by against a limit of 50 ms, so this answer is certainly late, and
            // it must still be accepted as the outcome.
            Sim().Continue();
        }
        // The request is counted along with the end of the save: a suspended simulator may record
        // it after it continues, and a silent one records it without answering.
        ASSERT_TRUE(WaitLong([&] {
            return !page.IsSaving() && Sim().GetRequests(0x914).size() == sets + 1 &&
                   !(page.GetWaitWnd() && page.GetWaitWnd()->isVisible());
        }));
        // Put back at once, as the next page read needs the long wait again.
        COURIER_SetCommandWaitLimit(60000);
        // Lets events that are still queued run, so that a box about to appear is counted before
        // the list is compared. The late answer must bring no box, the missing one exactly the
        // message that the outcome is unknown.
        QApplication::processEvents();
        EXPECT_EQ(c.boxes, boxes.texts());
        EXPECT_TRUE(page.isVisible());
        Click(&page, "cancelButton");
    }
    Sim().SetHandler(0x914, answer);
}

// --- DDNS ---------------------------------------------------------------------------------------

TEST_F(DeviceSettingsPagesTest, DdnsPageEnablesWhatTheProtocolUsesAndSavesTheNewServer)
{
    // Runs for a recorder and a Corvale recorder, which behave alike on this page except for the
    // command name in the save.
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        const unsigned int device = AddDevice(kind);
        DeviceDDNSConfigDlg& page = Ddns(device);
        auto* enable = Child<QluCheckBox>(&page, "ddnsEnableBox");
        auto* protocol = Child<QluComboBox>(&page, "protocolCombo");
        auto* server = Child<QluLineEdit>(&page, "serverEdit");
        auto* user = Child<QluLineEdit>(&page, "userEdit");
        auto* password = Child<QluLineEdit>(&page, "passwordEdit");
        auto* confirm = Child<QluLineEdit>(&page, "confirmEdit");
        auto* domain = Child<QluLineEdit>(&page, "domainEdit");
        auto* port = Child<PortLineEdit>(&page, "portEdit");
        EXPECT_EQ(QLineEdit::Password, password->echoMode());
        EXPECT_EQ(QLineEdit::Password, confirm->echoMode());
        // Off: nothing can be edited.
        EXPECT_FALSE(enable->isChecked());
        // The element type has to be written out, since the widgets are of different classes and a
        // plain braced list would give no common pointer type.
        for (QWidget* w : std::initializer_list<QWidget*>{protocol, server, user, password, confirm, domain, port})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

        enable->setChecked(true);
        // What can be edited depends on the protocol: 1 uses every field, 0 neither server nor
        // port. The confirmation has no column of its own, as it has to follow the password field.
        const struct {
            int protocol;
            bool server, user, password, domain, port;
        } flags[] = {{1, true, true, true, true, true}, {0, false, true, true, true, false}};
        // Protocol 0 comes last on purpose. The step after this loop chooses 1 and needs that to
        // be a real change, since picking the current row again would signal nothing.
        for (const auto& f : flags) {
            Choose(protocol, f.protocol);
            EXPECT_EQ(f.server, server->isEnabled());
            EXPECT_EQ(f.user, user->isEnabled());
            EXPECT_EQ(f.password, password->isEnabled() && confirm->isEnabled());
            EXPECT_EQ(f.domain, domain->isEnabled());
            EXPECT_EQ(f.port, port->isEnabled());
        }
        // A protocol change clears all but the port.
        port->setText(QStringLiteral("8245"));
        user->setText(QStringLiteral("u"));
        Choose(protocol, 1);
        EXPECT_TRUE(user->text().isEmpty());
        EXPECT_EQ(QStringLiteral("8245"), port->text());

        server->setText(QStringLiteral("dyn.example.com"));
        domain->setText(QStringLiteral("gate.example.com"));
        EXPECT_GT(Shot(&page, "ddns_page"), 20);
        // The server and the domain are filled in, so the empty user is the one thing left to
        // complain about.
        Refused(&page, "IDCS_USER_NAME_EMPTY");
        user->setText(QStringLiteral("owner"));
        // The blank at the end is trimmed before the two entries are compared and before the
        // password is saved: "s3cret " and "s3cret" count as equal, and the device gets the text
        // without the blank.
        password->setText(QStringLiteral("s3cret "));
        confirm->setText(QStringLiteral("other"));
        Refused(&page, "IDCS_DEVC_PASSWORD_NOT_SAME");
        confirm->setText(QStringLiteral("s3cret"));
        SaveAndLeave(&page);
        // Left, the page holds the password no longer.
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_TRUE(confirm->text().isEmpty());
        const std::string doc = Document();
        EXPECT_EQ(QStringLiteral("on"), At(doc, "ddns/enable"));
        EXPECT_EQ(QStringLiteral("1"), At(doc, "ddns/protocol@sel"));
        EXPECT_EQ(QStringLiteral("dyn.example.com"), At(doc, "ddns/server_addr"));
        // Password and user name are held in Base64, the server address as plain text, so just the
        // first two are decoded.
        EXPECT_EQ(QStringLiteral("s3cret"), FromBase64(At(doc, "ddns/password")));
        EXPECT_EQ(QStringLiteral("owner"), FromBase64(At(doc, "ddns/username")));
        EXPECT_EQ(QString::fromLatin1(kind == 3 ? "editDDNSCfg" : "<missing>"), At(LastSave(), "@url"));

        DeviceDDNSConfigDlg& again = Ddns(device);
        EXPECT_EQ(QStringLiteral("dyn.example.com"), Child<QluLineEdit>(&again, "serverEdit")->text());
        // Enabled and with protocol 1, the page must unlock the server field from the reply alone,
        // without the user touching the box or the protocol.
        EXPECT_TRUE(Child<QluLineEdit>(&again, "serverEdit")->isEnabled());
        Click(&again, "cancelButton");
    }
}

TEST_F(DeviceSettingsPagesTest, DdnsPageWithoutAPortHidesItAndAcceptsAnEmptyUserWhenOff)
{
    const unsigned int device = AddDevice(0);
    // Three things are unusual here: the chosen protocol 4 is not among the listed 2 and 3, there
    // is no server_port element, and the user name is empty. With DDNS off, none of them may stop
    // the save.
    SetSections("<ddns><enable>off</enable><protocol sel=\"4\"><item id=\"2\" support_serveraddr=\"yes\" "
                "support_domain=\"yes\">A</item><item id=\"3\">B</item></protocol>"
                "<server_addr max_len=\"63\">a.example</server_addr><domain max_len=\"63\">d</domain>"
                "<username max_len=\"32\"></username><password max_len=\"32\"></password></ddns>");
    DeviceDDNSConfigDlg& page = Ddns(device);
    // sel names no listed protocol: the first shows, and a save with no change leaves the
    // device's own.
    EXPECT_EQ(2, Child<QluComboBox>(&page, "protocolCombo")->currentData().toInt());
    // The field is hidden because the reply has no port, and the save must not invent one: the
    // element is still missing at the end.
    EXPECT_FALSE(Child<PortLineEdit>(&page, "portEdit")->isVisible());
    SaveAndLeave(&page);
    EXPECT_EQ(QStringLiteral("off"), At(Document(), "ddns/enable"));
    // The combo shows protocol 2, yet 4 is written back, since the user chose nothing.
    EXPECT_EQ(QStringLiteral("4"), At(Document(), "ddns/protocol@sel"));
    EXPECT_EQ(QStringLiteral("<missing>"), At(Document(), "ddns/server_port"));
}

// Fixed: a port emptied and then locked by unticking "Enable DDNS" passed the check and reached
// the device as 0, outside its range. A locked field gives back the port the device gave.
TEST_F(DeviceSettingsPagesTest, DdnsPageSendsTheDevicesPortForOneEmptiedAndThenDisabled)
{
    const unsigned int device = AddDevice(0);
    SetSections("<ddns><enable>on</enable><protocol sel=\"1\"><item id=\"1\" support_username=\"yes\" "
                "support_password=\"yes\" support_serveraddr=\"yes\" support_domain=\"yes\" "
                "support_serverport=\"yes\">custom</item></protocol><server_addr max_len=\"63\">ddns.example.net"
                "</server_addr><domain max_len=\"63\">gate.example.net</domain><username max_len=\"32\">" +
                devsim::CSimConfigDocument::Base64("ddns") +
                "</username><password max_len=\"32\"></password><server_port min=\"1\" max=\"65535\">8245"
                "</server_port></ddns>");
    DeviceDDNSConfigDlg& page = Ddns(device);
    auto* port = Child<PortLineEdit>(&page, "portEdit");
    // DDNS is on and the protocol supports a port, so the field is open. The assertions state the
    // starting point, without which the steps below would not lead to an emptied and then locked
    // field.
    ASSERT_TRUE(port->isEnabled());
    ASSERT_EQ(QStringLiteral("8245"), port->text());
    // The port is erased with a key press, the way a user empties the field, and not with setText,
    // which would go past the handling of keys.
    port->selectAll();
    QTest::keyClick(port, Qt::Key_Backspace);
    ASSERT_TRUE(port->text().isEmpty());
    // Unticking locks the empty field. From here on the user cannot correct it, so the save has to
    // go through with the 8245 the device sent.
    Child<QluCheckBox>(&page, "ddnsEnableBox")->click();
    ASSERT_FALSE(port->isEnabled());
    EXPECT_GT(Shot(&page, "ddns_port_locked"), 20);
    SaveAndLeave(&page);
    EXPECT_EQ(QStringLiteral("off"), At(Document(), "ddns/enable"));
    EXPECT_EQ(QStringLiteral("8245"), At(Document(), "ddns/server_port"));
    EXPECT_EQ(QStringLiteral("8245"), At(LastSave(), "ddns/server_port"));
}

// --- E-mail -------------------------------------------------------------------------------------

class EmailPageTest : public DeviceSettingsPagesTest
{
protected:
    // Adds a receiver through the page's box; the box is answered as a user fills it.
    void AddReceiver(DeviceEmailConfigDlg& page, const QString& name, const QString& address)
    {
        // Name and address are captured by value. The answer stays registered after this helper
        // has returned, so references to its parameters would point to nothing.
        OnModal<DEVICE::EMailBox>([name, address](DEVICE::EMailBox* box) {
            // The box for a Corvale recorder has no name field, so a missing one is passed over;
            // the address field is expected in every box.
            if (auto* edit = Child<QluLineEdit>(box, "nameEdit"))
                edit->setText(name);
            Child<QluLineEdit>(box, "addressEdit")->setText(address);
            Click(box, "saveButton");
        });
        Click(&page, "addButton");
    }

    static QStringList Column(VistaTreeWidget* list, int column)
    {
        // Reads one column of all rows from top to bottom, so that text and order are checked in a
        // single comparison.
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    static QList<int> Ids(VistaTreeWidget* list)
    {
        // The receiver's id is kept as user data in the first column, apart from the label shown
        // there. Labels are numbered by position and change on deletion, ids do not.
        QList<int> ids;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            ids << list->topLevelItem(row)->data(0, Qt::UserRole).toInt();
        return ids;
    }

    // Builds an e-mail section with a chosen limit and list of receivers. Two of its values matter
    // to the tests: the sender may take 20 bytes, and authentication is on, which makes the
    // account fields editable.
    static std::string Receivers(int maxCount, const std::string& items)
    {
        return "<email_info><smtp_addr max_len=\"63\">smtp.example.org</smtp_addr>"
               "<smtp_port min=\"1\" max=\"65535\">25</smtp_port><username max_len=\"63\">" +
               devsim::CSimConfigDocument::Base64("alarm") +
               "</username><password max_len=\"32\"></password><from_email max_len=\"20\">a@example.org"
               "</from_email><authentication>yes</authentication><receivers max_count=\"" +
               std::to_string(maxCount) + "\" name_max_len=\"32\" email_addr_max_len=\"63\" noname=\"no\">" + items +
               "</receivers></email_info>";
    }
};

TEST_F(EmailPageTest, ReceiversAreLabelledByPositionAndKeepTheirIds)
{
    const unsigned int device = AddDevice(0);
    SetSections(Receivers(4, "<receiver id=\"3\"><name>" + devsim::CSimConfigDocument::Base64("Ann") +
                                 "</name><email_addr>ann@example.org</email_addr></receiver>"
                                 "<receiver id=\"7\"><name>" + devsim::CSimConfigDocument::Base64("Bob") +
                                 "</name><email_addr>bob@example.org</email_addr></receiver>"));
    DeviceEmailConfigDlg& page = Email(device);
    auto* list = Child<VistaTreeWidget>(&page, "receiverList");
    const QString label = Text("IDCS_DEVC_EMAIL_RECEIVER");
    // The ids 3 and 7 would show up in the labels if these were made from them; numbering by
    // position gives 1 and 2.
    EXPECT_EQ((QStringList{label + "1", label + "2"}), Column(list, 0));
    EXPECT_EQ((QList<int>{3, 7}), Ids(list));
    EXPECT_EQ(QLineEdit::Password, Child<QluLineEdit>(&page, "passwordEdit")->echoMode());
    // Nothing is selected yet, so there is nothing to delete.
    EXPECT_FALSE(Child<QluPushButton>(&page, "deleteButton")->isEnabled());

    AddReceiver(page, QStringLiteral("Cy"), QStringLiteral("cy@example.org"));
    ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 3; }));
    // A new receiver gets the highest id plus one: 7 is the highest, so 8, and not a gap such as
    // 1. The next one becomes 9.
    EXPECT_EQ(8, Ids(list).last());
    EXPECT_GT(Shot(&page, "email_page"), 20);
    // Only letter case differs: another address.
    AddReceiver(page, QStringLiteral("Dee"), QStringLiteral("ANN@example.org"));
    ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 4; }));
    // Full: refused.
    {
        // Four receivers fill the max_count of 4. The button is clicked directly, since the
        // refusal comes before the box for entering an address would open.
        CBoxesSince boxes(m_Rig.Boxes());
        Click(&page, "addButton");
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_OVER_MAX_NUMBER")}, boxes.texts());
    }
    // Delete the second: positions relabelled, ids kept.
    list->setCurrentItem(list->topLevelItem(1));
    // The confirmation is answered with yes. The row selected above is the one with id 7, so 3, 8
    // and 9 remain.
    OnModal<DEVICE::DeleteBox>([](DEVICE::DeleteBox* box) { Click(box, "yesButton"); });
    Click(&page, "deleteButton");
    ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 3; }));
    EXPECT_EQ((QStringList{label + "1", label + "2", label + "3"}), Column(list, 0));
    EXPECT_EQ((QList<int>{3, 8, 9}), Ids(list));
    // An exact duplicate is refused.
    {
        CBoxesSince boxes(m_Rig.Boxes());
        // Three of four places are taken, so there is room and the refusal can have no other cause
        // than the address. The name differs, which shows that the address alone decides.
        AddReceiver(page, QStringLiteral("Eve"), QStringLiteral("cy@example.org"));
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_EMAIL_IS_EXIST")}, boxes.texts());
        EXPECT_EQ(3, list->topLevelItemCount());
    }

    SaveAndLeave(&page);
    const std::string doc = Document();
    // At reaches just the first of several receivers, so the list is walked here. It proves that
    // ids, addresses and order arrive at the device as the page showed them.
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QString::fromStdString(doc)));
    QStringList saved;
    for (QDomElement r = dom.documentElement().firstChildElement("email_info").firstChildElement("receivers")
                             .firstChildElement("receiver");
         !r.isNull(); r = r.nextSiblingElement("receiver"))
        saved << r.attribute("id") + ":" + r.firstChildElement("email_addr").text();
    EXPECT_EQ((QStringList{"3:ann@example.org", "8:cy@example.org", "9:ANN@example.org"}), saved);
}

TEST_F(EmailPageTest, NoRoomForReceiversAndASenderTooLongAreRefused)
{
    const unsigned int device = AddDevice(0);
    // A limit of 0 is taken literally: no receiver may be added, and the button answers with the
    // same message as a full list.
    SetSections(Receivers(0, ""));
    DeviceEmailConfigDlg& page = Email(device);
    CBoxesSince boxes(m_Rig.Boxes());
    Click(&page, "addButton");
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_OVER_MAX_NUMBER")}, boxes.texts());

    // 20 bytes at most: 16 characters, but 24 bytes.
    Child<QluLineEdit>(&page, "senderEdit")->setMaxLength(100);
    // Eight two-byte letters and "@example" make 16 + 8 = 24 bytes, over the limit of 20, although
    // 16 characters would fit. The field's own length was raised above so that the whole text
    // reaches the check at OK.
    Child<QluLineEdit>(&page, "senderEdit")->setText(QString(8, QChar(0xE9)) + QStringLiteral("@example"));
    Refused(&page, "IDCS_DEVC_PROMPT_INVALID_EMAIL");
    // The account is on, so its fields can be edited.
    EXPECT_TRUE(Child<QluLineEdit>(&page, "userEdit")->isEnabled());
    // Without its outer blanks this is 14 bytes and valid. The trimmed form is what the device
    // must hold.
    Child<QluLineEdit>(&page, "senderEdit")->setText(QStringLiteral(" me@example.org "));
    Child<QluLineEdit>(&page, "passwordEdit")->setText(QStringLiteral("smtp-pass"));
    SaveAndLeave(&page);
    // The typed password does not stay in the page after the save; it is found in the device's
    // document instead.
    EXPECT_TRUE(Child<QluLineEdit>(&page, "passwordEdit")->text().isEmpty());
    EXPECT_EQ(QStringLiteral("me@example.org"), At(Document(), "email_info/from_email"));
    EXPECT_EQ(QStringLiteral("smtp-pass"), FromBase64(At(Document(), "email_info/password")));
}

TEST_F(EmailPageTest, AReplyWithoutSettingsShowsEmptyFieldsAndACorvaleRecorderKeepsNoNames)
{
    const unsigned int device = AddDevice(0);
    SetSections("<email_info/>");
    DeviceEmailConfigDlg& page = Email(device);
    // The parser's text for a node that does not exist. It must not be shown in a field, where a
    // user would take it for a setting and a save could send it.
    const QString marker = QString::fromLatin1(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    for (const char* name : {"serverEdit", "senderEdit", "userEdit", "passwordEdit"})
        EXPECT_NE(marker, Child<QluLineEdit>(&page, name)->text()) << name;
    // Rows for settings that the reply does not carry are hidden instead of shown empty.
    EXPECT_FALSE(Child<QluLineEdit>(&page, "userEdit")->isVisible());
    EXPECT_FALSE(Child<QluCheckBox>(&page, "authenticationBox")->isVisible());
    EXPECT_FALSE(Child<QluComboBox>(&page, "securityCombo")->isVisible());
    Click(&page, "cancelButton");

    // From here on Document and LastSave refer to this device and no longer to the recorder above.
    const unsigned int corvale = AddDevice(3);
    // The same page object, now filled for another kind of device: the list must come down to two
    // columns, the label and the address.
    DeviceEmailConfigDlg& nvr = Email(corvale);
    auto* list = Child<VistaTreeWidget>(&nvr, "receiverList");
    EXPECT_EQ(2, list->columnCount());
    EXPECT_EQ(QStringLiteral("guard@example.org"), list->topLevelItem(0)->text(1));
    // The empty name is not typed anywhere, as the box for this kind lacks the field and
    // AddReceiver passes over it.
    AddReceiver(nvr, QString(), QStringLiteral("desk@example.org"));
    ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 2; }));
    SaveAndLeave(&nvr);
    EXPECT_EQ(QStringLiteral("editEmailCfg"), At(LastSave(), "@url"));
    // The receiver the page added has no name; the device's own it did not change.
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QString::fromStdString(Document())));
    // Names are compared in the encoded form the document holds. The one the device already had
    // must return unchanged, although the page has no column to show it.
    QStringList names;
    for (QDomElement r = dom.documentElement().firstChildElement("email_info").firstChildElement("receivers")
                             .firstChildElement("receiver");
         !r.isNull(); r = r.nextSiblingElement("receiver"))
        names << r.firstChildElement("email_addr").text() + "=" + r.firstChildElement("name").text();
    EXPECT_EQ((QStringList{"guard@example.org=R3VhcmQ=", "desk@example.org="}), names);
}

// --- Port fields --------------------------------------------------------------------------------

namespace {

// Types into the field as a user does: what it holds selected and erased, then the keys.
void TypeInto(QLineEdit* field, const char* keys)
{
    // Real key presses are used because they pass through the field's input check, while setText
    // on a line edit does not go through a validator. With no keys given, the field is left empty.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromLatin1(keys));
}

} // namespace

// Fixed: 70000 typed into the HTTP port (10 to 65535) and 0 into the server port went to the
// device, and so did an SMTP port past the device's own top. Typing now stops at the top; a
// number under the bottom, or none, is refused at OK with the range, and nothing is sent.
TEST_F(DeviceSettingsPagesTest, PortFieldsSendNoNumberOutsideTheirRange)
{
    // A range unlike the usual 1 to 65535, so the test can tell whether the page takes its limits
    // from the device's reply.
    const std::string email =
        "<email_info><smtp_addr max_len=\"63\">smtp.example.org</smtp_addr>"
        "<smtp_port min=\"25\" max=\"2525\">25</smtp_port><security sel=\"0\"><item id=\"0\">none</item>"
        "</security><attachment>no</attachment><authentication>no</authentication><username max_len=\"63\">" +
        devsim::CSimConfigDocument::Base64("alarm") +
        "</username><password max_len=\"32\"></password><from_email max_len=\"63\">alarm@example.org"
        "</from_email><receivers max_count=\"8\" name_max_len=\"32\" email_addr_max_len=\"63\" noname=\"no\">"
        "</receivers></email_info>";
    // Again a range of the device's own. DDNS is on and the server, domain and user are filled in,
    // so that the port is the one value the check at OK can object to.
    const std::string ddns =
        "<ddns><enable>on</enable><protocol sel=\"1\"><item id=\"1\" support_username=\"yes\" "
        "support_password=\"yes\" support_serveraddr=\"yes\" support_domain=\"yes\" support_serverport=\"yes\">"
        "custom</item></protocol><server_addr max_len=\"63\">ddns.example.net</server_addr>"
        "<domain max_len=\"63\">gate.example.net</domain><username max_len=\"32\">" +
        devsim::CSimConfigDocument::Base64("ddns") +
        "</username><password max_len=\"32\"></password><server_port min=\"1024\" max=\"49151\">8245"
        "</server_port></ddns>";
    // Used by the two port rows of the network page. The return type is given so that the page is
    // handed over as a plain widget, like the other openers.
    auto network = [this](unsigned int device) -> QWidget* { return &Network(device); };
    // Typing 70000 against a top of 65535 keeps 7000, as the fifth digit is the one that would go
    // over; 2526 against 2525 keeps 252 for the same reason. The device id starts at 0, so nothing
    // lies under its bottom and the empty field is tried instead.
    const struct {
        const char* name;
        int kind;
        std::string sections; // set on the device first
        std::function<QWidget*(unsigned int)> open;
        const char* field;
        const char* caption;
        int bottom, top;
        const char* over;  // typed: its last digit would take it above the top
        const char* held;  // what the field keeps of it
        const char* under; // typed: under the bottom, or nothing
        const char* saved; // typed, and saved
        const char* path;  // where the device keeps it
    } cases[] = {
        {"HTTP port", 0, "", network, "httpPortEdit", "IDCS_HTTP_PORT", 10, 65535, "70000", "7000", "0", "8081",
         "network/http_port"},
        {"server port", 0, "", network, "serverPortEdit", "IDCS_SERVER_PORT", 10, 65535, "99999", "9999", "9",
         "6037", "network/server_port"},
        {"SMTP port in the device's range", 0, email, [this](unsigned int d) -> QWidget* { return &Email(d); },
         "portEdit", "IDCS_STMP_SERVE_PORT", 25, 2525, "2526", "252", "24", "587", "email_info/smtp_port"},
        {"DDNS server port in the device's range", 0, ddns,
         [this](unsigned int d) -> QWidget* { return &Ddns(d); }, "portEdit", "IDCS_DEVC_SERVER_PORT", 1024, 49151,
         "49152", "4915", "1023", "8246", "ddns/server_port"},
        {"device id of a Corvale recorder", 3, "", [this](unsigned int d) -> QWidget* { return &Basic(d); },
         "idEdit", "IDCS_DEVICE_ID", 0, 65535, "70000", "7000", "", "42", "id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a device of its own, so the document it compares has not been changed by
        // an earlier case.
        const unsigned int device = AddDevice(c.kind);
        if (!c.sections.empty())
            SetSections(c.sections);
        QWidget* page = c.open(device);
        auto* field = Child<PortLineEdit>(page, c.field);
        // Keys sent to a hidden or locked field would change nothing, and the checks after them
        // would then report the wrong cause.
        ASSERT_TRUE(field->isVisible() && field->isEnabled());

        TypeInto(field, c.over);
        EXPECT_EQ(QString::fromLatin1(c.held), field->text()) << "typing stops at the top";

        TypeInto(field, c.under);
        // A number under the bottom can be typed, since more digits may follow: 24 could still
        // become 240. That is why the lower limit is checked at OK and not while typing.
        ASSERT_EQ(QString::fromLatin1(c.under), field->text());
        const std::string before = Document();
        // Caption, bottom and top are put in by one call, which replaces all three places in a
        // single pass, so a percent sign with a digit in the caption would do no harm.
        Refused(page, Text("IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D")
                          .arg(Text(c.caption), QString::number(c.bottom), QString::number(c.top)));
        // Compared as a plain condition, so that a failure prints the short message and not two
        // whole documents.
        EXPECT_TRUE(before == Document()) << "nothing reached the device";
        EXPECT_EQ(QString::fromLatin1(c.under), field->text()) << "what was typed stays";

        TypeInto(field, c.saved);
        SaveAndLeave(page);
        // The page is still usable after the refusal, and the valid number typed over the refused
        // one is what the device ends up with.
        EXPECT_EQ(QString::fromLatin1(c.saved), At(Document(), QString::fromLatin1(c.path)));
    }
}

// --- Disks --------------------------------------------------------------------------------------

TEST_F(DeviceSettingsPagesTest, DisksPageShowsSizesInGigabytesAndRefreshesFromOne)
{
    const unsigned int device = AddDevice(0);
    // Installed before the page is opened, because opening it already asks for the disks. The same
    // fixed reply then serves both refreshes.
    Sim().SetHandler(0x90D, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        const std::string reply =
            "<device_disk_info><disk_info type=\"sata\" totalspace_m=\"512\" freespace_m=\"x\" status=\"Normal\" "
            "property=\"readonly\" ownedby=\"other\"/><disk_info type=\"usb\" totalspace_m=\"1048576\" "
            "freespace_m=\"2048\" status=\"unformat\" property=\"redundancy\" ownedby=\"this\"/></device_disk_info>";
        // The length is given without the closing zero byte of the string.
        session.Reply(packet, devsim::PACKET_SUCCESS, reply.data(), reply.size());
    });
    DeviceDiskInfoViewDlg& page =
        Open<DeviceDiskInfoViewDlg>(0x102031, "CMDID_DEVICE_DISK_MANAGE", device);
    auto* list = Child<VistaTreeWidget>(&page, "diskList");
    // The reply counts in megabytes and the page divides by 1024: 512 gives 0.50, 1048576 gives
    // 1024.00 and 2048 gives 2.00. The "x" is no number and shows as 0.00. The status "Normal"
    // with a capital letter matches no known state, so its cell stays empty.
    const QStringList rows[] = {
        {"1", "sata", "0.50", "0.00", "", Text("IDCS_DEVC_READ_ONLY"), Text("IDCS_DEVC_OTHER_DEVICE_TYPE")},
        {"2", "usb", "1024.00", "2.00", Text("IDCS_DEVC_UNFORMAT"), Text("IDCS_DEVC_REDUNDANCY"),
         Text("IDCS_DEVC_THIS_DEVICE")},
    };
    ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 2; }));
    EXPECT_GT(Shot(&page, "disks_page"), 20);
    // The first round checks the rows from opening the page, the second those after a refresh; the
    // rows must be replaced and not added to the old ones.
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 2; }));
        for (int r = 0; r < 2; ++r) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << list->topLevelItem(r)->text(c);
            EXPECT_EQ(rows[r], cells);
        }
        const size_t asked = Sim().GetRequests(0x90D).size();
        // On this page the OK button asks the device for the disks again. It neither saves nor
        // closes, which is why no save request may be counted at the end.
        Click(&page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return Sim().GetRequests(0x90D).size() == asked + 1; }));
    }
    EXPECT_EQ(0u, Saves());
}

// Fixed: a healthy disk's status read as the user level of the same word ("Normal User").
// The simulator's own reply holds one disk in the "normal" state.
TEST_F(DeviceSettingsPagesTest, DisksPageSaysAHealthyDiskIsNormalInEitherLanguage)
{
    // The language applies to the whole process. The destructor brings back English even when an
    // ASSERT ends the test early, so that later tests compare their texts in the language they
    // expect.
    struct EnglishAfterwards {
        ~EnglishAfterwards() { LANGUAGE_SRC_Initial(QV_APP_DIR, 1033); }
    } english;
    const unsigned int device = AddDevice(0);
    const struct {
        unsigned int language;
        const char* status;
        const char* shot; // the page is built in the first language
    } cases[] = {{2052, "正常", "disks_page_zh"}, {1033, "Normal", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Loaded before the page is opened, since the words for the disk states are chosen when
        // the reply is shown.
        LANGUAGE_SRC_Initial(QV_APP_DIR, c.language);
        // In the second round this is the page made in the first. Its captions keep the first
        // language, but the rows are filled anew and must follow the current one.
        DeviceDiskInfoViewDlg& page =
            Open<DeviceDiskInfoViewDlg>(0x102031, "CMDID_DEVICE_DISK_MANAGE", device);
        auto* list = Child<VistaTreeWidget>(&page, "diskList");
        ASSERT_TRUE(WaitLong([&] { return list->topLevelItemCount() == 1; }));
        // The disk type is shown as the device sends it and is not translated, while the status in
        // column 4 is.
        EXPECT_EQ(QStringLiteral("sata"), list->topLevelItem(0)->text(1));
        EXPECT_EQ(QString::fromUtf8(c.status), list->topLevelItem(0)->text(4));
        if (c.shot) {
            EXPECT_GT(Shot(&page, c.shot), 20);
        }
    }
}

} // namespace
