// The LAN search dialog fed by notices from another thread, as the search library delivers
// them: found, changed and gone rows matched by MAC, the types that are never listed, devices
// already configured, sorting by address text, and the operator's choice.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "device/DeviceSearchOnLiveDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <thread>

using namespace device_test;

namespace {

// Tests fill this by position in braces, so the order of the fields matters; mask and version come
// last because their defaults let a notice end at the status. In the expectations below, status 1
// adds a row, 2 removes it, 3 changes it, and 7 is ignored.
struct Notice {
    std::string mac;
    std::string ip;
    unsigned int type;
    unsigned int port;
    int status;
    std::string mask = "255.255.255.0";
    std::string version = "1.2.3";
};

// Delivers the notices from a thread of their own, as the search thread does.
void Deliver(const std::vector<Notice>& notices)
{
    // Capturing by reference is sound because the thread is joined before Deliver returns. By then
    // the callback has run for each notice, but the rows change only when the GUI thread processes
    // its events, so tests call processEvents after this.
    std::thread search([&notices] {
        // Each notice is copied because the callback takes pointers to writable characters, which
        // the const vector cannot give.
        for (Notice n : notices) {
            char gateway[] = "192.168.1.1", dns[] = "8.8.8.8", name[] = "eth0";
            DeviceSearchOnLiveDlg::SearchOnliveDeviceProc(&n.mac[0], &n.ip[0], &n.mask[0], gateway,
                                                          dns, dns, n.type, n.port, &n.version[0],
                                                          n.status, name);
        }
    });
    search.join();
}

// "address port mac" of every row, in list order.
QStringList Rows(DeviceSearchOnLiveDlg& dialog)
{
    // Found by object name, so renaming the list in the dialog breaks this helper and List below.
    auto* list = dialog.findChild<VistaTreeWidget*>("deviceList");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        rows << row->text(0) + " " + row->text(1) + " " + row->text(2);
    }
    return rows;
}

class DeviceSearchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { widgetTestApp(); }

    VistaTreeWidget* List(DeviceSearchOnLiveDlg& d) { return d.findChild<VistaTreeWidget*>("deviceList"); }
    // Reads a detail field by object name; it works for fields that are QluLineEdit only.
    QString Value(DeviceSearchOnLiveDlg& d, const char* name)
    {
        return d.findChild<QluLineEdit*>(name)->text();
    }
};

} // namespace

// The steps share one dialog and build on each other: each expects the rows left by the one
// before, so they cannot be reordered or removed singly.
TEST_F(DeviceSearchDialogTest, RowsFollowFoundChangedAndGoneNoticesByMac)
{
    DeviceSearchOnLiveDlg dialog;
    Deliver({{"00:11:22:33:44:01", "192.168.1.20", kObelDVR, 6036, 1},
             {"00:11:22:33:44:02", "192.168.1.21", kObelIPC, 9008, 1}});
    EXPECT_TRUE(Rows(dialog).isEmpty()); // nothing before the GUI thread has run
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"192.168.1.20 6036 00:11:22:33:44:01", "192.168.1.21 9008 00:11:22:33:44:02"}),
              Rows(dialog));

    const struct
    {
        const char* name;
        Notice notice;
        QStringList rows;
    } steps[] = {
        {"a changed address keeps the row where it is",
         {"00:11:22:33:44:01", "192.168.1.30", kObelDVR, 6036, 3},
         {"192.168.1.30 6036 00:11:22:33:44:01", "192.168.1.21 9008 00:11:22:33:44:02"}},
        {"a notice of another status changes nothing",
         {"00:11:22:33:44:01", "192.168.1.99", kObelDVR, 6036, 7},
         {"192.168.1.30 6036 00:11:22:33:44:01", "192.168.1.21 9008 00:11:22:33:44:02"}},
        {"gone and changed of unknown devices are ignored",
         {"00:11:22:33:44:09", "192.168.1.21", kObelIPC, 9008, 2},
         {"192.168.1.30 6036 00:11:22:33:44:01", "192.168.1.21 9008 00:11:22:33:44:02"}},
        {"gone removes the row", {"00:11:22:33:44:02", "192.168.1.21", kObelIPC, 9008, 2},
         {"192.168.1.30 6036 00:11:22:33:44:01"}},
        {"a mobile DVR is never listed", {"00:11:22:33:44:03", "192.168.1.22", kObelMobileDVR, 6036, 1},
         {"192.168.1.30 6036 00:11:22:33:44:01"}},
        {"NVRs and other makers' DVRs are", {"00:11:22:33:44:04", "192.168.1.23", kTarnNVR, 6036, 1},
         {"192.168.1.23 6036 00:11:22:33:44:04", "192.168.1.30 6036 00:11:22:33:44:01"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Deliver({step.notice});
        // Runs the queued notice on the GUI thread; without it the rows would still be those of
        // the previous step.
        QCoreApplication::processEvents();
        EXPECT_EQ(step.rows, Rows(dialog));
    }
    // The changed row's details are all new.
    List(dialog)->setCurrentItem(List(dialog)->topLevelItem(1));
    EXPECT_EQ("192.168.1.30", Value(dialog, "ipValue"));
    EXPECT_EQ("00:11:22:33:44:01", Value(dialog, "macValue"));
    EXPECT_EQ(Text("IDCS_QLU_DVR"), Value(dialog, "typeValue"));
    EXPECT_EQ("6036", Value(dialog, "portValue"));
    EXPECT_EQ("255.255.255.0", Value(dialog, "maskValue"));
    EXPECT_EQ("1.2.3", Value(dialog, "versionValue"));
    // The record keeps status 3 from the change notice, so the later notice with status 7 left no
    // trace in it either.
    EXPECT_EQ(3, DeviceSearchOnLiveDlg::itemRecord(List(dialog)->currentItem()).nStatus);
    // With no current row, the details are emptied rather than left showing the last device.
    List(dialog)->setCurrentItem(nullptr);
    EXPECT_EQ("", Value(dialog, "ipValue"));
}

TEST_F(DeviceSearchDialogTest, TypeTextsFollowTheNodeType)
{
    DeviceSearchOnLiveDlg dialog;
    // The last case is a type without a text of its own, which is shown as a decimal number: 0x81
    // is 8 * 16 + 1 = 129.
    const struct
    {
        unsigned int type;
        QString text;
    } cases[] = {{kObelDVR, Text("IDCS_QLU_DVR")},          {kTarnNVR, Text("IDCS_QLU_CORVALE")},
                 {kObelIPC, Text("IDCS_QLU_IPC")},          {kHikvisionDVR, Text("IDCS_OTHER_DEVICE_TYPE")},
                 {kDahuaDVR, Text("IDCS_OTHER_DEVICE_TYPE2")}, {0x81, "129"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Deliver({{"00:aa:00:00:00:01", "10.0.0.1", c.type, 80, 1}});
        QCoreApplication::processEvents();
        // Has to be an ASSERT: without a row, topLevelItem(0) is null and the checks below would
        // say nothing about the type.
        ASSERT_EQ(1, List(dialog)->topLevelItemCount());
        List(dialog)->setCurrentItem(List(dialog)->topLevelItem(0));
        EXPECT_EQ(c.text, Value(dialog, "typeValue"));
        // Takes the row away again, so the next case can use the same MAC as a newly found device
        // and the list again holds exactly one row.
        Deliver({{"00:aa:00:00:00:01", "10.0.0.1", c.type, 80, 2}});
        QCoreApplication::processEvents();
    }
}

TEST_F(DeviceSearchDialogTest, DevicesAlreadyAddedShowOnlyWhenAskedAndTheSearchStartsAgain)
{
    // Filled before the dialog gets any notice, since its devices are the ones treated as already
    // added.
    CNodeTree tree;
    DeviceSpec added;
    added.address = "192.168.1.20";
    added.port = 6036;
    tree.AddDevice(added, 0);
    DeviceSearchOnLiveDlg dialog;
    // Both devices have the address of the configured one, but only the first also has its port
    // 6036. The second, on 6037, must stay listed, so the match is on address and port together.
    const std::vector<Notice> found = {{"00:11:22:33:44:01", "192.168.1.20", kObelDVR, 6036, 1},
                                       {"00:11:22:33:44:02", "192.168.1.20", kObelDVR, 6037, 1}};
    Deliver(found);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"192.168.1.20 6037 00:11:22:33:44:02"}), Rows(dialog));

    // Checking the box restarts the search: notices of the run before it are dropped even when
    // they were still on their way, and every device is reported as found again.
    Deliver(found);
    // The box is checked while the batch above is still queued, because no events have been
    // processed since it was delivered.
    dialog.findChild<QluCheckBox*>("showAdded")->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Rows(dialog).isEmpty());
    // This batch belongs to the new search, so both devices are listed now, including the
    // configured one.
    Deliver(found);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"192.168.1.20 6036 00:11:22:33:44:01", "192.168.1.20 6037 00:11:22:33:44:02"}),
              Rows(dialog));
}

TEST_F(DeviceSearchDialogTest, RowsSortByAddressTextAndTheHeaderFlipsTheOrder)
{
    DeviceSearchOnLiveDlg dialog;
    // Delivered as 9, 10, 2, which is neither of the two sorted orders, so the dialog has to do
    // the sorting.
    Deliver({{"00:00:00:00:00:09", "192.168.1.9", kObelIPC, 80, 1},
             {"00:00:00:00:00:10", "192.168.1.10", kObelIPC, 80, 1},
             {"00:00:00:00:00:02", "192.168.1.2", kObelIPC, 80, 1}});
    QCoreApplication::processEvents();
    auto addresses = [&] {
        QStringList out;
        // The address is the part of the row text before the first space.
        for (const QString& row : Rows(dialog))
            out << row.section(' ', 0, 0);
        return out;
    };
    EXPECT_EQ(QStringList({"192.168.1.10", "192.168.1.2", "192.168.1.9"}), addresses());
    QHeaderView* header = List(dialog)->header();
    emit header->sectionClicked(1); // other columns do not sort
    EXPECT_EQ(QStringList({"192.168.1.10", "192.168.1.2", "192.168.1.9"}), addresses());
    // The signal is emitted directly, so the test does not depend on where the header section is
    // on screen.
    emit header->sectionClicked(0);
    EXPECT_EQ(QStringList({"192.168.1.9", "192.168.1.2", "192.168.1.10"}), addresses());
    // New rows keep the order now in force.
    Deliver({{"00:00:00:00:00:05", "192.168.1.5", kObelIPC, 80, 1}});
    QCoreApplication::processEvents();
    // In descending text order 5 belongs between 9 and 2, so the new row is neither appended nor
    // placed in ascending order.
    EXPECT_EQ(QStringList({"192.168.1.9", "192.168.1.5", "192.168.1.2", "192.168.1.10"}), addresses());
    emit header->sectionClicked(0);
    EXPECT_EQ(QStringList({"192.168.1.10", "192.168.1.2", "192.168.1.5", "192.168.1.9"}), addresses());
}

TEST_F(DeviceSearchDialogTest, OkWithoutARowWarnsAndAChosenRowIsHandedOut)
{
    DeviceSearchOnLiveDlg dialog;
    dialog.show();
    auto* ok = dialog.findChild<QluPushButton*>("okButton");
    CModalWatch warning;
    // Armed before the click, because mouseClick delivers its events synchronously: a warning that
    // runs its own loop has to be answered before the call returns.
    warning.Expect();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(1, warning.boxes);
    EXPECT_TRUE(warning.texts.contains(Text("IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE")));
    // The warning leaves the dialog open, so the same instance can go on to the successful choice
    // below.
    EXPECT_TRUE(dialog.isVisible());

    Deliver({{"00:11:22:33:44:01", "192.168.1.20", kTarnNVR, 6036, 1}});
    QCoreApplication::processEvents();
    List(dialog)->setCurrentItem(List(dialog)->topLevelItem(0));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    _DEVICE_ONLIVE_INFO_ chosen;
    // The choice can still be read after the dialog has been accepted and hidden.
    EXPECT_TRUE(dialog.GetCurDevInfo(chosen));
    EXPECT_EQ("192.168.1.20", chosen.strIP);
    EXPECT_EQ(6036u, chosen.dwPort);
    EXPECT_EQ(kTarnNVR, chosen.dwNodeType);
    EXPECT_EQ("00:11:22:33:44:01", chosen.strMac);

    // A double click chooses too; Quit rejects.
    DeviceSearchOnLiveDlg second;
    second.show();
    Deliver({{"00:11:22:33:44:05", "192.168.1.25", kObelIPC, 9008, 1}});
    QCoreApplication::processEvents();
    QTreeWidgetItem* row = List(second)->topLevelItem(0);
    // Set by hand because the signal emitted below, unlike a real double click, does not move the
    // current row.
    List(second)->setCurrentItem(row);
    emit List(second)->itemDoubleClicked(row, 0);
    EXPECT_EQ(QDialog::Accepted, second.result());
    DeviceSearchOnLiveDlg third;
    third.show();
    QTest::mouseClick(third.findChild<QluPushButton*>("quitButton"), Qt::LeftButton);
    EXPECT_EQ(QDialog::Rejected, third.result());
    EXPECT_FALSE(third.isVisible());
}

// A search that finds nothing says so once its answer wait has passed; a device that answers
// takes the notice away, a refresh starts the wait again, and the last device going brings the
// notice back.
TEST_F(DeviceSearchDialogTest, ASearchThatFindsNothingSaysSo)
{
    // The wait is a static setting shared by later dialogs, so it is set before this one is made
    // and put back at the end of the test.
    DeviceSearchOnLiveDlg::SetAnswerWait(0);
    DeviceSearchOnLiveDlg dialog;
    dialog.show();
    auto* notice = dialog.findChild<QLabel*>(QStringLiteral("noAnswerLabel"));
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(Text("IDCS_SEARCH_NO_DEVICE_ANSWERED"), notice->text());
    // Polls while events run, because the notice need not be up as soon as show() returns, even
    // with a wait of 0.
    ASSERT_TRUE(waitFor([&] { return notice->isVisible(); }));
    // Being visible is not enough: a label squeezed to a few pixels would pass the check above.
    EXPECT_GT(notice->width(), 100);

    Deliver({{"00:11:22:33:44:01", "192.168.1.20", kObelDVR, 6036, 1}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(notice->isVisible());
    Deliver({{"00:11:22:33:44:01", "192.168.1.20", kObelDVR, 6036, 2}});
    QCoreApplication::processEvents();
    // No new wait is needed here; the notice is back as soon as the gone notice has emptied the
    // list.
    EXPECT_TRUE(notice->isVisible());

    // Long enough that the new wait cannot run out before the check, so a hidden notice shows that
    // the refresh started it again.
    DeviceSearchOnLiveDlg::SetAnswerWait(60000);
    QTest::mouseClick(dialog.findChild<QluPushButton*>("refreshButton"), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible()) << "the new search has not had its wait yet";
    DeviceSearchOnLiveDlg::SetAnswerWait(DeviceSearchOnLiveDlg::DEFAULT_ANSWER_WAIT_MS);
}

// Every caption of the details is shown whole ("Software Version" was cut at its start).
TEST_F(DeviceSearchDialogTest, CaptionsAreNotCut)
{
    DeviceSearchOnLiveDlg dialog;
    dialog.show();
    // Widths mean something only after the layout has been applied, so the test waits until the
    // window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    int captions = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // The notice is not one of the captions, and a hidden label may not have been given its
        // final size.
        if (label->objectName() == QLatin1String("noAnswerLabel") || !label->isVisible())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        // Compares the width of the text in the label's own font with the space inside its
        // margins; a wider text would be cut.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        ++captions;
    }
    // Keeps the loop from passing without having measured anything, for example if the labels were
    // all hidden.
    EXPECT_GE(captions, 6);
}

TEST_F(DeviceSearchDialogTest, NoticesStillQueuedWhenTheDialogCloses)
{
    {
        DeviceSearchOnLiveDlg dialog;
        // No events are processed before the scope ends, so the dialog is destroyed with this
        // notice still queued.
        Deliver({{"00:11:22:33:44:01", "192.168.1.20", kObelDVR, 6036, 1}});
    }
    // The queued copies went with the dialog; later notices find none.
    Deliver({{"00:11:22:33:44:02", "192.168.1.21", kObelDVR, 6036, 1}});
    // This is where a leftover call into the destroyed dialog would run. The test has no value to
    // compare; it passes by getting through this line without a crash.
    QCoreApplication::processEvents();
    SUCCEED();
}
