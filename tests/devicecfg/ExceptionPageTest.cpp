// The exception alarm page against simulated recorders: only the kinds a device reports are
// offered, edits of several kinds and the free-space threshold land in one save, output masks
// keep the bits of the device's outputs, the outputs' pop-up is drawn in the skin's colours,
// and a Corvale recorder gets its url form.
#include "DevicePageFixture.h"

#include "device/MonitorSpotWnd.h"
#include "devicecfg/DeviceExceptionAlarmConfigDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/UiText.h"

#include <QImage>

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

const unsigned int kExceptionCmd = 0x102034;

// The tests share one flow: AddDevice makes a simulated recorder, Open shows the page on it, the
// test edits widgets through Find, Save sends them, and Kind reads back what the device then
// holds. Kind, unlike the widgets, shows the stored result, so an edit that only reached the
// screen fails there.
class ExceptionPageTest : public DevicePageFixture
{
protected:
    bool Open(unsigned int device)
    {
        // The page is built once per test and reused, so a second Open has to load the device's
        // values over whatever the widgets last showed.
        if (!m_pPage)
            m_pPage.reset(new DeviceExceptionAlarmConfigDlg(nullptr));
        return DevicePageFixture::Open(kExceptionCmd, "CMDID_DEVICE_OTHER_ALARM_CONFIG", device, "kind");
    }

    // Valid only after Open, which creates the page with the type this unchecked cast relies on.
    DeviceExceptionAlarmConfigDlg& Page() { return static_cast<DeviceExceptionAlarmConfigDlg&>(*m_pPage); }

    _OTHER_ALARM_INFO_ Kind(const char* element)
    {
        _OTHER_ALARM_INFO_ info;
        // A kind missing on the device fails the test here but does not stop it; the caller then
        // compares against the default-built info.
        EXPECT_TRUE(OnDevice()->GetAbnormalItemInfo(QString::fromLatin1(element), info));
        return info;
    }

    QStringList Kinds()
    {
        QStringList texts;
        QluComboBox* kinds = Find<QluComboBox>("kind");
        for (int i = 0; i < kinds->count(); ++i)
            texts << kinds->itemText(i);
        return texts;
    }

    // The ticks the pop-up shows; then ticks exactly `ticks` and confirms, or closes it.
    QList<int> Outputs(const QList<int>& ticks, bool confirm)
    {
        QTest::mouseClick(Find<QluPushButton>("alarmOut"), Qt::LeftButton);
        const QList<QluCheckBox*> boxes = Page().PopUp()->findChildren<QluCheckBox*>();
        QList<int> shown;
        for (int i = 0; i < boxes.size(); ++i) {
            // Each box is read before it is set, so the result is what the page showed, not what
            // the test ticks. The box's position is the bit number in the mask.
            if (boxes[i]->isChecked())
                shown << i;
            boxes[i]->setChecked(ticks.contains(i));
        }
        if (confirm)
            QTest::mouseClick(Child<QluPushButton>(Page().PopUp(), "okButton"), Qt::LeftButton);
        else
            Page().PopUp()->hide();
        return shown;
    }
};

} // namespace

TEST_F(ExceptionPageTest, OnlyTheKindsReportedAreOfferedAndEditsOfTwoKindsAreSaved)
{
    const unsigned int device = AddDevice(0, 4, 2, 1);
    ASSERT_TRUE(Open(device));
    using UiText::Text;
    // The order matters as well as the set: the rows picked below, 0 and 2, are disk full and
    // network disconnect in this list.
    EXPECT_EQ((QStringList{Text("IDCS_DEVC_DISK_FULL"), Text("IDCS_DEVC_NET_ADDRESS_CONFLICT"),
                           Text("IDCS_DEVC_NETWORK_DISCONNECT"), Text("IDCS_DEVC_DISK_DROP")}),
              Kinds());
    QluComboBox* freeSpace = Find<QluComboBox>("freeSpace");
    EXPECT_TRUE(freeSpace->isVisible());
    EXPECT_EQ(3, freeSpace->count());

    Find<QluCheckBox>("buzzer")->setChecked(true);
    // Chosen by the item's data, the value that is stored, and not by its row; the device must
    // later hold "2".
    freeSpace->setCurrentIndex(freeSpace->findData(2));
    // Switching kinds without a save makes the page keep the disk-full edits itself while the
    // widgets show another kind.
    Find<QluComboBox>("kind")->setCurrentIndex(2);
    EXPECT_FALSE(freeSpace->isVisible());
    EXPECT_FALSE(Find<QluCheckBox>("buzzer")->isChecked());
    Find<QluCheckBox>("email")->setChecked(true);
    Find<QluComboBox>("kind")->setCurrentIndex(0);
    EXPECT_TRUE(Find<QluCheckBox>("buzzer")->isChecked());
    Save();

    EXPECT_EQ(QStringLiteral("on"), Kind("disk_full").buzzer);
    // The two "off" checks catch an edit that leaks from one kind into the other.
    EXPECT_EQ(QStringLiteral("off"), Kind("disk_full").email);
    EXPECT_EQ(QStringLiteral("on"), Kind("net_disconnect").email);
    EXPECT_EQ(QStringLiteral("off"), Kind("net_disconnect").buzzer);
    EXPECT_EQ(QStringLiteral("2"), OnDevice()->GetFreeSizeSel());

    // Opened again so that the ticks come from the device's stored values.
    ASSERT_TRUE(Open(device));
    EXPECT_TRUE(Find<QluCheckBox>("buzzer")->isChecked());
    EXPECT_EQ(2, Find<QluComboBox>("freeSpace")->currentData().toInt());
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
}

TEST_F(ExceptionPageTest, OutputMasksKeepTheBitsOfTheDeviceOutputs)
{
    // Bit n of the mask is box n: 13 is 8 + 4 + 1, so boxes 0, 2 and 3 are ticked, and ticking
    // just 0 and 3 gives 1 + 8 = 9. From 255 with four outputs, a confirmed change to 0, 1 and 2
    // leaves 7, the bits above the count gone.
    const struct {
        const char* name;
        int outputs;
        const char* loaded;
        QList<int> shown;
        QList<int> ticks;
        bool confirm;
        const char* saved;
    } cases[] = {
        {"four outputs, output 3 unticked", 4, "13", {0, 2, 3}, {0, 3}, true, "9"},
        {"pop-up closed without OK", 4, "13", {0, 2, 3}, {}, false, "13"},
        // Unchanged, the mask is not the user's to cut: the device keeps its own.
        {"bits above the count, nothing changed", 4, "255", {0, 1, 2, 3}, {0, 1, 2, 3}, false, "255"},
        {"bits above the count, output 4 unticked", 4, "255", {0, 1, 2, 3}, {0, 1, 2}, true, "7"},
        {"no outputs: the mask stays as loaded", 0, "5", {}, {}, true, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int device = AddDevice(0, 4, 2, c.outputs);
        // Must come before Open, which loads the mask into the page.
        SetOnDevice(QStringLiteral("<disk_full buzzer=\"off\" email=\"off\" alarmout_mask=\"%1\"/>")
                        .arg(QLatin1String(c.loaded)));
        ASSERT_TRUE(Open(device));
        EXPECT_EQ(c.shown, Outputs(c.ticks, c.confirm));
        // Saved even where the pop-up was only closed, to show that a save alone does not rewrite
        // the mask.
        Save();
        EXPECT_EQ(QLatin1String(c.saved), Kind("disk_full").alarmout_mask);
    }
}

TEST_F(ExceptionPageTest, ACorvaleRecorderAsksAndSavesByUrl)
{
    const unsigned int device = AddDevice(3, 4, 2, 1);
    ASSERT_TRUE(Open(device));
    EXPECT_EQ(6, Kinds().size());
    QluComboBox* kinds = Find<QluComboBox>("kind");
    const struct {
        int kind;
        bool email;
    } cases[] = {{0, true}, {1, false}, {2, false}, {4, true}, {6, true}};
    // Kinds are found by their data because the numbers are not rows: 6 lies past the last row of
    // a six-entry list. The last case leaves kind 6 current, so the buzzer ticked below belongs to
    // illegal_access.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        kinds->setCurrentIndex(kinds->findData(c.kind));
        EXPECT_EQ(c.email, Find<QluCheckBox>("email")->isEnabled());
    }
    Find<QluCheckBox>("buzzer")->setChecked(true);
    Save();
    const std::vector<devsim::CSimRequest> saves = m_pSim->GetRequests(0x904);
    // Stops the test unless there is exactly one save, which also guards the index below.
    ASSERT_EQ(1u, saves.size());
    const std::string saved(saves[0].payload.begin(), saves[0].payload.end());
    EXPECT_NE(std::string::npos, saved.find("url=\"editAbnormalTrigger\""));
    EXPECT_EQ(QStringLiteral("on"), Kind("illegal_access").buzzer);
}

TEST_F(ExceptionPageTest, TheAlarmOutputPopUpShowsItsEntriesOnTheSkinsDarkPlate)
{
    const unsigned int device = AddDevice(0, 4, 2, 4);
    ASSERT_TRUE(Open(device));
    QTest::mouseClick(Find<QluPushButton>("alarmOut"), Qt::LeftButton);
    DEVICE::MonitorSpotWnd* popUp = Page().PopUp();
    // The grab needs the pop-up laid out and shown, so the test waits for it first.
    ASSERT_TRUE(WaitLong([&] { return popUp->isVisible(); }));
    const QImage shot = popUp->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QluCheckBox*> boxes = popUp->findChildren<QluCheckBox*>();
    ASSERT_EQ(4, boxes.size());
    // The plate: the empty band between the entries and the buttons.
    const int top = boxes[0]->geometry().bottom() + 10;
    // The mean over 20 rows of 260 pixels, 5200 in all, so a few stray pixels hardly move it.
    long sum = 0, count = 0;
    for (int y = top; y < top + 20; ++y)
        for (int x = 10; x < 270; ++x, ++count)
            sum += QColor(shot.pixel(x, y)).lightness();
    const int plate = static_cast<int>(sum / count);
    EXPECT_LT(plate, 90) << "the skin's dark plate, not the toolkit's light face";
    // Each entry's text: the pixel of its caption that stands out most from the plate.
    for (QluCheckBox* box : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        // The left 25 pixels are cut off so that the tick box itself does not count as text.
        const QRect caption = box->geometry().adjusted(25, 0, 0, 0);
        int contrast = 0;
        // QRect's bottom and right are inside the rectangle, hence the inclusive bounds.
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                contrast = std::max(contrast, std::abs(QColor(shot.pixel(x, y)).lightness() - plate));
        // On a plate darker than 90 even black text is less than 100 away, so only light text
        // passes: a plate of 60 needs a pixel of at least 160.
        EXPECT_GE(contrast, 100) << "text " << contrast << " apart from the plate";
    }
    popUp->hide();
}
