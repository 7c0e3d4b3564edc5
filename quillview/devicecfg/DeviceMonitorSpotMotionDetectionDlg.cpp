/*
 * Lets the user paint a channel's motion area as a grid over its live picture, choose a
 * sensitivity and save both to the device. SetExeParam clears the page and requests the settings
 * in a form that depends on the device type; InitialParamer fills m_Grid and the slider from the
 * reply. Mouse events go through PressAt and MoveTo into m_Grid, the area buttons change it
 * directly, and ShowArea then hands the grid to the preview's player. WriteArea carries grid and
 * slider back into m_XmlParse, and slot_Enter calls it before saving.
 */
#include "DeviceMonitorSpotMotionDetectionDlg.h"

#include "CAppConfigCtrl.h"
#include "CChannelRequest.h"
#include "CDeviceRequest.h"
#include "funcpage/LinkButton.h"
#include "live/CLiveVideoOPCtrl.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/QluSlider.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"


#include <QFontMetrics>

#include <algorithm>
#include <QMouseEvent>
#include <QResizeEvent>

using UiText::Text;

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// adjustPosition takes a null m_pHint to mean that the controls do not exist yet, so it has to be
// null until initWidget creates them.
DeviceMonitorSpotMotionDetectionDlg::DeviceMonitorSpotMotionDetectionDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_nPlayerID(-1), m_bDrawing(false), m_pHint(nullptr)
{
    initWidget();
    connect(m_pSlider, &QSlider::valueChanged, this, &DeviceMonitorSpotMotionDetectionDlg::slot_setSensitivityValue);
    connect(m_pAllSelect, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_allSelect);
    connect(m_pReverse, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_reverseSelect);
    connect(m_pClear, &QPushButton::clicked, this, &DeviceMonitorSpotMotionDetectionDlg::slot_clear);
    m_Grid.Reset();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_MOTION_DETECTION_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_MOTION_DETECTION_ILLUSTRATE"));
    // The mouse events of the preview go to the label or to the cells inside it, not to the page,
    // so both get the filter. Only cells that exist at this moment are covered.
    m_pCameraLabel->installEventFilter(this);
    for (QWidget* cell : m_pCameraLabel->findChildren<QWidget*>())
        cell->installEventFilter(this);
    adjustPosition();
    m_pBodyWidget->hide();
}

void DeviceMonitorSpotMotionDetectionDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pHint = Named(new QluLabel(Text("IDCS_DEVC_SELECT_REGION_BY_PRESS_CTRL"), body), "hintLabel");
    m_pHint->setAlignment(Qt::AlignCenter);
    m_pSensitivityLabel = Named(new QluLabel(Text("IDCS_DEVC_SENSITIVITY"), body), "sensitivityLabel");
    m_pLowLabel = Named(new QluLabel(Text("IDCS_DEVC_INSENSITIVE"), body), "lowLabel");
    m_pSlider = Named(new QluSlider(Qt::Horizontal, body), "sensitivitySlider");
    // A starting range; InitialParamer replaces it when the device names a usable one.
    m_pSlider->setRange(1, 8);
    m_pSlider->setPageStep(1);
    m_pHighLabel = Named(new QluLabel(Text("IDCS_DEVC_SENSITIVE"), body), "highLabel");
    // Siblings of one parent: the two exclude each other.
    m_pAdd = Named(new QluRadioButton(Text("IDCS_DEVC_ADD"), body), "addRadio");
    m_pErase = Named(new QluRadioButton(Text("IDCS_DEVC_ERASE"), body), "eraseRadio");
    m_pAdd->setChecked(true);
    m_pAllSelect = Named(new QluPushButton(Text("IDCS_DEVC_SELECT_ALL"), body), "selectAllButton");
    m_pReverse = Named(new QluPushButton(Text("IDCS_DEVC_REVERSE_SELECT"), body), "reverseButton");
    m_pClear = Named(new QluPushButton(Text("IDCS_DEVC_CLEAR_ALL"), body), "clearButton");
}

void DeviceMonitorSpotMotionDetectionDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pHint)
        return;
    m_pCameraLabel->setGeometry(55, 40, 425, 300);
    // Comes after setGeometry, so that the window manager works with the label's new size.
    m_pLiveVideoCtrl->GetVideoDisplayWndManager()->OnSize();
    m_pHint->setGeometry(55, 5, 425, 30);
    // Each link takes 25 pixels. With three links y ends at 430, which becomes the body's minimum
    // height below.
    int y = 355;
    for (LinkButton* link : m_ShownLinks) {
        link->move(60, y);
        y += 25;
    }
    m_pSensitivityLabel->setGeometry(515, 50, 200, 25);
    // The slider starts where the translated text ends. For a text 54 pixels wide low is 60, so
    // the slider runs from 575 to 775 and the right-hand label starts at 780.
    const int low = m_pLowLabel->fontMetrics().horizontalAdvance(m_pLowLabel->text()) + 6;
    m_pLowLabel->setGeometry(515, 80, low, 30);
    m_pSlider->setGeometry(515 + low, 80, 200, 30);
    m_pHighLabel->setGeometry(515 + low + 205, 80, 120, 30);
    m_pAdd->setGeometry(515, 120, 200, 25);
    m_pErase->setGeometry(515, 150, 200, 25);
    m_pAllSelect->setGeometry(515, 190, 90, 32);
    m_pReverse->setGeometry(515, 230, 90, 32);
    m_pClear->setGeometry(515, 270, 90, 32);
    m_pOKBtn->setGeometry(760, 355, 90, 32);
    m_pCancelBtn->setGeometry(650, 355, 90, 32);
    m_pBodyWidget->setMinimumSize(std::max(880, m_pBodyWidget->minimumWidth()), y);
}

void DeviceMonitorSpotMotionDetectionDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    adjustPosition();
}

// ---------------------------------------------------------------------------------------------
// Opening and the reply

void DeviceMonitorSpotMotionDetectionDlg::ResetParamer()
{
    // SetExeParam relies on these zeros: a device id that is still zero after the base call means
    // that no device was found for the channel.
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_nPlayerID = -1;
    m_bDrawing = false;
    m_pAdd->setChecked(true);
    // A slider clamps its value, so with a range of 1 to 8 this leaves it at 1.
    m_pSlider->setValue(0);
    m_Grid.Reset();
}

bool DeviceMonitorSpotMotionDetectionDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    bool channel = false;
    const QString name = CChannelRequest::FullName(node, 128, true, &channel);
    if (channel)
        setMainTitle(Text("IDCS_DEVC_SET_MP_MOTION_DETECTION_S").arg(name));
    // While the body is hidden PressAt refuses to paint, so nothing can be drawn before the
    // settings are there.
    m_pBodyWidget->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    if (m_dwDeviceNodeID == 0) {
        // The channel went from the tree before the page opened.
        CheckNodeExists();
        return true;
    }
    // Has to be settled before SetRequestParamer, which picks the request form by it; slot_Enter
    // later picks the save form the same way.
    if (CDeviceRequest::IsCorvale(m_dwDeviceNodeID))
        m_nDeviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
    QString request = SetRequestParamer();
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    // If the request could not be started, no reply will come to close the wait window, so it is
    // closed here.
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

QString DeviceMonitorSpotMotionDetectionDlg::SetRequestParamer() const
{
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        return CChannelRequest::Corvale("queryMotion", m_dwChannelIndex, m_dwChannelNodeID, {QStringLiteral("param")});
    XML_DEVICE_INFO::CXmlParse doc;
    CChannelRequest::Skeleton(doc, m_dwChannelIndex, QStringLiteral("motion_alarm"),
                              {QStringLiteral("sensitivity"), QStringLiteral("area_info")});
    return doc.GetXml();
}

bool DeviceMonitorSpotMotionDetectionDlg::InitialParamer()
{
    XML_DEVICE_INFO::_MOTION_DETECTION_INFO_ info;
    m_XmlParse.GetMotionDetectionInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
    // The page edits the area in the player's record: a larger one could be neither shown
    // nor saved whole.
    if (!CMotionAreaGrid::Fits(info.width, info.height)) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_REQUEST_CONFIG_FAIL_S")
                                   .arg(Text("IDCS_DEVC_MOTION_AREA_TOO_LARGE")
                                            .arg(info.width)
                                            .arg(info.height)));
        // The body stays hidden, so slot_getCFgInfo leaves the player alone and the mouse cannot
        // paint.
        return false;
    }
    // LoadItems below gets the area without its dimensions, so the size goes in first.
    m_Grid.SetSize(info.width, info.height);
    m_Grid.SetSensitivity(info.sensitivity);
    // Limits such as 0 to 0 or 5 to 3 are passed over, and the slider keeps the range it has.
    if (info.sensitivity_min <= info.sensitivity_max && info.sensitivity_max > 0)
        m_pSlider->setRange(info.sensitivity_min, info.sensitivity_max);
    // Comes after setRange because of the clamping: a 10 set while the range is still 1 to 8 would
    // become 8 and stay there when the range grew.
    m_pSlider->setValue(info.sensitivity);
    m_Grid.LoadItems(info.area);
    // WriteArea reads the grid and the slider, so both must hold the device's values by now.
    CountAsRead([this] { WriteArea(); });
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotMotionDetectionDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // The base goes first: the visible body checked below is the sign that InitialParamer accepted
    // a reply.
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
    if (dwParam != CAppConfigCtrl::EVENT_GET_CONFIG_OK || !m_pBodyWidget->isVisible())
        return;
    m_nPlayerID = static_cast<int>(m_pLiveVideoCtrl->GetVideoDisplayWndManager()->GetItemData(0));
    ShowArea();
}

void DeviceMonitorSpotMotionDetectionDlg::ShowArea()
{
    // The player may have changed since the reply (the preview restarts after a busy device).
    const unsigned int player = m_pLiveVideoCtrl->GetVideoDisplayWndManager()->GetItemData(0);
    // Zero means that the cell has no player just now; the last known id is kept then.
    if (player != 0)
        m_nPlayerID = static_cast<int>(player);
    // The -1 from ResetParamer names no player. Nothing is lost if the call is skipped, as m_Grid
    // keeps the change and the next ShowArea hands over the whole grid.
    if (m_nPlayerID > 0 && CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->SetMotionAreaInfo(m_nPlayerID, m_Grid.Info());
    m_pCameraLabel->update();
}

// ---------------------------------------------------------------------------------------------
// Painting

bool DeviceMonitorSpotMotionDetectionDlg::PressAt(const QPoint& global, Qt::MouseButton button,
                                                  Qt::KeyboardModifiers modifiers)
{
    // The modifiers must be exactly Ctrl: Ctrl with Shift does not start a drag.
    if (button != Qt::LeftButton || modifiers != Qt::ControlModifier || !m_pBodyWidget->isVisible())
        return false;
    if (m_pLiveVideoCtrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pCameraLabel->mapFromGlobal(global)) < 0)
        return false;
    // Global coordinates, because the events come from the page, the label and its cells, each
    // with its own origin.
    m_PressPoint = global;
    m_CurrentPoint = global;
    m_bDrawing = true;
    return true;
}

void DeviceMonitorSpotMotionDetectionDlg::MoveTo(const QPoint& global)
{
    if (!m_bDrawing)
        return;
    const QPoint topLeft = m_pCameraLabel->mapToGlobal(QPoint(0, 0));
    // The last pixel inside the label, hence the minus one: a label 425 wide that starts at global
    // x 100 ends at 524.
    const QPoint bottomRight =
        m_pCameraLabel->mapToGlobal(QPoint(m_pCameraLabel->width() - 1, m_pCameraLabel->height() - 1));
    m_CurrentPoint = global;
    // A drag up or to the left gives a rectangle of negative size, which normalized() turns round.
    m_DragRect = QRect(m_PressPoint, m_CurrentPoint).normalized();
    // Each move paints the whole rectangle from the press point, not just the last step, and reads
    // add or erase anew.
    m_Grid.Paint(topLeft, bottomRight, m_DragRect, m_pAdd->isChecked());
    ShowArea();
}

void DeviceMonitorSpotMotionDetectionDlg::mousePressEvent(QMouseEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::mousePressEvent(event);
    PressAt(event->globalPos(), event->button(), event->modifiers());
}

void DeviceMonitorSpotMotionDetectionDlg::mouseMoveEvent(QMouseEvent* event)
{
    MoveTo(event->globalPos());
    DeviceMonitorSpotConfigBaseDlg::mouseMoveEvent(event);
}

void DeviceMonitorSpotMotionDetectionDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // Nothing is painted on release, since the last move has already done it.
    m_bDrawing = false;
    DeviceMonitorSpotConfigBaseDlg::mouseReleaseEvent(event);
}

bool DeviceMonitorSpotMotionDetectionDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
        // Returning true keeps a press that starts a drag from the widget under the mouse; other
        // presses go on to it as usual.
        if (PressAt(mouse->globalPos(), mouse->button(), mouse->modifiers()))
            return true;
        break;
    }
    case QEvent::MouseMove:
        if (m_bDrawing) {
            MoveTo(static_cast<QMouseEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only the release that ends a drag is swallowed, so a widget that saw the press also sees
        // its release.
        if (m_bDrawing) {
            m_bDrawing = false;
            return true;
        }
        break;
    default:
        break;
    }
    return DeviceMonitorSpotConfigBaseDlg::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Buttons, slider, save

void DeviceMonitorSpotMotionDetectionDlg::slot_setSensitivityValue(int value)
{
    // Only the tool tip follows the slider here; m_Grid keeps the sensitivity of the reply, and
    // WriteArea takes the value from the slider.
    m_pSlider->setToolTip(QString::number(value));
}

void DeviceMonitorSpotMotionDetectionDlg::slot_allSelect()
{
    // As with the other two area buttons, the change goes to the grid and the player; the device
    // learns of it only on save.
    m_Grid.SelectAll();
    ShowArea();
}

void DeviceMonitorSpotMotionDetectionDlg::slot_reverseSelect()
{
    m_Grid.Reverse();
    ShowArea();
}

void DeviceMonitorSpotMotionDetectionDlg::slot_clear()
{
    m_Grid.Clear();
    ShowArea();
}

void DeviceMonitorSpotMotionDetectionDlg::WriteArea()
{
    XML_DEVICE_INFO::_MOTION_DETECTION_INFO_ info;
    info.width = m_Grid.Width();
    info.height = m_Grid.Height();
    info.sensitivity = m_pSlider->value();
    info.area = m_Grid.SaveItems();
    m_XmlParse.SetMotionDetectionInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
}

void DeviceMonitorSpotMotionDetectionDlg::slot_Enter()
{
    WriteArea();
    // For an NVR the document that was read becomes the edit request: it gets the edit command as
    // its url and the channel's node id on its root.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        m_XmlParse.SetUrl(QStringLiteral("editMotion"));
        m_XmlParse.AddAttribute(m_XmlParse.GetRootEment(), QStringLiteral("id"), QString::number(m_dwChannelNodeID));
    }
    SaveEdits();
}
