// The cell an alarmed channel takes in the alarm preview grid; the alarm preview settings page
// against the program's local configuration: what OK stores,
// what it keeps as loaded, that an unchanged save sends no change notice, and the block it
// writes.
#include "../device/DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/CAlarmPreviewSettings.h"
#include "Alarm/UpdateAlarmPreviewSetDlg.h"
#include "config/CLocalConfigManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "ConfigPackStruct.h"
#include "Observer.h"

#include <QDomDocument>
#include <QTest>

#include <cstring>
#include <map>
#include <vector>

using namespace device_test;

namespace {

// Counts the change notices of the local settings.
class CNoticeCounter : public CSyncObserver<QDomDocument&>
{
public:
    void Update(QDomDocument&, CSyncObservable<QDomDocument&>*) override { ++notices; }
    int notices = 0;
};

bool Same(const _tagAlarm_Preview_Param& a, const _tagAlarm_Preview_Param& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

_tagAlarm_Preview_Param Stored()
{
    _tagAlarm_Preview_Param param = {-9, -9, -9, -9, -9};
    EXPECT_TRUE(CAlarmPreviewSettings::Read(param));
    return param;
}

class AlarmPreviewSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        m_pRig.reset(new CPageRig(false));
        m_pPage.reset(new UpdateAlarmPreviewSetDlg(nullptr));
        m_pPage->resize(1024, 500);
        m_pRig->Register(FUNC_PAGE_CMD_ID::CMDID_ALARM_PREVIEW_SETUP, "CMDID_ALARM_PREVIEW_SETUP", m_pPage.get());
        CLocalConfigManager::GetInstance()->AddObserver(&m_Notices);
    }
    void TearDown() override
    {
        CLocalConfigManager::GetInstance()->DeleteObserver(&m_Notices);
        m_pPage.reset();
        m_pRig.reset();
    }

    void OpenAndOk(const std::function<void()>& edit = [] {})
    {
        m_pRig->Open(FUNC_PAGE_CMD_ID::CMDID_ALARM_PREVIEW_SETUP, 0);
        edit();
        QTest::mouseClick(m_pPage->findChild<QluPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        EXPECT_FALSE(m_pPage->isVisible());
    }

    std::unique_ptr<CPageRig> m_pRig;
    std::unique_ptr<UpdateAlarmPreviewSetDlg> m_pPage;
    CNoticeCounter m_Notices;
};

TEST_F(AlarmPreviewSet, SavesItsTwoChoicesAndKeepsTheRestAsLoaded)
{
    // Full screen on pop-up and a count the list does not offer, as an edited file may hold.
    CAlarmPreviewSettings::Write({1, 1, 2, 6, 7});
    m_Notices.notices = 0;
    m_pRig->Open(FUNC_PAGE_CMD_ID::CMDID_ALARM_PREVIEW_SETUP, 0);
    EXPECT_TRUE(m_pPage->autoPopBox()->isChecked());
    // No item holds 6: the list keeps its item, the first time "1".
    EXPECT_EQ(m_pPage->countBox()->currentText(), QStringLiteral("1"));
    EXPECT_GT(Shot(m_pPage.get(), "alarm_preview_settings"), 10);

    OpenAndOk();
    EXPECT_TRUE(Same(Stored(), {1, 0, 2, 1, 7}));
    EXPECT_EQ(m_Notices.notices, 1);

    // Nothing changed: no notice.
    OpenAndOk();
    EXPECT_EQ(m_Notices.notices, 1);

    OpenAndOk([this] {
        m_pPage->autoPopBox()->setChecked(false);
        m_pPage->countBox()->setCurrentIndex(m_pPage->countBox()->findData(16));
    });
    EXPECT_TRUE(Same(Stored(), {0, 0, 2, 16, 7}));
    EXPECT_EQ(m_Notices.notices, 2);
    m_pRig->Open(FUNC_PAGE_CMD_ID::CMDID_ALARM_PREVIEW_SETUP, 0);
    EXPECT_FALSE(m_pPage->autoPopBox()->isChecked());
    EXPECT_EQ(m_pPage->countBox()->currentText(), QStringLiteral("16"));

    // Cancel stores nothing.
    m_pPage->countBox()->setCurrentIndex(0);
    QTest::mouseClick(m_pPage->findChild<QluPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_EQ(Stored().nImageDefaultCount, 16);
}

TEST_F(AlarmPreviewSet, CellCountIsKeptWithinTheGrid)
{
    const struct
    {
        int stored;
        int cells;
    } cases[] = {{4, 4}, {0, 1}, {-3, 1}, {25, 25}, {26, 25}, {100, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CAlarmPreviewSettings::Write({0, 0, -1, c.stored, 5});
        EXPECT_EQ(CAlarmPreviewSettings::CellCount(), c.cells);
    }
}

TEST(AlarmPreviewSettingsBlock, IsOneModifyRecordOfTwentyBytes)
{
    CConfigPack pack;
    CAlarmPreviewSettings::Fill(pack, {1, 0, -1, 9, 5});
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(0x20005, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
    std::memcpy(&head, blocks.front().pData, sizeof(head));
    const tuint64 item = head.itemID, subLen = head.subLen, len = head.len, destination = head.destination;
    const tuint16 num = head.num, operation = head.operatorType;
    EXPECT_EQ(item, 0x20005u);
    EXPECT_EQ(num, 1u);
    EXPECT_EQ(operation, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    EXPECT_EQ(subLen, 20u);
    EXPECT_EQ(len, 20u);
    EXPECT_EQ(destination, 0u);
    const tint32 expected[5] = {1, 0, -1, 9, 5};
    EXPECT_EQ(std::memcmp(blocks.front().pData + sizeof(head), expected, sizeof(expected)), 0);
}

TEST(AlarmPreviewCells, FreeCellsFirstThenTakenOverInTurn)
{
    std::map<int, bool> attached = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}};
    int last = -1;
    auto open = [&](int cells) {
        const int cell = CAlarmPreviewOPCtrl::ChooseCell(attached, cells, last);
        attached[cell] = true;
        return cell;
    };
    // Records 4 and 5 lie beyond the four cells: never free.
    EXPECT_EQ((std::vector<int>{open(4), open(4), open(4), open(4), open(4), open(4)}),
              (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(last, 1);
    // Cell 3 closed: it is free, the counter stays; the next takeover goes on after it.
    attached[3] = false;
    EXPECT_EQ(open(4), 3);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(open(4), 2);
    EXPECT_EQ(open(4), 3);
    EXPECT_EQ(open(4), 0);
    // The grid shrank below the counter: it wraps to 0.
    last = 3;
    EXPECT_EQ(open(1), 0);
    EXPECT_EQ(last, 0);
}

} // namespace
