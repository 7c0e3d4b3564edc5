/*
 * Runs a pop-up that steers one channel and lists its presets and cruises. In follow mode, showing
 * it attaches it to the view's cell grid, the selected cell gives the pad its channel, and two
 * list requests go out. Replies arrive on a worker thread and are matched by task id under
 * m_DocLock; a queued signal then makes the interface thread parse them into the maps and fill the
 * rows. Go commands are checked against those maps, so maps, rows and the pad's channel have to
 * change together. The view, the cell source and the work mode must be set before the panel is
 * shown.
 */
#include "PTZCtrlDlg.h"

#include "skin/SkinPictures.h"
#include "CAppPTZCtrl.h"
#include "CLiveServices.h"
#include "CPTZCellSource.h"
#include "PTZPadControls.h"
#include "PTZPresetList.h"

#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/SkinStyleSheet.h"

#include <Lexa.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTimer>

namespace {


// Reads the leading decimal digits and ignores what follows, so 12x gives 12 and text that starts
// with no number gives 0.
unsigned int ToUInt(const std::string& text)
{
    return static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 10));
}

} // namespace

PTZCtrlDlg::PTZCtrlDlg(bool alarmPreview, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_WorkMode(MANUAL_SET_NODE)
    , m_dwViewID(0)
    , m_bAlarmPreview(alarmPreview)
    , m_dwPresetTaskID(0)
    , m_dwCruiseTaskID(0)
    , m_bUnreadable{false, false}
    , m_bDragging(false)
    , m_pCtrl(CAppPTZCtrl::GetInstance())
    , m_pCellSource(nullptr)
    , m_pServices(nullptr)
    , m_pGrid(nullptr)
{
    // Queued signals store their arguments by registered type name; without this the queued
    // connections below could not carry a tuint32.
    qRegisterMetaType<tuint32>("tuint32");
    setAttribute(Qt::WA_TranslucentBackground);
    const int T = TITLE_HEIGHT;

    auto* background = new StretchImage(SkinPicture::PTZCtrl_First_Floor_BK, this);
    background->setGeometry(0, 0, WIDTH, HEIGHT);

    m_pTitle = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_PTZ"), this);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setProperty("skinText", "ptzCaption");
    m_pTitle->setGeometry(0, 0, WIDTH, T);
    m_pFailure = new QLabel(this);
    m_pFailure->setObjectName(QStringLiteral("ptzFailure"));
    m_pFailure->setAlignment(Qt::AlignCenter);
    // Starts at x 38, clear of the close button that ends at 35, and is 140 wide, so it stops 5
    // short of the right edge.
    m_pFailure->setGeometry(38, 0, WIDTH - 43, T);
    m_pFailure->hide();
    m_pFailureTimer = new QTimer(this);
    m_pFailureTimer->setSingleShot(true);
    m_pFailureTimer->setInterval(FAILURE_SHOWN_MS);
    connect(m_pFailureTimer, &QTimer::timeout, this, &PTZCtrlDlg::ClearFailure);
    m_pClose = new QluButton(this);
    m_pClose->setObjectName(QStringLiteral("ptzClose"));
    m_pClose->setGeometry(5, 5, 30, 20);
    // Closing only hides the panel; hideEvent does the cleaning up, and the same object can be
    // shown again.
    connect(m_pClose, &QluButton::clicked, this, &QWidget::hide);

    m_pPad = new PTZPadControls(this, T, PTZPadControls::SPEED_MIN);
    m_pPad->connectTo(this);

    const QString presetText = LANGUAGE_SRC_GetResourceString("IDCS_PRESET_POINT");
    const QString cruiseText = LANGUAGE_SRC_GetResourceString("IDCS_CRUISE");
    m_pPresetTab = new QluButton(presetText, this);
    m_pPresetTab->setObjectName(QStringLiteral("ptzPresetTab"));
    m_pCruiseTab = new QluButton(cruiseText, this);
    m_pCruiseTab->setObjectName(QStringLiteral("ptzCruiseTab"));
    const QFontMetrics metrics(m_pPresetTab->font());
    // Tab widths follow the translated text plus 10, and the cruise tab is placed from the preset
    // tab's real width, so longer words push it right instead of overlapping.
    const int presetWidth = metrics.horizontalAdvance(presetText) + 10;
    m_pPresetTab->setGeometry(3, T + 305, presetWidth, 23);
    m_pCruiseTab->setGeometry(3 + presetWidth + 8, T + 305,
                              metrics.horizontalAdvance(cruiseText) + 10, 23);
    connect(m_pPresetTab, &QluButton::clicked, this, &PTZCtrlDlg::slot_presetClicked);
    connect(m_pCruiseTab, &QluButton::clicked, this, &PTZCtrlDlg::slot_cruiseClicked);

    auto goButton = [this](const char* picture, int x, const char* name) {
        auto* b = new QluButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(PTZPadControls::buttonStyle(QLatin1String(picture), 64));
        b->setGeometry(x, TITLE_HEIGHT + 330, 16, 16);
        return b;
    };
    // Both go buttons sit at x 138; ShowTab keeps just one of them visible at a time.
    m_pPresetGo = goButton(SkinPicture::PTZ_Ctrl_Preset_Go, 138, "ptzPresetGo");
    m_pCruiseGo = goButton(SkinPicture::PTZ_Ctrl_Cruise_Go, 138, "ptzCruiseGo");
    m_pCruiseStop = goButton(SkinPicture::PTZ_Ctrl_Cruise_Stop, 158, "ptzCruiseStop");
    connect(m_pPresetGo, &QluButton::clicked, this, &PTZCtrlDlg::slot_presetGoClicked);
    connect(m_pCruiseGo, &QluButton::clicked, this, &PTZCtrlDlg::slot_cruiseGoClicked);
    connect(m_pCruiseStop, &QluButton::clicked, this, &PTZCtrlDlg::slot_cruiseStopClicked);

    // With T at 35 the lists start at y 383 and are 544 - 5 - 383 = 156 high. Both use the same
    // rectangle, since one replaces the other.
    const QRect listRect(3, T + 348, WIDTH - 6, HEIGHT - 5 - (T + 348));
    m_pPresetList = new PTZPresetList(this);
    m_pPresetList->setObjectName(QStringLiteral("ptzPresetList"));
    m_pPresetList->setColumnTitles(LANGUAGE_SRC_GetResourceString("IDCS_SERIAL_NUMBER"),
                                   LANGUAGE_SRC_GetResourceString("IDCS_PRESET_POINT_NAME"));
    m_pPresetList->setGeometry(listRect);
    m_pCruiseList = new PTZPresetList(this);
    m_pCruiseList->setObjectName(QStringLiteral("ptzCruiseList"));
    m_pCruiseList->setColumnTitles(LANGUAGE_SRC_GetResourceString("IDCS_SERIAL_NUMBER"),
                                   LANGUAGE_SRC_GetResourceString("IDCS_CRUISE_LINE_NAME"));
    m_pCruiseList->setGeometry(listRect);
    connect(m_pPresetList, &QTreeWidget::itemDoubleClicked, this,
            &PTZCtrlDlg::slot_presetItemDoubleClicked);
    connect(m_pCruiseList, &QTreeWidget::itemDoubleClicked, this,
            &PTZCtrlDlg::slot_cruiseItemDoubleClicked);

    ShowTab(true);
    resize(WIDTH, HEIGHT);
    // Must stay queued: the signals are emitted on a worker thread, and also while m_DocLock is
    // held, which the slot itself locks.
    connect(this, &PTZCtrlDlg::sig_OPResultNotify, this, &PTZCtrlDlg::slot_OPResultNotify,
            Qt::QueuedConnection);
    connect(this, &PTZCtrlDlg::sig_CommandFailed, this, &PTZCtrlDlg::slot_CommandFailed,
            Qt::QueuedConnection);
    // Registered last, because a result may arrive on another thread at once and needs the members
    // to be ready. The cast picks one of the two observer bases.
    m_pCtrl->AddObserver(static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
}

PTZCtrlDlg::~PTZCtrlDlg()
{
    // No list result reaches the panel once this returns.
    m_pCtrl->DeleteObserver(static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    DetachGrid();
    m_PresetMap.clear();
    m_CruiseMap.clear();
}

void PTZCtrlDlg::SetWorkMode(int mode)
{
    m_WorkMode = mode;
}

bool PTZCtrlDlg::SetViewID(unsigned int viewId)
{
    // Only stores the id. The selected cell is looked up with it from now on, but the observed
    // grid changes only at the next AttachGrid.
    m_dwViewID = viewId;
    return true;
}

void PTZCtrlDlg::SetCellSource(CPTZCellSource* source)
{
    m_pCellSource = source;
}

void PTZCtrlDlg::SetServices(CLiveServices* services)
{
    m_pServices = services;
}

CLiveServices* PTZCtrlDlg::Services() const
{
    return m_pServices ? m_pServices : CLiveServices::Defaults();
}

unsigned int PTZCtrlDlg::GetChannelNodeID() const
{
    return m_pPad->channel();
}

bool PTZCtrlDlg::FindSelectedCell(PTZ_SELECTED_CELL& cell) const
{
    return m_pCellSource && m_pCellSource->GetSelectedCell(m_dwViewID, m_bAlarmPreview, cell);
}

// Needs a picture and a non-zero channel. The dwell flags count for a live view only; an alarm
// preview ignores them.
bool PTZCtrlDlg::IsControllable(const PTZ_SELECTED_CELL& cell) const
{
    if (!cell.bHasImage || cell.dwChannelID == 0)
        return false;
    // A dwell changes the cell's channel by itself: nothing in it is steered by hand.
    if (!m_bAlarmPreview && (cell.bGroupDwell || cell.bSchemeDwell))
        return false;
    return true;
}

void PTZCtrlDlg::AttachGrid()
{
    // Dropping the old grid first keeps the panel registered with one grid at most, even when it
    // is shown again for another view.
    DetachGrid();
    m_pGrid = m_pCellSource ? m_pCellSource->GetCellGrid(m_dwViewID, m_bAlarmPreview) : nullptr;
    if (m_pGrid)
        m_pGrid->AddObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
}

void PTZCtrlDlg::DetachGrid()
{
    if (m_pGrid)
        m_pGrid->DeleteObserver(
            static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    m_pGrid = nullptr;
}

void PTZCtrlDlg::LoadLists()
{
    // The pad's channel must already be set, since the functions asked for and both requests
    // depend on it.
    const unsigned int channel = m_pPad->channel();
    ClearFailure();
    m_pPad->resetToggles();
    const bool track = Services()->SupportFunPTZTrajectory(channel);
    const bool other = Services()->SupportFunPTZOther(channel);
    m_pPad->toggleButton(PTZPadControls::TOGGLE_TRAJECTORY)->setVisible(track);
    m_pPad->toggleButton(PTZPadControls::TOGGLE_AUTO_SCAN)->setVisible(other);
    m_pPad->toggleButton(PTZPadControls::TOGGLE_WIPER)->setVisible(other);
    m_pPad->toggleButton(PTZPadControls::TOGGLE_LIGHT)->setVisible(other);
    // The request is sent before ExpectList takes the lock, so its result can arrive before the id
    // is stored; m_Early covers that gap.
    ExpectList(true, m_pCtrl->GetPTZCruise(channel));
    ExpectList(false, m_pCtrl->GetPTZPreset(channel));
}

void PTZCtrlDlg::ClearLists()
{
    m_pPresetList->clear();
    m_pCruiseList->clear();
    m_pPresetList->setMessage(QString());
    m_pCruiseList->setMessage(QString());
    // The entries of another channel must not be sent to this one.
    m_PresetMap.clear();
    m_CruiseMap.clear();
}

void PTZCtrlDlg::showEvent(QShowEvent* event)
{
    // Opened at the mouse, it would reach past the screen's edge in a lower or right cell.
    KeepOnScreen(this);
    QWidget::showEvent(event);
    // In the manual modes no cell is read and no list is requested; the channel has to come from
    // the caller.
    if (m_WorkMode != FOLLOW_VIEW_SELECTION)
        return;
    // Lists are emptied before the cell is looked up, so a view without a selected cell shows an
    // empty panel rather than the rows of the last visit.
    ClearLists();
    AttachGrid();
    PTZ_SELECTED_CELL cell;
    if (!FindSelectedCell(cell))
        return;
    if (IsControllable(cell)) {
        m_pPad->setChannel(cell.dwChannelID);
        LoadLists();
    } else {
        // Hidden once the show has finished.
        QTimer::singleShot(0, this, [this] {
            // The cell is read again because the selection may have changed before the timer ran;
            // a panel that can steer the new cell stays open.
            PTZ_SELECTED_CELL again;
            if (isVisible() && (!FindSelectedCell(again) || !IsControllable(again)))
                hide();
        });
    }
}

void PTZCtrlDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding can come in the middle of a drag, and the release might then never reach the panel.
    m_bDragging = false;
    ClearFailure();
    // Follow mode reads the channel from the cell at the next show and only stops listening. The
    // manual modes fall back to channel 0, so the caller has to name the channel again.
    if (m_WorkMode == FOLLOW_VIEW_SELECTION)
        DetachGrid();
    else
        m_pPad->setChannel(0);
}

void PTZCtrlDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                        CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if (event.dwEvent != EVENT_CELL_SELECTED || !isVisible() || m_WorkMode != FOLLOW_VIEW_SELECTION)
        return;
    PTZ_SELECTED_CELL cell;
    // Selecting another cell with the same channel changes nothing: rows, toggle states and a
    // shown failure stay as they are.
    if (!FindSelectedCell(cell) || cell.dwChannelID == m_pPad->channel())
        return;
    ClearLists();
    if (!IsControllable(cell)) {
        // This runs hideEvent, which leaves the grid, so later selections do not reach the panel
        // until it is shown again.
        hide();
        return;
    }
    m_pPad->setChannel(cell.dwChannelID);
    // The right is asked for the new channel before anything is requested from the device; without
    // it the panel closes with its lists already empty.
    if (Services()->CheckLoginUserRight(cell.dwChannelID, CLiveServices::RIGHT_MONITOR_SPOT_PTZ))
        LoadLists();
    else
        hide();
}

void PTZCtrlDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                        CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // For a failure the two parameters are channel and error code; for a list they are task id and
    // a non-zero mark for an unreadable reply.
    if (event.dwEvent == CAppPTZCtrl::EVENT_COMMAND_FAILED) {
        emit sig_CommandFailed(static_cast<tuint32>(event.ullParam1),
                               static_cast<tuint32>(event.ullParam2));
        return;
    }
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    const bool cruise = event.dwEvent == CAppPTZCtrl::EVENT_CRUISE_LIST;
    // Task 0 stands for no request. The stored ids start at 0, so a result numbered 0 would
    // otherwise match before anything was asked.
    if (task == 0 || (!cruise && event.dwEvent != CAppPTZCtrl::EVENT_PRESET_LIST))
        return;
    // The document lives only during this call.
    CMarkupSTL document;
    if (cruise)
        m_pCtrl->GetPTZCruiseInfo(task, document);
    else
        m_pCtrl->GetPTZPresetInfo(task, document);
    const bool unreadable = event.ullParam2 != 0;
    // Taken only after the document has been fetched, so the interface thread never waits for the
    // controller's copy.
    QMutexLocker guard(&m_DocLock);
    if (task == (cruise ? m_dwCruiseTaskID : m_dwPresetTaskID)) {
        (cruise ? m_CruiseDoc : m_PresetDoc) = document;
        m_bUnreadable[cruise ? 1 : 0] = unreadable;
        emit sig_OPResultNotify(event.dwEvent);
    } else {
        // Possibly the answer to a request whose id the panel has not stored yet.
        m_Early[cruise ? 1 : 0].dwTaskID = task;
        m_Early[cruise ? 1 : 0].document = document;
        m_Early[cruise ? 1 : 0].unreadable = unreadable;
    }
}

void PTZCtrlDlg::ExpectList(bool cruise, unsigned int task)
{
    // Storing the id and looking for an early result happen under one lock, so the worker either
    // sees the new id or has already left its result in m_Early.
    QMutexLocker guard(&m_DocLock);
    (cruise ? m_dwCruiseTaskID : m_dwPresetTaskID) = task;
    EarlyResult& early = m_Early[cruise ? 1 : 0];
    if (task != 0 && early.dwTaskID == task) {
        (cruise ? m_CruiseDoc : m_PresetDoc) = early.document;
        m_bUnreadable[cruise ? 1 : 0] = early.unreadable;
        emit sig_OPResultNotify(cruise ? CAppPTZCtrl::EVENT_CRUISE_LIST
                                       : CAppPTZCtrl::EVENT_PRESET_LIST);
    }
    // Emptied even when the id did not match, so a leftover result cannot be taken by a later
    // request.
    early = EarlyResult();
}

void PTZCtrlDlg::ReadDocument(const CMarkupSTL& document,
                              std::map<unsigned int, _tagPTZInfoItem>& map)
{
    // The search moves a cursor inside the object, so a separate reader is used and the const
    // document stays untouched.
    CMarkupSTL reader;
    if (!reader.SetDoc(document.m_strDocText.c_str()))
        return;
    // The ELEMENT_INFO records are siblings that follow INFO_TYPE, so the cursor has to stand
    // there before the loop. A document without this frame adds nothing to the map.
    if (!reader.FindElem("ITEM_INFO") || !reader.IntoElem() || !reader.FindElem("INFO_TYPE"))
        return;
    while (reader.FindElem("ELEMENT_INFO")) {
        reader.IntoElem();
        _tagPTZInfoItem item;
        // The search only goes forward, so the fields are read in the order INDEX, NAME, NODE_ID.
        // A missing field keeps its default of 0 or an empty name.
        if (reader.FindElem("INDEX"))
            item.dwIndex = ToUInt(reader.x_GetData(reader.m_iMainElem));
        if (reader.FindElem("NAME"))
            item.strName = QString::fromStdString(reader.x_GetData(reader.m_iMainElem));
        if (reader.FindElem("NODE_ID"))
            item.dwNodeID = ToUInt(reader.x_GetData(reader.m_iMainElem));
        reader.OutOfElem();
        // The index is the key: of two records with the same index the later one wins, and records
        // without an index share key 0.
        map[item.dwIndex] = item;
    }
}

void PTZCtrlDlg::FillList(PTZPresetList* list, const std::map<unsigned int, _tagPTZInfoItem>& map)
{
    list->clear();
    list->setMessage(QString());
    // The map is sorted, so rows appear by rising index whatever order the device sent: 5, 1, 3 is
    // listed as 1, 3, 5.
    for (const auto& entry : map)
        list->appendEntry(entry.first, entry.second.strName);
}

void PTZCtrlDlg::slot_OPResultNotify(tuint32 code)
{
    const bool cruise = code == CAppPTZCtrl::EVENT_CRUISE_LIST;
    if (!cruise && code != CAppPTZCtrl::EVENT_PRESET_LIST)
        return;
    CMarkupSTL document;
    bool unreadable;
    {
        // Copies under the lock and parses outside it, so the worker waits only for the copy. The
        // signal carries just the kind, so two queued signals may both show the newest document.
        QMutexLocker guard(&m_DocLock);
        document = cruise ? m_CruiseDoc : m_PresetDoc;
        unreadable = m_bUnreadable[cruise ? 1 : 0];
    }
    std::map<unsigned int, _tagPTZInfoItem>& map = cruise ? m_CruiseMap : m_PresetMap;
    PTZPresetList* list = cruise ? m_pCruiseList : m_pPresetList;
    // Cleared before the unreadable check, so that after a bad reply the go and stop buttons find
    // no entry and send nothing.
    map.clear();
    if (unreadable) {
        // Names cut out of something else would be garbage, and going to them would steer
        // the camera to numbers the device never listed.
        list->clear();
        list->setMessage(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_LIST_UNREADABLE"));
        return;
    }
    ReadDocument(document, map);
    FillList(list, map);
}

void PTZCtrlDlg::slot_CommandFailed(tuint32 node, tuint32 error)
{
    // Failures arrive queued, so the panel may have changed channel or been hidden meanwhile; a
    // text about another channel would mislead.
    if (node == 0 || node != m_pPad->channel() || !isVisible())
        return;
    const QString text = LANGUAGE_SRC_GetResourceString("IDCS_PTZ_COMMAND_FAIL_S")
                             .replace(QLatin1String("%1"), Services()->GetErrorCodeString(error));
    m_pFailure->setToolTip(text);
    m_pFailure->setText(
        m_pFailure->fontMetrics().elidedText(text, Qt::ElideRight, m_pFailure->width()));
    m_pTitle->hide();
    m_pFailure->show();
    // Starting a running timer restarts it: a second failure after 3 seconds stays its own full 5
    // seconds.
    m_pFailureTimer->start();
}

// Also called on hide and on a channel change, so the timer is stopped here as well. The tool tip
// must be emptied because failureText reads the message from it.
void PTZCtrlDlg::ClearFailure()
{
    m_pFailureTimer->stop();
    m_pFailure->hide();
    m_pFailure->clear();
    m_pFailure->setToolTip(QString());
    m_pTitle->show();
}

QString PTZCtrlDlg::failureText() const
{
    return m_pFailure->toolTip();
}

void PTZCtrlDlg::slot_PTZBtnPressed(QAbstractButton* button)
{
    m_pPad->press(button);
}

void PTZCtrlDlg::slot_PTZBtnReleased(QAbstractButton* button)
{
    m_pPad->release(button);
}

void PTZCtrlDlg::slot_checkTrajectory()
{
    m_pPad->flip(PTZPadControls::TOGGLE_TRAJECTORY);
}

void PTZCtrlDlg::slot_checkAutoScan()
{
    m_pPad->flip(PTZPadControls::TOGGLE_AUTO_SCAN);
}

void PTZCtrlDlg::slot_checkWindshieldWiper()
{
    m_pPad->flip(PTZPadControls::TOGGLE_WIPER);
}

void PTZCtrlDlg::slot_checkLight()
{
    m_pPad->flip(PTZPadControls::TOGGLE_LIGHT);
}

// Switches visibility only; the rows, the selection and the maps of the hidden tab are kept.
void PTZCtrlDlg::ShowTab(bool presets)
{
    m_pPresetList->setVisible(presets);
    m_pPresetGo->setVisible(presets);
    m_pCruiseList->setVisible(!presets);
    m_pCruiseGo->setVisible(!presets);
    m_pCruiseStop->setVisible(!presets);
    SkinStyleSheet::setLook(m_pPresetTab, "active", presets);
    SkinStyleSheet::setLook(m_pCruiseTab, "active", !presets);
}

void PTZCtrlDlg::slot_presetClicked()
{
    ShowTab(true);
}

void PTZCtrlDlg::slot_cruiseClicked()
{
    ShowTab(false);
}

void PTZCtrlDlg::SendPresetGo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The row's index has to be in the current map, so a row without a listed entry sends nothing.
    // The index is what goes out, with the speed the slider shows now.
    const unsigned int index = PTZPresetList::entryIndex(item);
    if (m_PresetMap.count(index))
        m_pCtrl->PTZControlPresetGo(m_pPad->channel(), m_pPad->speed(), index);
}

void PTZCtrlDlg::SendCruiseGo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const unsigned int index = PTZPresetList::entryIndex(item);
    if (m_CruiseMap.count(index))
        m_pCtrl->PTZControlCruiseGo(m_pPad->channel(), m_pPad->speed(), index);
}

void PTZCtrlDlg::slot_presetItemDoubleClicked(QTreeWidgetItem* item, int)
{
    SendPresetGo(item);
}

void PTZCtrlDlg::slot_cruiseItemDoubleClicked(QTreeWidgetItem* item, int)
{
    SendCruiseGo(item);
}

void PTZCtrlDlg::slot_presetGoClicked()
{
    SendPresetGo(m_pPresetList->currentItem());
}

void PTZCtrlDlg::slot_cruiseGoClicked()
{
    SendCruiseGo(m_pCruiseList->currentItem());
}

void PTZCtrlDlg::slot_cruiseStopClicked()
{
    // Needs no selected row, only a cruise list with at least one entry.
    if (!m_CruiseMap.empty())
        m_pCtrl->PTZControlCruiseStop(m_pPad->channel());
}

void PTZCtrlDlg::mousePressEvent(QMouseEvent* event)
{
    // Only the title strip, y 0 to 34, starts a drag.
    if (event->button() == Qt::LeftButton && event->pos().y() <= TITLE_HEIGHT - 1) {
        m_bDragging = true;
        // The offset is kept in screen coordinates: with the window at 100,50 and a press at
        // 120,60 it is 20,10, so a move to 150,90 puts the window at 130,80.
        m_GrabOffset = event->globalPos() - frameGeometry().topLeft();
    }
    event->accept();
}

void PTZCtrlDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Move events name no single button, so the held buttons are checked; a drag whose release was
    // lost stops moving the window here.
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_GrabOffset);
    event->accept();
}

void PTZCtrlDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    event->accept();
}
