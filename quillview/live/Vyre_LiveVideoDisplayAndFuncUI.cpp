#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include "config/CAppHelper.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CNodeStreamHelper.h"
#include "CPictureDisplayStatic.h"
#include "CPlayerManager.h"
#include "CSinglePlay.h"
#include "CTXBar.h"
#include "CVideoDisplayWndManager.h"
#include "PTZCtrlDlg.h"
#include "TalkbackDlg.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CWorkerCall.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/FuncPageJumpParam.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluMenu.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoGridSelectBox.h"
#include "widgets/VideoGridSelectButton.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"
#include "CCfgItemIterator.h"
#include "CCfgItem_PathSet.h"
#include "CCfgItem_SnapFrameCount.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Lexa.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

#include <cstring>

const char* const Vyre_LiveVideoDisplayAndFuncUI::MIME_LIVE_DATA = "Quillon/LiveData";

namespace {

const unsigned int kSnapCountItem = 264;
const unsigned int kPathItem = 266;
const unsigned int kErrorStreamRefused = 0x20000021;

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

QString NodeFullName(unsigned int nodeId, int bytes)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    if (!node)
        return QString();
    std::vector<char> name(static_cast<size_t>(bytes) + 1, 0);
    node->GetNodeFullName(name.data(), bytes);
    return QString::fromUtf8(name.data());
}

// The configuration item's document; false when the item is not there.
bool ItemDocument(unsigned int itemId, QDomDocument& doc)
{
    CCfgItemIterator items(itemId);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    return item && item->GetItemInfo(doc);
}

} // namespace

Vyre_LiveVideoDisplayAndFuncUI::Vyre_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewId)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pToolbar(new VideoToolbar(this)),
      m_pCloseAll(nullptr), m_pSplitBox(nullptr), m_pTXBar(nullptr), m_pPTZ(nullptr),
      m_pTalkback(nullptr), m_bDragging(false), m_bZooming(false)
{
    const struct {
        const char* icon;
        int id;
    } splits[] = {{":/skin/1-1.png", 0},   {":/skin/1-4.png", 1},   {":/skin/1-9.png", 2},
                  {":/skin/1-16.png", 3},  {":/skin/1-25.png", 4},  {":/skin/1-36.png", 5}};
    const int counts[] = {1, 4, 9, 16, 25, 36};
    for (const auto& split : splits) {
        m_Buttons[split.id] = m_pToolbar->addItem(QString::fromLatin1(split.icon), split.id, 1,
                                                  counts[split.id]);
        m_Buttons[split.id]->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(counts[split.id]));
    }
    m_Buttons[BUTTON_SPLIT_BOX] =
        m_pToolbar->addItem(QStringLiteral(":/skin/other-frame.png"), BUTTON_SPLIT_BOX, 0, 0);
    m_Buttons[BUTTON_SPLIT_BOX]->setToolTip(Text("IDCS_MORE_LAYOUTS"));
    m_pCloseAll = m_pToolbar->addItem(QStringLiteral(":/skin/closeAll.png"), BUTTON_CLOSE_ALL, 0, 0);
    m_pCloseAll->setToolTip(Text("IDCS_CLOSE_ALL_PREVIEW"));
    connect(m_pToolbar, &VideoToolbar::sig_clicked, this, &Vyre_LiveVideoDisplayAndFuncUI::slot_clicked);

    m_pSplitBox = new VideoGridSelectBox(4, this);
    const struct {
        const char* icon;
        int count;
    } more[] = {{":/skin/1-8.png", 8},   {":/skin/1-10.png", 10}, {":/skin/1-17.png", 17},
                {":/skin/1-21.png", 21}, {":/skin/1-33.png", 33}, {":/skin/1-49.png", 49},
                {":/skin/1-64.png", 64}, {":/skin/1-100.png", 100}};
    for (const auto& m : more)
        m_pSplitBox->addItem(QString::fromLatin1(m.icon), m.count);
    for (VideoGridSelectButton* button : m_pSplitBox->findChildren<VideoGridSelectButton*>())
        button->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(button->splitCount()));
    m_pSplitBox->hide();
    connect(m_pSplitBox, &VideoGridSelectBox::sig_select, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_selectedGrid);

    auto action = [this](const char* id, void (Vyre_LiveVideoDisplayAndFuncUI::*slot)()) {
        QAction* a = new QAction(Text(id), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_pSnapAction = action("IDCS_SNAP", &Vyre_LiveVideoDisplayAndFuncUI::slot_Snap);
    m_pClosePreviewAction = action("IDCS_CLOSE_PREVIEW", &Vyre_LiveVideoDisplayAndFuncUI::slot_ClosePreview);
    m_pCameraConfigAction = action("IDCS_CAMERA_CONFIG", &Vyre_LiveVideoDisplayAndFuncUI::slot_CarmeraConfig);
    m_pTalkbackAction = action("IDCS_PTZ_TALKBACK",
                               static_cast<void (Vyre_LiveVideoDisplayAndFuncUI::*)()>(
                                   &Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack));
    m_pPTZAction = action("IDCS_PTZ_CTRL", &Vyre_LiveVideoDisplayAndFuncUI::slot_PTZCtrl);
    m_pCloseAudioAction = action("IDCS_CLOSE_AUDIO", &Vyre_LiveVideoDisplayAndFuncUI::slot_CloseAudio);
    m_pOpenAudioAction = action("IDCS_OPEN_AUDIO", &Vyre_LiveVideoDisplayAndFuncUI::slot_OpenAudio);

    m_pTXBar = new CTXBar(this);
    m_pTXBar->connectTo(this);
    connect(m_pTXBar, &CTXBar::sig_AudioStatuChange, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange);
    m_pTalkback = new TalkbackDlg(this);
    m_pTalkback->SetServices(CLiveProgramServices::Instance());
    m_pTalkback->hide();
    m_pPTZ = new PTZCtrlDlg(false, this);
    m_pPTZ->SetServices(CLiveProgramServices::Instance());
    m_pPTZ->SetCellSource(CLiveProgramServices::Instance());
    m_pPTZ->SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
    m_pPTZ->SetViewID(m_dwViewID);
    m_pPTZ->hide();

    connect(&m_Timer, &QTimer::timeout, this, &Vyre_LiveVideoDisplayAndFuncUI::slot_OnTimer);
    m_Timer.start(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    m_pCloseAll->setEnabled(false);
    setMouseTracking(true);
    RegisterLiveEventMetaType();
    connect(this, &Vyre_LiveVideoDisplayAndFuncUI::sig_SnapPic, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_SnapPicture, Qt::QueuedConnection);
    connect(this, &Vyre_LiveVideoDisplayAndFuncUI::sig_OPResultNotify, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_OPResultNotify, Qt::QueuedConnection);
    m_pTXBar->installEventFilter(this);
    for (QWidget* button : m_pTXBar->findChildren<QWidget*>())
        button->installEventFilter(this);
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    audio->CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(
        static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
}

Vyre_LiveVideoDisplayAndFuncUI::~Vyre_LiveVideoDisplayAndFuncUI()
{
    m_Timer.stop();
    // Before any member goes, and with no lock of the pane held: a player or stream task owner
    // calling Update now is waited for (the frame may still take the snapshot lock), and none
    // calls afterwards.
    CSyncObserver<CDecodeFrameData*>::DetachFromAll();
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::DetachFromAll();
    CAudioDeviceManager::GetInstance()
        ->CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
}

QWidget* Vyre_LiveVideoDisplayAndFuncUI::VideoArea() const { return m_pDisplayFrame; }

ToolbarButton* Vyre_LiveVideoDisplayAndFuncUI::SplitButton(int id) const
{
    auto it = m_Buttons.find(id);
    return it != m_Buttons.end() ? it->second : nullptr;
}

CLivePreviewOPCtrl* Vyre_LiveVideoDisplayAndFuncUI::Controller() const
{
    return CLiveProgramServices::LiveController(m_dwViewID);
}

bool Vyre_LiveVideoDisplayAndFuncUI::IsFullScreen() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsFullScreen();
}

bool Vyre_LiveVideoDisplayAndFuncUI::IsViewShown() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsShowView();
}

int Vyre_LiveVideoDisplayAndFuncUI::CellAt(const QPoint& panePoint) const
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return -1;
    return ctrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

QString Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(const QString& folder,
                                                         const QString& channelName,
                                                         unsigned long long time)
{
    // A device names its channels: no folder step, control character or hidden name from it.
    QString name = channelName;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    const qint64 ms = static_cast<qint64>(time / 10000ULL) - 11644473600000LL;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString suffix = when.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_")) +
                           QString::asprintf("%.3d", static_cast<int>(((ms % 1000) + 1000) % 1000)) +
                           QStringLiteral(".bmp");
    // A long name (or one of invalid UTF-8, each byte of which takes three) is cut, not refused.
    return dir + CAppHelper::FitFileName(dir, name, suffix);
}

QByteArray Vyre_LiveVideoDisplayAndFuncUI::EncodeDragValue(int value)
{
    QByteArray bytes(MIME_PAYLOAD_BYTES, '\0');
    const quint32 v = static_cast<quint32>(value);
    bytes[0] = static_cast<char>((v >> 24) & 0xFF);
    bytes[1] = static_cast<char>((v >> 16) & 0xFF);
    bytes[2] = static_cast<char>((v >> 8) & 0xFF);
    bytes[3] = static_cast<char>(v & 0xFF);
    return bytes;
}

bool Vyre_LiveVideoDisplayAndFuncUI::DecodeDragValue(const QByteArray& bytes, int& value)
{
    if (bytes.size() != MIME_PAYLOAD_BYTES)
        return false;
    const quint32 v = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
                      (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    value = static_cast<int>(v);
    return true;
}

bool Vyre_LiveVideoDisplayAndFuncUI::GetSnapInfo(int cell, SnapInfo& info)
{
    std::lock_guard<std::mutex> lock(m_SnapLock);
    auto it = m_SnapTable.find(cell);
    if (it == m_SnapTable.end())
        return false;
    info = it->second;
    return true;
}

// ---- tool bar ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_clicked(ToolbarButton* button)
{
    if (!button)
        return;
    CLivePreviewOPCtrl* ctrl = Controller();
    const int counts[] = {1, 4, 9, 16, 25, 36};
    const int id = button->id();
    if (id >= 0 && id <= 5) {
        if (ctrl)
            ctrl->SetDivideMode(counts[id]);
    } else if (id == BUTTON_SPLIT_BOX) {
        const QPoint global = button->mapToGlobal(QPoint(0, 0));
        const QPoint bottom = button->mapToGlobal(button->pos());
        m_pSplitBox->adjustSize();
        m_pSplitBox->move(global.x(), bottom.y() - m_pSplitBox->height());
        m_pSplitBox->show();
    } else if (id == BUTTON_CLOSE_ALL) {
        m_pPTZ->hide();
        if (ctrl)
            ctrl->CloseAllStream();
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_selectedGrid(int count)
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->SetDivideMode(count);
    m_pToolbar->slot_SelectChanged(nullptr);
}

// ---- layout and painting ----

void Vyre_LiveVideoDisplayAndFuncUI::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    if (IsFullScreen()) {
        m_pDisplayFrame->setGeometry(0, 0, width(), height());
    } else {
        m_pDisplayFrame->setGeometry(0, 0, width(), height() - TOOLBAR_HEIGHT);
        m_pToolbar->setGeometry(0, height() - TOOLBAR_HEIGHT, width(), TOOLBAR_HEIGHT);
    }
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    grid->OnSize();
    if (grid->GetRegionCellCount() < 10 || grid->IsRegionCellMaxMode())
        ctrl->ResetAllStream();
    if (m_pTXBar->isVisible() && grid->GetCurSel() >= 0)
        ShowTXBar(grid->GetCurSel());
}

void Vyre_LiveVideoDisplayAndFuncUI::paintEvent(QPaintEvent* event)
{
    Vyre_VideoBaseUI::paintEvent(event);
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    const int cell = grid->GetCurSel();
    if (cell < 0)
        return;
    QRect rect;
    grid->GetRegionCellRect(cell, rect);
    if (rect.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(rect.translated(m_pDisplayFrame->pos()).adjusted(-2, -2, 2, 2), Qt::green);
}

void Vyre_LiveVideoDisplayAndFuncUI::ShowTXBar(int cell)
{
    if (cell == -1)
        return;
    if (!window()->isActiveWindow() && !m_pTXBar->isActiveWindow())
        return;
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    QRect rect;
    ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(cell, rect);
    const QPoint topLeft = m_pDisplayFrame->mapToGlobal(rect.topLeft());
    const QRect global(topLeft, rect.size());
    m_pTXBar->setGeometry(global.left(), global.bottom() - 29, global.width(), 30);
    m_pTXBar->show();
    m_pTXBar->lower();
    m_pTXBar->setBoundingRect(global);
}

void Vyre_LiveVideoDisplayAndFuncUI::UpdateTXBarAudioUnderCursor()
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = CellAt(mapFromGlobal(QCursor::pos()));
    if (cell < 0)
        return;
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    if (!it.HasNext())
        return;
    const unsigned int pos = it.GetNext();
    m_pTXBar->SetAudioBtnState(it.IsAudioOpened(pos));
}

// ---- mouse ----

void Vyre_LiveVideoDisplayAndFuncUI::mousePressEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
    update();
    m_PressPos = event->pos();
    m_bDragging = false;
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    if (it.HasNext() && (it.GetNext(), it.IsZoomIn())) {
        m_LastZoomPos = event->pos();
        m_bZooming = true;
        if (QWidget* wnd = ctrl->GetVideoDisplayWndManager()->GetCellWidget(cell))
            wnd->setCursor(Qt::ClosedHandCursor);
        setCursor(Qt::ClosedHandCursor);
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseMoveEvent(event);
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    const int cell = CellAt(event->pos());
    const unsigned int port = cell >= 0 ? grid->GetItemData(cell) : 0;
    if (ctrl->IsCHGroupSchemeDwell()) {
        m_pTXBar->hide();
    } else {
        if (cell < 0)
            return;
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
        if (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            if (!it.IsHasImage(pos) || it.IsCHGroupDwell(pos)) {
                m_pTXBar->hide();
            } else {
                unsigned int channel = 0;
                it.GetChannelID(pos, channel);
                m_pTXBar->UpdateButtonState(static_cast<int>(channel));
                m_pTXBar->SetAudioBtnState(it.IsAudioOpened(pos));
                m_pTXBar->SetRecBtnState(it.IsStartManualRec(pos));
                ShowTXBar(cell);
            }
        }
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_bZooming) {
        const int selected = grid->GetCurSel();
        if (selected >= 0)
            ctrl->ZoomMove(selected, m_LastZoomPos.x() - event->pos().x(),
                           event->pos().y() - m_LastZoomPos.y());
        m_LastZoomPos = event->pos();
        return;
    }
    if (cell < 0 || m_bDragging || m_PressPos.isNull() ||
        (event->pos() - m_PressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bDragging = true;
    QMimeData* data = new QMimeData;
    data->setData(QString::fromLatin1(MIME_LIVE_DATA), EncodeDragValue(static_cast<int>(port)));
    QDrag* drag = new QDrag(m_pDisplayFrame);
    drag->setMimeData(data);
    if (QWidget* wnd = grid->GetCellWidget(cell)) {
        const QPixmap image =
            wnd->grab().scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    drag->exec(Qt::MoveAction);
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    m_PressPos = QPoint();
    if (m_bZooming) {
        m_bZooming = false;
        setCursor(Qt::ArrowCursor);
        if (CLivePreviewOPCtrl* ctrl = Controller()) {
            CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
            if (QWidget* wnd = grid->GetCellWidget(grid->GetCurSel()))
                wnd->setCursor(Qt::OpenHandCursor);
        }
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseDoubleClickEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    const bool barShown = m_pTXBar->isVisible();
    if (barShown)
        m_pTXBar->hide();
    ctrl->GetVideoDisplayWndManager()->SetRegionCellMax(cell);
    ctrl->ResetStream(cell);
    if (barShown)
        ShowTXBar(cell);
    update();
}

bool Vyre_LiveVideoDisplayAndFuncUI::eventFilter(QObject* watched, QEvent* event)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    const QString mime = QString::fromLatin1(MIME_LIVE_DATA);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!ctrl)
            break;
        const int cell = CellAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (cell >= 0) {
            ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
            update();
        }
        break;
    }
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        if (e->mimeData()->hasFormat(mime)) {
            e->accept();
            return true;
        }
        e->ignore();
        break;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData()->hasFormat(mime)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            return true;
        }
        e->ignore();
        break;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(mime))
            break;
        m_bDragging = false;
        m_PressPos = QPoint();
        e->setDropAction(Qt::MoveAction);
        e->accept();
        if (!ctrl)
            return true;
        CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
        const int source = grid->GetCurSel();
        const int target = grid->GetIndexByPoint(e->pos());
        if (target >= 0 && target != source) {
            ctrl->SwapFrame(source, target);
            grid->SetCurSel(target);
            ctrl->ResetStream(source);
            ctrl->ResetStream(target);
            update();
        }
        return true;
    }
    default:
        break;
    }
    return Vyre_VideoBaseUI::eventFilter(watched, event);
}

// ---- menus and actions ----

void Vyre_LiveVideoDisplayAndFuncUI::AddStreamEntries(QMenu* menu, unsigned int channel,
                                                      int currentType)
{
    if (channel == 0)
        return;
    std::list<std::pair<int, QString>> streams;
    CNodeStreamHelper(channel).GetStreamStr(streams);
    for (const auto& stream : streams) {
        QAction* entry = menu->addAction(stream.second);
        entry->setCheckable(true);
        entry->setData(stream.first);
        entry->setChecked(stream.first == currentType);
        connect(entry, &QAction::triggered, this, &Vyre_LiveVideoDisplayAndFuncUI::slot_changeCHStream);
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
    update();
    QluMenu menu(this);
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    const unsigned int pos = it.HasNext() ? it.GetNext() : 0;
    if (!ctrl->IsCHGroupSchemeDwell() && it.IsAttached(pos)) {
        unsigned int channel = 0;
        it.GetChannelID(pos, channel);
        const bool group = it.IsCHGroupDwell(pos);
        if (it.IsHasImage(pos)) {
            if (group) {
                menu.addAction(m_pSnapAction);
            } else {
                menu.addAction(m_pSnapAction);
                unsigned int device = 0;
                {
                    COneNodeIterator nodes(channel);
                    if (CLocalNode* node = nodes.GetNode())
                        device = node->GetDevID();
                }
                if (device && CNodeInfoHelper(device).SupportFunTalkback())
                    menu.addAction(m_pTalkbackAction);
                if (channel && CNodeInfoHelper(channel).SupportPTZCtrl())
                    menu.addAction(m_pPTZAction);
                AddStreamEntries(&menu, channel, it.GetStreamType(pos));
                menu.addAction(m_pCameraConfigAction);
                if (channel && CNodeInfoHelper(channel).SupportAudioCtrl())
                    menu.addAction(it.IsAudioOpened(pos) ? m_pCloseAudioAction : m_pOpenAudioAction);
            }
        } else if (!group && channel && COURIER_GetConnectState(channel) != 0) {
            AddStreamEntries(&menu, channel, it.GetStreamType(pos));
            menu.addAction(m_pCameraConfigAction);
        }
        menu.addAction(m_pClosePreviewAction);
    }
    menu.exec(event->globalPos());
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_ClosePreview()
{
    m_pPTZ->hide();
    m_pTXBar->hide();
    if (CLivePreviewOPCtrl* ctrl = Controller()) {
        const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
        if (cell >= 0)
            ctrl->CloseStream(cell);
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_CarmeraConfig()
{
    if (IsFullScreen())
        slot_ExitFullScreen();
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (!ctrl->GetImageInfo(cell, info) || info.dwNodeID == 0)
        return;
    m_pTXBar->hide();
    _tagFunc_Page_Jump_Param param;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_AREA, info.dwNodeID, param);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_ExitFullScreen()
{
    emit hideGatherCtrl(false);
    m_pToolbar->show();
    CMonitorViewManager::GetInstance()->ShowView(m_dwViewID);
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->ResetAllStream();
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_OpenAudio()
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->OpenAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_CloseAudio()
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->CloseAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange(bool on)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell < 0)
        return;
    if (on)
        ctrl->OpenAudio(cell);
    else
        ctrl->CloseAudio(cell);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_zoomOut()
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->ZoomIn(ctrl->GetVideoDisplayWndManager()->GetCurSel(), 2);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_DispalyWithWindowSize()
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->ZoomReset(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_changeCHStream()
{
    QAction* entry = qobject_cast<QAction*>(sender());
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!entry || !ctrl)
        return;
    const int type = entry->data().toInt();
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (type >= 1 && type <= 5 && cell >= 0)
        ctrl->ChangeCHStream(cell, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(type));
}

bool Vyre_LiveVideoDisplayAndFuncUI::CheckCurSelChannelRight(unsigned long long mask,
                                                             unsigned int& channel)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return false;
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    if (!ctrl->GetImageInfo(ctrl->GetVideoDisplayWndManager()->GetCurSel(), info) || info.dwNodeID == 0)
        return false;
    channel = info.dwNodeID;
    return CLiveProgramServices::Instance()->CheckLoginUserRight(channel, mask);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZCtrl()
{
    if (m_pPTZ->isVisible())
        return;
    unsigned int channel = 0;
    if (CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, channel)) {
        if (CNodeInfoHelper(channel).SupportPTZCtrl()) {
            m_pPTZ->move(QCursor::pos());
            m_pPTZ->show();
        } else {
            Vyre_MessageBox::Error(Text("IDCS_NOT_SUPPORTFUNC"), nullptr);
        }
        return;
    }
    if (channel != 0) {
        const QString name = NodeFullName(channel, 128);
        if (!name.isNull())
            Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_MP_PTZ_CTRL").arg(name), nullptr);
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack()
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    if (cell < 0 || !it.HasNext())
        return;
    const unsigned int pos = it.GetNext();
    unsigned int channel = 0;
    it.GetChannelID(pos, channel);
    if (it.IsHasImage(pos) && !it.IsCHGroupDwell(pos))
        slot_PTZTalkBack(static_cast<quint32>(channel));
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack(quint32 nodeId)
{
    unsigned int device = 0;
    {
        COneNodeIterator nodes(nodeId);
        CLocalNode* node = nodes.GetNode();
        if (!node)
            return;
        device = node->GetDevID();
    }
    if (CLiveProgramServices::Instance()->CheckLoginUserRight(device,
                                                             RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        if (m_pTalkback->AttachNode(device) && m_pTalkback->isHidden())
            m_pTalkback->show();
        return;
    }
    Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_DEVICE_TALKBACK").arg(NodeFullName(device, 64)),
                           nullptr);
}

// ---- snapshots ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_Snap()
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell < 0)
        return;
    int count = 0;
    QDomDocument doc;
    if (ItemDocument(kSnapCountItem, doc)) {
        _tagSnap_Frame_Num record = {0};
        if (CCfgItem_SnapFrameCount::xmlExplain(record, doc))
            count = static_cast<int>(record.dwSnapNum);
    }
    QDomDocument paths;
    if (ItemDocument(kPathItem, paths)) {
        _tagPath_Info record;
        std::memset(&record, 0, sizeof(record));
        CCfgItem_PathSet::xmlExplain(record, paths);
        m_strSnapFolder = QString::fromUtf8(record.szCapturePath);
    }
    // A fresh account may have no picture folder yet: the default one is made, a folder the
    // user chose is not (it may be a drive that is not there).
    if (!m_strSnapFolder.isEmpty() && !QFileInfo(m_strSnapFolder).exists()
        && QDir::cleanPath(m_strSnapFolder) == QDir::cleanPath(CCfgItem_PathSet::DefaultCaptureFolder()))
        QDir().mkpath(m_strSnapFolder);
    if (m_strSnapFolder.isEmpty() || !QFileInfo(m_strSnapFolder).isDir()) {
        Vyre_MessageBox::Error(Text("IDCS_SNAP_PATH_ERROR"), nullptr);
        return;
    }
    if (!m_strSnapFolder.endsWith(QLatin1Char('/')))
        m_strSnapFolder += QLatin1Char('/');
    auto* self = static_cast<CSyncObserver<CDecodeFrameData*>*>(this);
    ctrl->DeleteObserver(cell, self);
    const unsigned int stream = ctrl->AddObserver(cell, self);
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    const unsigned int channel = ctrl->GetImageInfo(cell, info) ? info.dwNodeID : 0;
    std::lock_guard<std::mutex> lock(m_SnapLock);
    SnapInfo& entry = m_SnapTable[cell];
    entry.dwStreamID = stream;
    entry.nLeft = count;
    entry.dwChannelID = channel;
    entry.bDone = false;
}

void Vyre_LiveVideoDisplayAndFuncUI::Update(CDecodeFrameData* frame,
                                            CSyncObservable<CDecodeFrameData*>*)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    int cell = -1;
    bool last = false;
    unsigned int channel = 0;
    {
        std::lock_guard<std::mutex> lock(m_SnapLock);
        for (auto& entry : m_SnapTable) {
            if (entry.second.bDone || entry.second.dwStreamID != frame->m_dwStreamID)
                continue;
            cell = entry.first;
            last = entry.second.nLeft <= 1;
            --entry.second.nLeft;
            // Frames that come before the registration ends on the GUI thread are not taken.
            entry.second.bDone = last;
            channel = entry.second.dwChannelID;
            break;
        }
    }
    if (cell < 0)
        return;
    // Copied outside the lock: a picture of 1080p is some megabytes.
    emit sig_SnapPic(CopyDecodedPicture(*frame), channel, cell);
    if (last)
        QMetaObject::invokeMethod(this, [this, cell] { FinishSnapshot(cell); }, Qt::QueuedConnection);
}

void Vyre_LiveVideoDisplayAndFuncUI::FinishSnapshot(int cell)
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->DeleteObserver(cell, static_cast<CSyncObserver<CDecodeFrameData*>*>(this));
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_SnapPicture(QSharedPointer<CDecodeFrameData> frame,
                                                      tuint32 channel, int cell)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!frame || !ctrl)
        return;
    QString name;
    {
        COneNodeIterator nodes(channel);
        CLocalNode* node = nodes.GetNode();
        if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
            return;
        char buffer[129] = {0};
        node->GetNodeFullName(buffer, 128);
        name = QString::fromUtf8(buffer);
    }
    const QString file = MakeSnapFileName(m_strSnapFolder, name, frame->m_ullTime);
    // The picture belongs to the cell's player: a cell closed meanwhile writes nothing.
    if (static_cast<int>(ctrl->GetVideoDisplayWndManager()->GetItemData(cell)) <= 0) {
        SnapshotWritten(false, file);
        return;
    }
    // Converting and writing (about 6 MB at 1080p) happen on a worker, under no lock.
    CWorkerCall::Run(
        this,
        [frame, file] {
            return CSinglePlay::WriteBMPFile(frame->GetFrameData(), frame->GetFrameDataLen(),
                                             frame->m_BitmapHeader, file);
        },
        [this, file](bool ok) { SnapshotWritten(ok, file); });
}

void Vyre_LiveVideoDisplayAndFuncUI::SnapshotWritten(bool ok, const QString& file)
{
    AlertMessageBox::message(ok ? Text("IDCS_SNAP_SUCCESS_AND_PATH") + file
                                : Text("IDCS_SNAP_FAILURE"));
}

// ---- events ----

void Vyre_LiveVideoDisplayAndFuncUI::Update(
    MV_INTERACTION_DEF::event_notify_param event,
    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The view manager belongs to the user-interface thread: the controller is looked up there.
    emit sig_OPResultNotify(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event)
{
    HandleStreamEvent(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::HandleStreamEvent(const MV_INTERACTION_DEF::event_notify_param& event)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    const unsigned int node = static_cast<unsigned int>(event.ullParam3);
    const int type = static_cast<int>(event.ullParam4);
    const bool audio = type == CLiveVideoOPCtrl::AUDIO_STREAM_TYPE;
    std::list<int> cells;
    {
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int id = 0;
            const bool found = audio ? it.GetTaskAudioStreamID(pos, id) : it.GetTaskStreamID(id);
            if (found && id == task)
                cells.push_back(it.GetIndex(pos));
        }
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    switch (event.dwEvent) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT:
        if (!audio)
            for (int cell : cells)
                ctrl->SetStateText(cell, Text("IDCS_REQUIRING_VIDEO"));
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED:
        if (audio) {
            for (int cell : cells)
                ctrl->SetStateImage(cell, 1, 1);
            UpdateTXBarAudioUnderCursor();
        } else {
            for (int cell : cells) {
                ctrl->SetStateText(cell, QString());
                ctrl->RestoreAudioByFlag();
            }
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        if (audio) {
            for (int cell : cells) {
                ctrl->CloseAudio(cell);
                AlertMessageBox::message(Text("IDCS_OPEN_AUDIO_FAIL") +
                                         CLiveProgramServices::Instance()->GetErrorCodeString(error));
            }
            UpdateTXBarAudioUnderCursor();
        } else {
            for (int cell : cells) {
                int next = type;
                if (error == kErrorStreamRefused && node != 0)
                    next = CNodeStreamHelper::GetNextStreamType(type);
                if (next != type) {
                    ctrl->ChangeCHStream(cell, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(next));
                } else {
                    const QString text = CLiveProgramServices::Instance()->GetErrorCodeString(error);
                    ctrl->SetStateText(cell, text);
                    AlertMessageBox::message(Text("IDCS_OPEN_VIDEO_FAIL") + text);
                }
            }
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED:
        if (audio) {
            UpdateTXBarAudioUnderCursor();
        } else {
            CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(grid->GetCurSel()));
            if (it.HasNext() && (it.GetNext(), !it.IsHasImage()) && m_pPTZ->isVisible())
                m_pPTZ->hide();
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_BROKEN:
        if (!audio) {
            for (int cell : cells) {
                if (cell == grid->GetCurSel() && m_pPTZ->isVisible())
                    m_pPTZ->hide();
                const QString text = CLiveProgramServices::Instance()->GetErrorCodeString(error);
                ctrl->SetStateText(cell, text);
                AlertMessageBox::message(Text("IDCS_VIDEO_ABNORMAL_TERMINATION") + text);
            }
        }
        break;
    default:
        break;
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::Update(MV_INTERACTION_DEF::event_notify_param event,
                                            CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    if (event.dwEvent == CVideoDisplayWndManager::EVENT_CELL_SIZE) {
        const int player = static_cast<int>(
            ctrl->GetVideoDisplayWndManager()->GetItemData(static_cast<int>(event.ullParam1)));
        if (player > 0)
            CPlayerManager::GetInstance()->ResizeDisplayWndArea(
                player, static_cast<int>(event.ullParam2), static_cast<int>(event.ullParam3));
    } else if (event.dwEvent == 4096) {
        const unsigned int stream = static_cast<unsigned int>(event.ullParam1);
        std::list<int> cells;
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int id = 0;
            if (it.GetTaskAudioStreamID(pos, id) && id == stream)
                cells.push_back(it.GetIndex(pos));
        }
        for (int cell : cells)
            ctrl->CloseAudio(cell);
    }
}

// ---- clock and the rest ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_OnTimer()
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ctrl->DWellProc(static_cast<unsigned int>(CLivePreviewOPCtrl::CLOCK_INTERVAL));
    if (IsFullScreen())
        return;
    if (IsViewShown()) {
        if (CellAt(mapFromGlobal(QCursor::pos())) < 0)
            m_pTXBar->hide();
    } else {
        m_pTXBar->hide();
        m_pPTZ->hide();
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_FrameRepaint(int cell)
{
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->RefreshPlay(cell);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_DeleteNode(tuint32 node)
{
    if (CLivePreviewOPCtrl* ctrl = Controller()) {
        std::list<int> cells;
        ctrl->CloseStream(static_cast<unsigned int>(node), cells);
    }
}

void Vyre_LiveVideoDisplayAndFuncUI::hideEvent(QHideEvent* event)
{
    Vyre_VideoBaseUI::hideEvent(event);
    m_pTXBar->hide();
}
