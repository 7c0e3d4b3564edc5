#include "MonitorSpotFuncItemWnd.h"

#include "skin/SkinPictures.h"
#include "funcpage/PageTitleStyle.h"

#include "MonitorSpotLinkBoard.h"
#include "NodeInfoHelper.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/QluLabel.h"
#include "widgets/UiText.h"

#include "Courier.h"
#include "Lexa.h"

#include <QDebug>
#include <QResizeEvent>

using UiText::Text;

namespace {

QWidget* Rule(QWidget* parent)
{
    return PageTitleStyle::SectionRule(new QWidget(parent));
}

} // namespace

MonitorSpotFuncItemWnd::CameraLabel::CameraLabel(MonitorSpotFuncItemWnd* pane, QWidget* parent)
    : QLabel(parent)
    , m_pPane(pane)
{
}

void MonitorSpotFuncItemWnd::CameraLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_pPane->m_pPreview)
        m_pPane->m_pPreview->Refresh();
}

MonitorSpotFuncItemWnd::MonitorSpotFuncItemWnd(QWidget* parent)
    : QWidget(parent)
    , m_dwNodeID(0)
    , m_pPreview(nullptr)
{
    m_pPreviewTitle = new QluLabel(Text("IDCS_IMAGE_PREVIEW"), this);
    m_pPreviewLine = Rule(this);
    m_pPreviewWnd = new CameraLabel(this, this);
    m_pPreviewWnd->setObjectName(QStringLiteral("previewSurface"));
    m_pSettingsTitle = new QluLabel(Text("IDCS_MP_SETTINGS"), this);
    m_pSettingsLine = Rule(this);

    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QColor(20, 25, 30));
    setPalette(palette);
    setAutoFillBackground(true);

    COURIER_AddConnectStateObserver(this);
}

MonitorSpotFuncItemWnd::~MonitorSpotFuncItemWnd()
{
    COURIER_DelConnectStateObserver(this);
    setPreview(nullptr);
    ClearBoards();
}

void MonitorSpotFuncItemWnd::setPreview(CPreview* preview)
{
    if (m_pPreview && m_pPreview->Events())
        m_pPreview->Events()->DeleteObserver(this);
    m_pPreview.reset(preview);
    if (m_pPreview && m_pPreview->Events())
        m_pPreview->Events()->AddObserver(this);
}

void MonitorSpotFuncItemWnd::setNodeID(unsigned int nodeId)
{
    m_dwNodeID = nodeId;
    if (m_pPreview)
        m_pPreview->Close();
    if (nodeId == 0) {
        ClearBoards();
        return;
    }
    if (m_pPreview)
        m_pPreview->Open(nodeId, m_pPreviewWnd);
    UpdatePaneItemList();
}

void MonitorSpotFuncItemWnd::ClearBoards()
{
    while (!m_Boards.isEmpty())
        delete m_Boards.takeFirst();
}

void MonitorSpotFuncItemWnd::UpdatePaneItemList()
{
    ClearBoards();
    CNodeInfoHelper helper(m_dwNodeID);
    struct Link
    {
        const char* cmdId;
        const char* caption;
        bool shown;
    };
    struct Group
    {
        bool shown;
        const char* icon;
        const char* cmdId;
        const char* caption;
        std::vector<Link> children;
    };
    const bool protocol = helper.SupportFunPTZProtocol() != 0;
    const Group groups[] = {
        {true, SkinPicture::pictureConfig, "CMDID_MONITOR_SPOT_IMG_DISPLAY", "IDCS_IMAGE_SET",
         {{"CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_IMAGE_VIDEO_PARAM", helper.SuppotrFunColorRegulate() != 0},
          {"CMDID_MONITOR_SPOT_IMG_QUALITY", "IDCS_IMAGE_QUALITY", helper.SupportFunEncodeInfoCfg() != 0},
          {"CMDID_MONITOR_SPOT_IMG_DISPLAY", "IDCS_IMAGE_DISPLAY", true}}},
        {helper.SupportFunRecord() != 0, SkinPicture::recordConfig, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         "IDCS_RECORD_SET",
         {{"CMDID_MONITOR_SPOT_RECORD_SETUP", "IDCS_MP_RECORD_SET_DEV", true}}},
        {true, SkinPicture::motionAlarm, "CMDID_MONITOR_SPOT_MOTION_DETECTION", "IDCS_MOTION_DETECT_ALARM_SET",
         {{"CMDID_MONITOR_SPOT_MOTION_DETECTION", "IDCS_AREA_SENSITIVITY", true},
          {"CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", "IDCS_MOTION_ALARM_SET", true},
          {"CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", "IDCS_MOTION_SYSTEM_TRIGGER", true}}},
        {helper.SupportFunVideoLoss() != 0, SkinPicture::videoLoss, "CMDID_MONITOR_SPOT_VIDEO_LOSS",
         "IDCS_VIDEO_LOSS_ALARM_SETTING",
         {{"CMDID_MONITOR_SPOT_VIDEO_LOSS", "IDCS_VIDEO_LOSS", true},
          {"CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", "IDCS_VIDEO_LOSS_SYS", true}}},
        {helper.SupportFunPTZ() != 0, SkinPicture::ptzConfig,
         protocol ? "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP" : "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "IDCS_PTZ_SET",
         {{"CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", "IDCS_PTZ_PROTOCOL_CONFIG", protocol},
          {"CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "IDCS_PRESET_POINT_CONFIG", helper.SupportFunPresetPoint() != 0},
          {"CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", "IDCS_CRUISE_LINE_CONFIG", helper.SupportFunCruiseLine() != 0},
          {"CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", "IDCS_PTZ_TRACK_SET", helper.SupportFunPTZTrajectory() != 0}}},
    };
    for (const Group& group : groups) {
        if (!group.shown)
            continue;
        auto* board = new MonitorSpotLinkBoard(this);
        board->setIconPath(QLatin1String(group.icon));
        board->setMainLink(QLatin1String(group.cmdId), Text(group.caption));
        for (const Link& link : group.children) {
            if (link.shown)
                board->addChildLink(QLatin1String(link.cmdId), Text(link.caption));
        }
        board->show();
        m_Boards.append(board);
    }
    for (MonitorSpotLinkBoard* board : m_Boards)
        connect(board, &MonitorSpotLinkBoard::sig_CMDIDSel, this, &MonitorSpotFuncItemWnd::slot_CMDIDSel);
    adjustPos();
}

void MonitorSpotFuncItemWnd::slot_CMDIDSel(const QString& cmdId)
{
    qDebug() << cmdId;
    CFunPageShortcutManager::CShortcutIterator shortcut(cmdId);
    if (shortcut.HasItem())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(shortcut.GetShortcutID(), m_dwNodeID.load(),
                                                                _tagFunc_Page_Jump_Param());
}

void MonitorSpotFuncItemWnd::slot_OpenChStreamFail()
{
    if (m_pPreview)
        m_pPreview->Close();
}

void MonitorSpotFuncItemWnd::Update(MV_INTERACTION_DEF::event_notify_param event,
                                    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    const unsigned int shown = m_dwNodeID.load();
    if (event.dwEvent == EVENT_OPEN_FAILED && shown != 0 && event.ullParam3 == shown)
        QMetaObject::invokeMethod(this, &MonitorSpotFuncItemWnd::slot_OpenChStreamFail,
                                  Qt::QueuedConnection);
}

void MonitorSpotFuncItemWnd::UpdateState(signed char, unsigned int, unsigned int nodeId, signed char state)
{
    const unsigned int shown = m_dwNodeID.load();
    if (state == 0 && shown != 0 && nodeId == shown)
        QMetaObject::invokeMethod(this, &MonitorSpotFuncItemWnd::slot_OpenChStreamFail,
                                  Qt::QueuedConnection);
}

void MonitorSpotFuncItemWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustPos();
}

void MonitorSpotFuncItemWnd::adjustPos()
{
    const int w1 = m_pPreviewTitle->fontMetrics().horizontalAdvance(m_pPreviewTitle->text());
    m_pPreviewTitle->setGeometry(25, 15, w1 + 10, 30);
    m_pPreviewLine->setGeometry(w1 + 35, 30, 500, 1);
    m_pPreviewWnd->setGeometry(35, 50, 345, 275);
    const int w2 = m_pSettingsTitle->fontMetrics().horizontalAdvance(m_pSettingsTitle->text());
    m_pSettingsTitle->setGeometry(25, 330, w2 + 10, 30);
    m_pSettingsLine->setGeometry(w2 + 35, 345, 500, 1);

    const int column = (width() - 10) / 2;
    int y = 360;
    for (int i = 0; i < m_Boards.size(); i += 2) {
        int rowHeight = 0;
        for (int k = i; k < qMin(i + 2, m_Boards.size()); ++k) {
            MonitorSpotLinkBoard* board = m_Boards[k];
            board->resizeItem(0, 0, column, 0);
            board->setGeometry(k % 2 == 0 ? 15 : 25 + column, y, column, board->boardHeight());
            rowHeight = qMax(rowHeight, board->boardHeight());
        }
        y += rowHeight + 10;
    }
}
