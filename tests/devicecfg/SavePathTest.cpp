// Every kind of page saves through the one save path, and no save ends as stored that its
// store did not store: for a page of each kind (the database with the local data, the database
// alone, the local settings, a device's document, a channel's document, the device clock) a
// save its store refuses, one that is never answered and one the store fails shows its failure
// (one never answered says that its outcome is not known), leaves the page or keeps it as that
// kind of page does, and leaves no record of a stored save; a stored one leaves the page and,
// where the kind records saves, its record. The run's own rules besides: saves of a page that
// does not wait for them each end with their own answer, its end leaves the page's other wait
// box alone, and a page deleted while its failure is shown is not touched again.
#include "ChannelPageRig.h"

#include "Belfry.h"
#include "device/CErrorCodeString.h"
#include "device/ManualCalibrateTimeBox.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "devicecfg/DeviceModifyTimeConfigDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "funcpage/CDeviceTarget.h"
#include "funcpage/CSavePath.h"
#include "funcpage/TitleLineViewBase.h"
#include "funcpage/WaitingDlg.h"
#include "shell/CHelperBase.h"
#include "system/SetCaptureDefaultNumberDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "ConfigPackItemID.h"
#include "LocalCfgStruct.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <mutex>

using namespace device_test;
using namespace devicecfg_test;

namespace {

const unsigned int kStorePageCmd = 0x1FEE20;
const unsigned int kLinkagePageCmd = 0x1FEE21;
const unsigned int kSettingsPageCmd = 0x1FEE22;
const unsigned int kDevicePageCmd = 0x1FEE23;
const unsigned int kChannelPageCmd = 0x1FEE24;
const unsigned int kTimePageCmd = 0x1FEE25;
const unsigned int kRefusedCode = 0x20000017;
const unsigned int kFailedCode = 0x20000033;

// How a fake store answers.
enum class Answer { STORE, FAIL, REFUSE, SILENT };

// What the fake stores share: how they answer, and the answers they keep for a late one.
struct FakeStore {
    // Answers a save as the mode says; a failure or a stored save from a worker thread, as the
    // real stores answer, unless `now`.
    bool Reply(const CSaveAnswer& answer, unsigned int code, bool now)
    {
        switch (mode) {
        case Answer::REFUSE:
            return false;
        case Answer::SILENT:
            kept.push_back(answer);
            return true;
        default:
            break;
        }
        const bool stored = mode == Answer::STORE;
        if (now)
            answer.Give(stored, stored ? 0 : code);
        else
            QThreadPool::globalInstance()->start([answer, stored, code] { answer.Give(stored, stored ? 0 : code); });
        return true;
    }
    // The answers kept, given now as stored.
    void AnswerLate()
    {
        for (const CSaveAnswer& late : kept)
            late.Give(true);
        kept.clear();
    }
    Answer mode = Answer::STORE;
    std::vector<CSaveAnswer> kept;
};

struct FakeStores : CStoreTarget, FakeStore {
    bool Save(const CConfigPack&, Stores, const CSaveAnswer& answer) override { return Reply(answer, 0, false); }
};

struct FakeSettings : CSettingsTarget, FakeStore {
    bool Save(const CConfigPack&, bool, const CSaveAnswer& answer) override { return Reply(answer, 0, true); }
};

struct FakeDevice : CDeviceTarget, FakeStore {
    bool SaveDocument(unsigned int, const QByteArray&, const CSaveAnswer& answer, unsigned int& error) override
    {
        error = kRefusedCode;
        return Reply(answer, kFailedCode, false);
    }
    bool SetTime(unsigned int, const QDateTime&, const CSaveAnswer& answer, unsigned int& error) override
    {
        error = kRefusedCode;
        return Reply(answer, kFailedCode, false);
    }
};

// The records of the saves: (hook, ok).
class SaveRecords : public CHelperBase
{
public:
    void AddLogSaveConfigOther(signed char ok) override { Add("stores", ok); }
    void AddLogDeviceCfgSave(unsigned int, signed char ok) override { Add("device", ok); }
    std::vector<std::pair<std::string, int>> Take()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        std::vector<std::pair<std::string, int>> taken;
        taken.swap(m_Records);
        return taken;
    }

private:
    void Add(const char* hook, signed char ok)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Records.emplace_back(hook, ok);
    }
    std::mutex m_Lock;
    std::vector<std::pair<std::string, int>> m_Records;
};

// A page of the stores: OK commits the days the logs are kept.
class StorePage : public TitleLineViewBase
{
public:
    StorePage() : TitleLineViewBase(nullptr, false) {}
    void slot_Enter() override
    {
        Commit("IDCS_SAVING_DATA", [](CConfigPack& pack) {
            const _tagLocal_Log_Maintian_Param days = {30};
            pack.AddArrayItemInfo(&days, 1, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_LOCAL_LOG_MAINTAIN,
                                  CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
            return true;
        });
    }
};

class SavePathTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        m_Rig.LogInAdmin();
        BELFRY_Initial(4609);
        ASSERT_TRUE(m_Rig.AddAlarmServer());
        CFuncPageWorkLayerWidget::SetSavePath(&m_Path);
    }

    void TearDown() override
    {
        CFuncPageWorkLayerWidget::SetSavePath(nullptr);
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        m_Pages.clear();
        ChannelPageTest::TearDown();
        BELFRY_Quit();
    }

    template <class Page> Page& Add(unsigned int cmd, const char* name, Page* page)
    {
        m_Pages.emplace_back(page);
        Register(cmd, name, page);
        return *page;
    }

    void ClickOK(QWidget* page) { QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton); }

    FakeStores m_Stores;
    FakeSettings m_Settings;
    FakeDevice m_Device;
    SaveRecords m_Records;
    CSavePath m_Path{m_Stores, m_Settings, &m_Device, &m_Records};
    std::vector<std::unique_ptr<QWidget>> m_Pages;
};

} // namespace

TEST_F(SavePathTest, EveryKindOfPageShowsEachFailureAndRecordsNothingAsSaved)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).front();
    StorePage& store = Add(kStorePageCmd, "CMDID_TEST_STORES", new StorePage);
    auto& linkage = Add(kLinkagePageCmd, "CMDID_TEST_LINKAGE", new DeviceMonitorSpotMotionAlarmSysDlg(nullptr));
    auto& settings = Add(kSettingsPageCmd, "CMDID_TEST_SETTINGS", new SetCaptureDefaultNumberDlg(nullptr));
    auto& devicePage = Add(kDevicePageCmd, "CMDID_TEST_DEVICE", new DeviceBaseConfigDlg(nullptr));
    auto& channelPage =
        Add(kChannelPageCmd, "CMDID_TEST_CHANNEL", new DeviceMonitorSpotPTZProtocolSetupDlg(nullptr));
    auto& timePage = Add(kTimePageCmd, "CMDID_TEST_TIME", new DeviceModifyTimeConfigDlg(nullptr));

    // Each kind: its page opened and changed as an operator does, the store it saves to and
    // how the operator saves (OK, unless said).
    struct Kind {
        const char* name;
        QWidget* page;
        std::function<void()> open;
        Answer* store;
        const char* record; // the hook of its records, null: none
        std::function<void()> save;
    };
    const Kind kinds[] = {
        {"stores", &store, [&] { m_Rig.Open(kStorePageCmd, 0); }, &m_Stores.mode, "stores", nullptr},
        {"database alone", &linkage,
         [&] {
             m_Rig.Open(kLinkagePageCmd, channel);
             QluCheckBox* audio = Child<QluCheckBox>(&linkage, "audioBox");
             audio->setChecked(!audio->isChecked());
         },
         &m_Stores.mode, "stores", nullptr},
        {"local settings", &settings,
         [&] {
             m_Rig.Open(kSettingsPageCmd, 0);
             settings.countList()->setCurrentIndex(2);
         },
         &m_Settings.mode, nullptr, nullptr},
        {"device document", &devicePage,
         [&] {
             m_Rig.Open(kDevicePageCmd, device);
             ASSERT_TRUE(WaitLong([&] {
                 return Child<QWidget>(&devicePage, "okButton")->isVisible() &&
                        !(devicePage.GetWaitWnd() && devicePage.GetWaitWnd()->isVisible());
             }));
         },
         &m_Device.mode, "device", nullptr},
        {"channel document", &channelPage,
         [&] {
             m_Rig.Open(kChannelPageCmd, channel);
             ASSERT_TRUE(WaitLong([&] { return Child<QLineEdit>(&channelPage, "address")->isVisible(); }));
         },
         &m_Device.mode, "device", nullptr},
        // The manual calibration: a time chosen in its box and set at once.
        {"device clock", &timePage,
         [&] {
             m_Rig.Open(kTimePageCmd, device);
             ASSERT_TRUE(WaitLong([&] {
                 return Child<QWidget>(&timePage, "calibrateButton")->isEnabled() &&
                        !(timePage.GetWaitWnd() && timePage.GetWaitWnd()->isVisible());
             }));
         },
         &m_Device.mode, nullptr,
         [&] {
             ModalAnswer<DEVICE::ManualCalibrateTimeBox> answer([](DEVICE::ManualCalibrateTimeBox* box) {
                 QTest::mouseClick(Child<QWidget>(box, "saveButton"), Qt::LeftButton);
             });
             QTest::mouseClick(Child<QWidget>(&timePage, "calibrateButton"), Qt::LeftButton);
             EXPECT_EQ(1, answer.answered);
         }},
    };
    const QString saveFailed = Text("IDCS_DEVC_SAVE_DATA_FAIL");
    const QString notKnown = Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN");
    const QString refusedCode =
        Text("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(kRefusedCode));
    const QString failedCode =
        Text("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(kFailedCode));
    const struct {
        const char* kind;
        Answer answer;
        QString message; // empty: none
        bool leaves;
    } cases[] = {
        {"stores", Answer::REFUSE, saveFailed, false},
        {"stores", Answer::SILENT, saveFailed, false},
        {"stores", Answer::FAIL, saveFailed, false},
        {"stores", Answer::STORE, QString(), true},
        // It leaves at once, and says what the database answered afterwards.
        {"database alone", Answer::REFUSE, saveFailed, true},
        {"database alone", Answer::SILENT, saveFailed, true},
        {"database alone", Answer::FAIL, saveFailed, true},
        {"database alone", Answer::STORE, QString(), true},
        // Applied in memory when it answers, written or not: it leaves then.
        {"local settings", Answer::REFUSE, saveFailed, false},
        {"local settings", Answer::SILENT, saveFailed, false},
        {"local settings", Answer::FAIL, saveFailed, true},
        {"local settings", Answer::STORE, QString(), true},
        // The device's answer leaves the page; a refusal or no answer keeps the edits.
        {"device document", Answer::REFUSE, saveFailed, false},
        {"device document", Answer::SILENT, notKnown, false},
        {"device document", Answer::FAIL, Text("IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER"), true},
        {"device document", Answer::STORE, QString(), true},
        // A recorder's channel page leaves on the device's refusal too.
        {"channel document", Answer::REFUSE, refusedCode, false},
        {"channel document", Answer::SILENT, notKnown, false},
        {"channel document", Answer::FAIL, failedCode, true},
        {"channel document", Answer::STORE, QString(), true},
        // The clock page stays whatever came of it; a failure is said by the device's code.
        {"device clock", Answer::REFUSE, CErrorCodeString::GetErrorCodeString(kRefusedCode), false},
        {"device clock", Answer::SILENT, notKnown, false},
        {"device clock", Answer::FAIL, CErrorCodeString::GetErrorCodeString(kFailedCode), false},
        {"device clock", Answer::STORE, QString(), false},
    };
    for (const auto& c : cases) {
        const Kind& kind = *std::find_if(std::begin(kinds), std::end(kinds),
                                         [&](const Kind& k) { return std::string(k.name) == c.kind; });
        SCOPED_TRACE(std::string(c.kind) + ", " +
                     (c.answer == Answer::REFUSE ? "refused" : c.answer == Answer::SILENT ? "never answered"
                                                 : c.answer == Answer::FAIL ? "failed" : "stored"));
        ASSERT_NO_FATAL_FAILURE(kind.open());
        ASSERT_TRUE(kind.page->isVisible());
        m_Records.Take();
        *kind.store = c.answer;
        // Short only for a store that keeps its answer: the limit is what ends that save.
        CFuncPageWorkLayerWidget::SetAnswerLimit(c.answer == Answer::SILENT ? 300 : 20000);
        CBoxesSince boxes(m_Rig.Boxes());
        if (kind.save)
            kind.save();
        else
            ClickOK(kind.page);
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        ASSERT_TRUE(WaitLong([&] {
            auto* work = static_cast<CFuncPageWorkLayerWidget*>(kind.page);
            return !work->IsSaving() && boxes.texts() == expected && kind.page->isVisible() != c.leaves;
        })) << boxes.texts().join(QLatin1Char('|')).toStdString() << (kind.page->isVisible() ? " shown" : " left");
        auto* work = static_cast<CFuncPageWorkLayerWidget*>(kind.page);
        EXPECT_FALSE(work->GetWaitWnd() && work->GetWaitWnd()->isVisible());
        // A save that was not answered stays unanswered however late its answer comes.
        for (FakeStore* store : {static_cast<FakeStore*>(&m_Stores), static_cast<FakeStore*>(&m_Settings),
                                 static_cast<FakeStore*>(&m_Device)})
            store->AnswerLate();
        // The late answers come on this thread: whatever they set going here has run once a
        // call posted after them has.
        bool handled = false;
        QObject marker;
        QMetaObject::invokeMethod(&marker, [&handled] { handled = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitLong([&] { return handled; }));
        EXPECT_EQ(expected, boxes.texts());
        EXPECT_EQ(c.leaves, !kind.page->isVisible());
        std::vector<std::pair<std::string, int>> records;
        if (kind.record) {
            // A device save no answer came for is recorded as not known.
            const bool notKnown = c.answer == Answer::SILENT && std::string(kind.record) == "device";
            records.emplace_back(kind.record, c.answer == Answer::STORE ? CHelperBase::LOG_SUCCEEDED
                                              : notKnown               ? CHelperBase::LOG_OUTCOME_NOT_KNOWN
                                                                       : CHelperBase::LOG_FAILED);
        }
        EXPECT_EQ(records, m_Records.Take());
        kind.page->hide();
    }
}

// Fixed: a second save of a page that leaves at once dropped the first one, still waiting for
// the database, without a word or a record.
TEST_F(SavePathTest, SavesOfAPageThatLeavesAtOnceEachEndWithTheirOwnAnswer)
{
    const unsigned int channel = Channels(AddDevice(0)).front();
    auto& linkage = Add(kLinkagePageCmd, "CMDID_TEST_LINKAGE", new DeviceMonitorSpotMotionAlarmSysDlg(nullptr));
    CFuncPageWorkLayerWidget::SetAnswerLimit(20000);
    m_Stores.mode = Answer::SILENT;
    m_Records.Take();
    CBoxesSince boxes(m_Rig.Boxes());
    // Saved, then opened and saved again while the database has not answered the first.
    for (int save = 0; save < 2; ++save) {
        m_Rig.Open(kLinkagePageCmd, channel);
        ASSERT_TRUE(linkage.isVisible());
        QluCheckBox* audio = Child<QluCheckBox>(&linkage, "audioBox");
        audio->setChecked(!audio->isChecked());
        ClickOK(&linkage);
        ASSERT_FALSE(linkage.isVisible()) << "it leaves at once";
    }
    ASSERT_EQ(2u, m_Stores.kept.size());
    EXPECT_TRUE(linkage.IsSaving());
    // The database fails the first and stores the second.
    m_Stores.kept[0].Give(false);
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, boxes.texts());
    EXPECT_TRUE(linkage.IsSaving()) << "the second still waits";
    m_Stores.kept[1].Give(true);
    ASSERT_TRUE(WaitLong([&] { return !linkage.IsSaving(); }));
    m_Stores.kept.clear();
    EXPECT_EQ(1, boxes.boxes());
    const std::vector<std::pair<std::string, int>> records = {{"stores", 0}, {"stores", 1}};
    EXPECT_EQ(records, m_Records.Take());
}

// Fixed: the database's answer to a page that does not wait for it hid the wait box that the
// page showed by then for something else.
TEST_F(SavePathTest, ASaveWithoutAWaitBoxLeavesThePagesOtherWaitBoxAlone)
{
    const unsigned int channel = Channels(AddDevice(0)).front();
    auto& linkage = Add(kLinkagePageCmd, "CMDID_TEST_LINKAGE", new DeviceMonitorSpotMotionAlarmSysDlg(nullptr));
    CFuncPageWorkLayerWidget::SetAnswerLimit(20000);
    m_Stores.mode = Answer::SILENT;
    m_Rig.Open(kLinkagePageCmd, channel);
    QluCheckBox* audio = Child<QluCheckBox>(&linkage, "audioBox");
    audio->setChecked(!audio->isChecked());
    ClickOK(&linkage);
    ASSERT_TRUE(linkage.IsSaving());
    // A wait of the page's own, as a read it started meanwhile shows it.
    linkage.ShowWaitWnd(QStringLiteral("reading"));
    m_Stores.AnswerLate();
    ASSERT_TRUE(WaitLong([&] { return !linkage.IsSaving(); }));
    EXPECT_TRUE(linkage.GetWaitWnd()->isVisible());
    linkage.HiddenWaitWnd();
}

// Fixed: a page deleted while the message of its failed save was open was used once the
// message had been answered.
TEST_F(SavePathTest, APageDeletedWhileItsFailureIsShownIsNotTouchedAgain)
{
    CFuncPageWorkLayerWidget::SetAnswerLimit(20000);
    m_Stores.mode = Answer::FAIL;
    m_Records.Take();
    QPointer<StorePage> page(new StorePage);
    page->show();
    CBoxesSince boxes(m_Rig.Boxes());
    m_Rig.BoxWatch().beforeAnswer = [&page](QWidget*) { delete page.data(); };
    page->slot_Enter();
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && page.isNull(); }));
    m_Rig.BoxWatch().beforeAnswer = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, boxes.texts());
    const std::vector<std::pair<std::string, int>> records = {{"stores", 0}};
    EXPECT_EQ(records, m_Records.Take());
}
