/*
 * Edits the linkage rules of one alarm input as a draft and stores just the differences.
 * SetExeParam reads the sensor's sound, preview and record rules into m_bStoredSound,
 * m_StoredPreview and m_StoredRecord and fills the check box and the two lists from them. The add
 * and remove slots then change list rows alone, through helpers shared by both lists. On OK,
 * slot_Enter compares the widgets with the stored values through RuleChanges and writes a creation
 * or deletion for each difference into a pack. The stored values are the baseline of that
 * comparison, so they must not follow the edits.
 */
#include "AMMSetAlarmInRelateActionDlg.h"

#include "skin/SkinPictures.h"
#include "CSensorLinkRows.h"

#include "device/AMMAddRelateMonitorSpotBox.h"
#include "device/CAreaHelper.h"
#include "funcpage/PageTitleStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAlarmTriggerIterator.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTriggerNode.h"
#include "Tessel.h"

#include <QHBoxLayout>
#include <QResizeEvent>

using UiText::Text;

namespace {

QluLabel* Heading(const char* textId, QWidget* parent)
{
    auto* label = new QluLabel(Text(textId), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

CustomButton* BarButton(const char* textId, const char* icon, const char* name, QWidget* bar)
{
    auto* button = new CustomButton(Text(textId), bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    return button;
}

// Builds a bar with an add and a remove button and hands both back through the reference
// parameters. The prefix forms the object names: "preview" gives previewAddButton and
// previewRemoveButton. The expanding spacer keeps the buttons at the left edge.
QWidget* ButtonBar(CustomButton*& add, CustomButton*& remove, const char* addText, const char* addIcon,
                   const char* removeText, const char* removeIcon, const char* prefix, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    add = BarButton(addText, addIcon, (QByteArray(prefix) + "AddButton").constData(), bar);
    remove = BarButton(removeText, removeIcon, (QByteArray(prefix) + "RemoveButton").constData(), bar);
    // Nothing is selected in a new list; pressing a row enables the button later.
    remove->setEnabled(false);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return bar;
}

VistaTreeWidget* ChannelList(const char* name, QWidget* parent)
{
    auto* list = new VistaTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(2);
    list->setHeaderLabels({Text("IDCS_MP_NAME"), Text("IDCS_BELONG_AREA")});
    list->setColumnWidth(0, 240);
    list->setColumnWidth(1, 240);
    list->setRootIsDecorated(false);
    list->setFrameStyle(QFrame::StyledPanel);
    list->setProperty("framedList", true);
    return list;
}

// The first rule the trigger store holds for (sensor, 2, kind, channel, 0); 0 when none.
unsigned int StoredRule(unsigned int sensorId, unsigned int kind, unsigned int channel)
{
    CAlarmTriggerIterator rules(sensorId, ULMO_ALARM_SENSOR, static_cast<ZORM_DEFINE::ALARM_TRIGGER_TYPE>(kind),
                                channel, 0);
    CTriggerNode* rule = rules.GetNext();
    return rule ? rule->GetAlarmGroupID() : 0;
}

// Works out what turns the stored channels into the listed ones. The set is taken by value because
// it is used up: each listed channel found in it is erased, one not found becomes a creation, and
// whatever remains becomes a deletion. Stored {3, 5} against listed 5, 8 gives create 8, then
// delete 3. A channel must not be listed twice, since its second occurrence would no longer be
// found and would count as new.
void ListChanges(unsigned int kind, std::set<unsigned int> stored, const QList<unsigned int>& listed,
                 std::vector<AMMSetAlarmInRelateActionDlg::RuleChange>& changes)
{
    for (unsigned int channel : listed) {
        if (stored.erase(channel) == 0)
            changes.push_back({true, kind, channel});
    }
    for (unsigned int channel : stored)
        changes.push_back({false, kind, channel});
}

} // namespace

// The body scrolls: below the smallest window's view with the alarm list open, Save and Cancel
// would lie under the page's bottom edge.
AMMSetAlarmInRelateActionDlg::AMMSetAlarmInRelateActionDlg(QWidget* parent)
    : TitleLineViewBase(parent, true)
    , m_dwSensorID(0)
    , m_bStoredSound(false)
{
    setMainTitle(Text("IDCS_CHANGE_SENSOR_ALARM_TRIGGER_S"));
    setChildTitle(Text("IDCS_SET_SENSOR_ALARM_TRIGGER_ILLUSTRATE"));
    m_pOKBtn->setText(Text("IDCS_SAVE"));

    m_pSoundBox = new QluCheckBox(Text("IDCS_TRIGGER_SOUND_PLAY"), m_pBodyWidget);
    m_pSoundBox->setObjectName(QStringLiteral("soundBox"));
    m_pLiveHeading = Heading("IDCS_ASSOCIAI_PREVIEW_MP_SET", m_pBodyWidget);
    m_pLiveLine = PageTitleStyle::SectionRule(new QWidget(m_pBodyWidget));
    m_pLiveBar = ButtonBar(m_pAddLiveBtn, m_pRemoveLiveBtn, "IDCS_BTN_ADD_PREVIEW_CAMERA",
                           SkinPicture::btn_add_preview_camera, "IDCS_BTN_REMOVE_PREVIEW_CAMERA",
                           SkinPicture::btn_remove_preview_camera, "preview", m_pBodyWidget);
    m_pLiveList = ChannelList("previewList", m_pBodyWidget);
    m_pRecordHeading = Heading("IDCS_ASSOCIAT_RECORD_CAMERA_SET", m_pBodyWidget);
    m_pRecordLine = PageTitleStyle::SectionRule(new QWidget(m_pBodyWidget));
    m_pRecordBar = ButtonBar(m_pAddRecordBtn, m_pRemoveRecordBtn, "IDCS_BTN_ADD_RECORD_CAMERA",
                             SkinPicture::btn_add_record_camera, "IDCS_BTN_REMOVE_RECORD_CAMERA",
                             SkinPicture::btn_remove_record_camera, "record", m_pBodyWidget);
    m_pRecordList = ChannelList("recordList", m_pBodyWidget);
    // The record widgets are hidden but still take part: SetExeParam fills the record list and
    // slot_Enter compares it. Were it left empty, saving would delete the sensor's stored record
    // rules.
    for (QWidget* hidden : {static_cast<QWidget*>(m_pRecordHeading), m_pRecordLine, m_pRecordBar,
                            static_cast<QWidget*>(m_pRecordList)})
        hidden->hide();
    m_pBodyWidget->setMinimumSize(450, 560);

    connect(m_pAddLiveBtn, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddLiveChannal);
    connect(m_pAddRecordBtn, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddRecChannal);
    connect(m_pRemoveLiveBtn, &QPushButton::clicked, this, &AMMSetAlarmInRelateActionDlg::slot_removeLiveMonitorSpot);
    connect(m_pRemoveRecordBtn, &QPushButton::clicked, this,
            &AMMSetAlarmInRelateActionDlg::slot_removeVideoMonitorSpot);
    connect(m_pLiveList, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item, int) { slot_enableRemoveLiveMonitorSpot(item); });
    connect(m_pRecordList, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item, int) { slot_enableRemoveVideoMonitorSpot(item); });
}

bool AMMSetAlarmInRelateActionDlg::SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorId, param);
    m_dwSensorID = sensorId;
    {
        COneNodeIterator it(sensorId);
        if (it.GetNode() != nullptr && it.GetNode()->IsAlarmIn())
            setMainTitle(Text("IDCS_CHANGE_SENSOR_ALARM_TRIGGER_S").arg(CAreaHelper::NodeText(it.GetNode(), true)));
    }
    // Has to run before the widgets are filled, as it loads the stored values they are filled
    // from.
    const bool sensor = GetAlarmTriggerInfo(sensorId);
    if (sensor) {
        m_pSoundBox->setChecked(m_bStoredSound);
        FillList(m_pLiveList, m_StoredPreview);
        FillList(m_pRecordList, m_StoredRecord);
    }
    // For a node that is no alarm input, saving and adding are blocked, so no rules can be written
    // for it from here.
    m_pOKBtn->setEnabled(sensor);
    m_pSoundBox->setEnabled(sensor);
    // The counts are read after FillList, so a sensor already at its limit opens with adding
    // disabled.
    m_pAddLiveBtn->setEnabled(sensor && m_pLiveList->topLevelItemCount() < PREVIEW_LIMIT);
    m_pAddRecordBtn->setEnabled(sensor && m_pRecordList->topLevelItemCount() < RECORD_LIMIT);
    // Cancel stays: the operator can always go back.
    m_pCancelBtn->setEnabled(true);
    m_pRemoveLiveBtn->setEnabled(false);
    m_pRemoveRecordBtn->setEnabled(false);
    return true;
}

// Loads the baseline for the comparison in slot_Enter. It is reset before the node is checked, so
// a false result leaves no rules of the previous sensor behind. Channels are kept in sets, so
// several rules of one kind for the same channel give a single row.
bool AMMSetAlarmInRelateActionDlg::GetAlarmTriggerInfo(unsigned int sensorId)
{
    m_bStoredSound = false;
    m_pSoundBox->setChecked(false);
    m_StoredPreview.clear();
    m_StoredRecord.clear();
    {
        COneNodeIterator it(sensorId);
        if (it.GetNode() == nullptr || !it.GetNode()->IsAlarmIn())
            return false;
    }
    CAlarmTriggerIterator rules(sensorId, ULMO_ALARM_SENSOR);
    while (CTriggerNode* rule = rules.GetNext()) {
        switch (rule->GetTriggerType()) {
        case KIND_SOUND:
            m_bStoredSound = true;
            break;
        case KIND_PREVIEW:
            m_StoredPreview.insert(rule->GetTriggerNodeID());
            break;
        case KIND_RECORD:
            m_StoredRecord.insert(rule->GetTriggerNodeID());
            break;
        // Rules of other kinds are left out of the baseline, so saving neither shows nor deletes
        // them.
        default:
            break;
        }
    }
    return true;
}

void AMMSetAlarmInRelateActionDlg::FillList(VistaTreeWidget* list, const std::set<unsigned int>& channels)
{
    list->clear();
    for (unsigned int channel : channels)
        CSensorLinkRows::AddItemToList(list, channel);
}

// Runs the selection box modally, giving it the channels already listed. Unless it ends with 1,
// picked stays untouched and the caller changes nothing.
bool AMMSetAlarmInRelateActionDlg::ChooseChannels(int kind, std::set<unsigned int>& listed,
                                                  std::set<unsigned int>& picked)
{
    DEVICE::AMMAddRelateMonitorSpotBox box(kind, listed, nullptr);
    if (box.exec() != 1)
        return false;
    box.GetAddMonitorSpot(picked);
    return true;
}

// Adds the picked channels until the list reaches its limit. The limit is tested after each
// insertion, which relies on the add button being disabled once the list is full. With a limit of
// 4, three rows and picks {10, 11, 12}, channel 10 is added, the button goes off, and 11 and 12
// are dropped. The set is walked in ascending order, so the lowest ids win.
void AMMSetAlarmInRelateActionDlg::AddChannels(int kind, VistaTreeWidget* list, CustomButton* addButton,
                                               int limit)
{
    const QList<unsigned int> ids = CSensorLinkRows::ChannelIDs(list);
    std::set<unsigned int> listed(ids.begin(), ids.end());
    std::set<unsigned int> picked;
    if (!ChooseChannels(kind, listed, picked))
        return;
    for (unsigned int channel : picked) {
        CSensorLinkRows::AddItemToList(list, channel);
        if (list->topLevelItemCount() >= limit) {
            addButton->setEnabled(false);
            break;
        }
    }
}

void AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddLiveChannal()
{
    AddChannels(DEVICE::AMMAddRelateMonitorSpotBox::LIVE_MODE, m_pLiveList, m_pAddLiveBtn, PREVIEW_LIMIT);
}

void AMMSetAlarmInRelateActionDlg::OnBnClickedBtnAddRecChannal()
{
    AddChannels(DEVICE::AMMAddRelateMonitorSpotBox::RECORD_MODE, m_pRecordList, m_pAddRecordBtn, RECORD_LIMIT);
}

void AMMSetAlarmInRelateActionDlg::RemoveCurrent(VistaTreeWidget* list, CustomButton* addButton,
                                                 CustomButton* removeButton)
{
    // Deleting an item also takes it out of its tree, and deleting null does nothing, so a missing
    // current row is harmless.
    delete list->currentItem();
    // Qt may make a neighbouring row current after the deletion. Clearing it matches the disabled
    // remove button, so another removal needs a fresh press on a row.
    list->setCurrentItem(nullptr);
    addButton->setEnabled(true);
    removeButton->setEnabled(false);
}

void AMMSetAlarmInRelateActionDlg::slot_removeLiveMonitorSpot()
{
    RemoveCurrent(m_pLiveList, m_pAddLiveBtn, m_pRemoveLiveBtn);
}

void AMMSetAlarmInRelateActionDlg::slot_removeVideoMonitorSpot()
{
    RemoveCurrent(m_pRecordList, m_pAddRecordBtn, m_pRemoveRecordBtn);
}

void AMMSetAlarmInRelateActionDlg::slot_enableRemoveLiveMonitorSpot(QTreeWidgetItem*)
{
    m_pRemoveLiveBtn->setEnabled(true);
}

void AMMSetAlarmInRelateActionDlg::slot_enableRemoveVideoMonitorSpot(QTreeWidgetItem*)
{
    m_pRemoveRecordBtn->setEnabled(true);
}

// Computes the changes from its arguments alone, without touching widgets or the trigger store.
// The sound rule has no channel and uses 0: stored on and now unticked gives {false, KIND_SOUND,
// 0}. Equal states give an empty result.
std::vector<AMMSetAlarmInRelateActionDlg::RuleChange> AMMSetAlarmInRelateActionDlg::RuleChanges(
    bool storedSound, bool sound, const std::set<unsigned int>& storedPreview, const QList<unsigned int>& preview,
    const std::set<unsigned int>& storedRecord, const QList<unsigned int>& record)
{
    std::vector<RuleChange> changes;
    if (storedSound != sound)
        changes.push_back({sound, KIND_SOUND, 0});
    ListChanges(KIND_PREVIEW, storedPreview, preview, changes);
    ListChanges(KIND_RECORD, storedRecord, record, changes);
    return changes;
}

void AMMSetAlarmInRelateActionDlg::slot_Enter()
{
    // Rows filled from stored rules are not cut to the limit, so the add button alone does not
    // guarantee it. Exactly the limit passes.
    if (m_pLiveList->topLevelItemCount() > PREVIEW_LIMIT) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_MAX_ASSOCIATE_LIVE_MP"), this);
        return;
    }
    if (m_pRecordList->topLevelItemCount() > RECORD_LIMIT) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_MAX_ASSOCIATE_RECORD_MP"), this);
        return;
    }
    // The comparison is with the rules read when the page was opened, not with what the store
    // holds at this moment.
    const std::vector<RuleChange> changes =
        RuleChanges(m_bStoredSound, m_pSoundBox->isChecked(), m_StoredPreview, CSensorLinkRows::ChannelIDs(m_pLiveList),
                    m_StoredRecord, CSensorLinkRows::ChannelIDs(m_pRecordList));
    // Nothing changed: nothing stored, and the page goes back.
    Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
        for (const RuleChange& change : changes) {
            if (change.create) {
                // The kind and channel recorded in the change identify the new rule, with 0 as the
                // last argument, the same key StoredRule searches by.
                TESSEL_CreateAlarmTrigger(pack, m_dwSensorID, ULMO_ALARM_SENSOR, static_cast<unsigned char>(change.kind),
                                          change.channel, 0);
            } else if (const unsigned int rule = StoredRule(m_dwSensorID, change.kind, change.channel)) {
                // Rule ids are not kept in the baseline, so the id is looked up while the pack is
                // built. A rule that has gone meanwhile gives 0, and its deletion is skipped.
                TESSEL_DelAlarmTrigger(pack, rule);
            }
        }
        return true;
    });
}

void AMMSetAlarmInRelateActionDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int w = event->size().width();
    m_pSoundBox->setGeometry(240, 15, w, 30);
    m_pLiveHeading->setGeometry(0, 60, 280, 30);
    m_pLiveLine->setGeometry(295, 75, 500, 1);
    m_pLiveBar->setGeometry(210, 90, w, 33);
    m_pLiveList->setGeometry(215, 130, 500, 200);
    // These positions overlap the live list, which reaches down to 130 + 200 = 330, and the record
    // list covers the row of OK and Cancel at 400. That works while the record widgets are hidden;
    // showing them needs a new layout.
    m_pRecordHeading->setGeometry(0, 270, 280, 30);
    m_pRecordLine->setGeometry(295, 285, 500, 1);
    m_pRecordBar->setGeometry(210, 300, w, 33);
    m_pRecordList->setGeometry(215, 335, 500, 125);
    m_pOKBtn->setGeometry(645, 400, 90, 32);
    m_pCancelBtn->setGeometry(515, 400, 90, 32);
}
