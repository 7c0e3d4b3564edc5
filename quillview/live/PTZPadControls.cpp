/*
 * Builds the pad, slider, lens and toggle widgets on a host and turns their use into controller
 * commands for one channel. Two tables place the buttons, and a row's position doubles as the
 * button's id, which press and release use to choose the command. Pressing a pad button starts a
 * movement at the slider's speed and releasing it sends a stop, so the host has to pass on both
 * events. Toggles work differently: flip keeps their state here and sends the matching start or
 * stop.
 */
#include "PTZPadControls.h"

#include "skin/SkinPictures.h"
#include "CAppPTZCtrl.h"

#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/QluSlider.h"

#include <Lexa.h>

#include <QButtonGroup>
#include <QLabel>
#include <QVariant>

namespace {

// One row per button, its position in the table being the button's group id. The picture is a
// strip of four equal images, so w is a quarter of stripWidth: 64 gives 16, 52 gives 13, 200 gives
// 50.
struct PadPlace {
    const char* picture;
    int stripWidth;
    int x, y, w, h; // y below the top offset
    const char* name;
};

// In the order of PTZPadControls::PadButton.
const PadPlace kPad[] = {
    {SkinPicture::PTZ_Ctrl_Top, 64, 83, 8, 16, 16, "ptzUp"},
    {SkinPicture::PTZ_Ctrl_Bottom, 64, 83, 118, 16, 16, "ptzDown"},
    {SkinPicture::PTZ_Ctrl_Left, 52, 29, 63, 13, 16, "ptzLeft"},
    {SkinPicture::PTZ_Ctrl_Right, 52, 142, 63, 13, 16, "ptzRight"},
    {SkinPicture::PTZ_Ctrl_Left_Top, 64, 46, 28, 16, 16, "ptzUpLeft"},
    {SkinPicture::PTZ_Ctrl_Left_Bottom, 64, 46, 99, 16, 16, "ptzDownLeft"},
    {SkinPicture::PTZ_Ctrl_Right_Top, 64, 123, 28, 16, 16, "ptzUpRight"},
    {SkinPicture::PTZ_Ctrl_Right_Bottom, 64, 123, 99, 16, 16, "ptzDownRight"},
    {SkinPicture::PTZ_Ctrl_Stop, 108, 77, 58, 27, 26, "ptzStop"},
    {SkinPicture::PTZ_Add, 200, 128, 187, 50, 23, "ptzFocusAdd"},
    {SkinPicture::PTZ_Dec, 200, 3, 187, 50, 23, "ptzFocusDec"},
    {SkinPicture::PTZ_Add, 200, 128, 217, 50, 23, "ptzIrisAdd"},
    {SkinPicture::PTZ_Dec, 200, 3, 217, 50, 23, "ptzIrisDec"},
    {SkinPicture::PTZ_Add, 200, 128, 247, 50, 23, "ptzZoomAdd"},
    {SkinPicture::PTZ_Dec, 200, 3, 247, 50, 23, "ptzZoomDec"},
};
// Catches a missing or extra row but not two swapped ones, which would make a button send its
// neighbour's command.
static_assert(sizeof(kPad) / sizeof(kPad[0]) == PTZPadControls::PAD_BUTTON_COUNT,
              "one place per pad button");

struct TogglePlace {
    const char* picture;
    const char* tip;
    int x;
    const char* name;
};

// In the order of PTZPadControls::Toggle.
const TogglePlace kToggles[] = {
    {SkinPicture::PTZ_Trajectory, "IDCS_TRAJECTORY", 3, "ptzTrajectory"},
    {SkinPicture::PTZ_AutoScan, "IDCS_AUTO_SCAN", 52, "ptzAutoScan"},
    {SkinPicture::PTZ_WindshieldWiper, "IDCS_WINDSHIELD_WIPER", 101, "ptzWiper"},
    {SkinPicture::PTZ_Light, "IDCS_LIGHT", 149, "ptzLight"},
};
// Four images of 29, the width the toggles get in the constructor.
const int kToggleStrip = 116;

} // namespace

// Builds a style sheet that shows one quarter of the strip per state: 0 hover, 1 pressed or
// switched on, 2 at rest, 3 disabled.
QString PTZPadControls::buttonStyle(const QString& picture, int stripWidth, bool on)
{
    const int q = stripWidth / 4;
    // border-image slices: top right bottom left; the quarter k shows with k*q cut on the left.
    auto quarter = [&](int k) {
        // For a strip of 64 and k = 2 the cuts are 64 - 48 = 16 on the right and 32 on the left,
        // which leaves pixels 32 to 47.
        return QStringLiteral("border-image:url(%1) 0 %2 0 %3;")
            .arg(picture)
            .arg(stripWidth - (k + 1) * q)
            .arg(k * q);
    };
    // A toggle that is on uses the pressed image for rest and hover alike, so moving the mouse
    // over it does not make it look off.
    const int rest = on ? 1 : 2;
    const int hover = on ? 1 : 0;
    return QStringLiteral("QPushButton{%1} QPushButton:hover{%2} QPushButton:pressed{%3} "
                          "QPushButton:disabled{%4}")
        .arg(quarter(rest), quarter(hover), quarter(1), quarter(3));
}

PTZPadControls::PTZPadControls(QWidget* host, int top, int speed)
    : QObject(host)
    , m_pCtrl(CAppPTZCtrl::GetInstance())
    , m_pGroup(new QButtonGroup(this))
    , m_pSpeed(nullptr)
    , m_bOn{false, false, false, false}
    , m_dwNodeID(0)
{
    // Created first because later siblings are drawn above earlier ones; the buttons have to lie
    // on top of this background and take the clicks.
    auto* pad = new StretchImage(SkinPicture::PTZ_Ctrl_Direction_BK, host);
    pad->setGeometry(19, top, 143, 143);

    auto* speedBack = new StretchImage(SkinPicture::PTZ_Speed_Slider_BK, host);
    speedBack->setGeometry(3, top + 148, 175, 27);
    m_pSpeed = new QluSlider(Qt::Horizontal, host);
    m_pSpeed->setObjectName(QStringLiteral("ptzSpeed"));
    // The range is set before the value, so a starting speed outside it is clamped to SPEED_MIN or
    // SPEED_MAX.
    m_pSpeed->setRange(SPEED_MIN, SPEED_MAX);
    m_pSpeed->setPageStep(1);
    m_pSpeed->setValue(speed);
    m_pSpeed->setToolTip(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_SPEED"));
    m_pSpeed->setGeometry(25, top + 151, 130, 20);

    const struct {
        const char* icon;
        const char* caption;
        int y;
    } rows[] = {
        {SkinPicture::PTZ_Focus, "IDCS_FOCUS", 187},
        {SkinPicture::PTZ_Iris, "IDCS_IRIS", 217},
        {SkinPicture::PTZ_Zoom, "IDCS_ZOOM", 247},
    };
    // Each caption row shares its y with a pair of buttons in kPad (187, 217, 247), so moving a
    // row means changing both tables.
    for (const auto& row : rows) {
        auto* icon = new QLabel(host);
        icon->setStyleSheet(QStringLiteral("image:url(%1)").arg(QLatin1String(row.icon)));
        icon->setGeometry(55, top + row.y, 23, 23);
        auto* caption = new QLabel(LANGUAGE_SRC_GetResourceString(row.caption), host);
        caption->setAlignment(Qt::AlignCenter);
        caption->setProperty("skinText", "ptzCaption");
        caption->setGeometry(78, top + row.y, 50, 23);
    }

    for (int i = 0; i < PAD_BUTTON_COUNT; ++i) {
        const PadPlace& p = kPad[i];
        // The loop index becomes the group id, which ties the table order to the PadButton values
        // that press switches on.
        m_pGroup->addButton(addButton(host, QLatin1String(p.picture), p.stripWidth, p.x,
                                      top + p.y, p.w, p.h, p.name),
                            i);
    }
    for (int i = 0; i < TOGGLE_COUNT; ++i) {
        const TogglePlace& t = kToggles[i];
        // Toggles stay out of the group, so press and release get id -1 for them and send nothing.
        m_pToggles[i] = addButton(host, QLatin1String(t.picture), kToggleStrip, t.x, top + 277,
                                  29, 23, t.name);
        m_pToggles[i]->setToolTip(LANGUAGE_SRC_GetResourceString(t.tip));
    }
}

QluButton* PTZPadControls::addButton(QWidget* host, const QString& picture, int stripWidth,
                                     int x, int y, int w, int h, const char* name)
{
    auto* button = new QluButton(host);
    button->setObjectName(QLatin1String(name));
    // Clicking a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(buttonStyle(picture, stripWidth));
    button->setGeometry(x, y, w, h);
    return button;
}

QAbstractButton* PTZPadControls::padButton(PadButton button) const
{
    return m_pGroup->button(button);
}

int PTZPadControls::speed() const
{
    return m_pSpeed->value();
}

void PTZPadControls::press(QAbstractButton* button)
{
    const unsigned int node = m_dwNodeID;
    // The speed is read once per press; moving the slider while a button is held does not change
    // the running command.
    const unsigned int s = static_cast<unsigned int>(speed());
    // The group gives -1 for a button it does not hold, which ends in the default case without a
    // command.
    switch (m_pGroup->id(button)) {
    case BTN_UP:
        m_pCtrl->PTZControlTop(node, s);
        break;
    case BTN_DOWN:
        m_pCtrl->PTZControlBottom(node, s);
        break;
    case BTN_LEFT:
        m_pCtrl->PTZControlLeft(node, s);
        break;
    case BTN_RIGHT:
        m_pCtrl->PTZControlRight(node, s);
        break;
    case BTN_UP_LEFT:
        m_pCtrl->PTZControlLeftTop(node, s);
        break;
    case BTN_DOWN_LEFT:
        m_pCtrl->PTZControlLeftBottom(node, s);
        break;
    case BTN_UP_RIGHT:
        m_pCtrl->PTZControlRightTop(node, s);
        break;
    case BTN_DOWN_RIGHT:
        m_pCtrl->PTZControlRightBottom(node, s);
        break;
    case BTN_STOP:
        m_pCtrl->PTZControlStop(node);
        break;
    case BTN_FOCUS_ADD:
        m_pCtrl->PTZControlFocusAdd(node, s);
        break;
    case BTN_FOCUS_DEC:
        m_pCtrl->PTZControlFocusDec(node, s);
        break;
    case BTN_IRIS_ADD:
        m_pCtrl->PTZControlIrisAdd(node, s);
        break;
    case BTN_IRIS_DEC:
        m_pCtrl->PTZControlIrisDec(node, s);
        break;
    case BTN_ZOOM_ADD:
        m_pCtrl->PTZControlZoomAdd(node, s);
        break;
    case BTN_ZOOM_DEC:
        m_pCtrl->PTZControlZoomDec(node, s);
        break;
    default:
        break;
    }
}

void PTZPadControls::release(QAbstractButton* button)
{
    // One stop command ends direction and lens movements alike, so only the stop button and
    // unknown buttons need to be told apart.
    const int id = m_pGroup->id(button);
    // The stop button has nothing to end.
    if (id >= 0 && id != BTN_STOP)
        m_pCtrl->PTZControlStop(m_dwNodeID);
}

void PTZPadControls::flip(Toggle toggle)
{
    // The state is the panel's own record: it changes at once, before the command is sent, and no
    // answer from the device corrects it.
    const bool on = !m_bOn[toggle];
    m_bOn[toggle] = on;
    m_pToggles[toggle]->setStyleSheet(
        buttonStyle(QLatin1String(kToggles[toggle].picture), kToggleStrip, on));
    const unsigned int node = m_dwNodeID;
    switch (toggle) {
    case TOGGLE_TRAJECTORY:
        // Track and auto scan pass the current speed when they start; the wiper and light commands
        // take only the channel.
        on ? m_pCtrl->PTZControlTrackScanStart(node, speed())
           : m_pCtrl->PTZControlTrackScanStop(node);
        break;
    case TOGGLE_AUTO_SCAN:
        on ? m_pCtrl->PTZControlAutoScanStart(node, speed())
           : m_pCtrl->PTZControlAutoScanStop(node);
        break;
    case TOGGLE_WIPER:
        on ? m_pCtrl->PTZControlWindshieldWiperOn(node)
           : m_pCtrl->PTZControlWindshieldWiperOff(node);
        break;
    case TOGGLE_LIGHT:
        on ? m_pCtrl->PTZControlLightOn(node) : m_pCtrl->PTZControlLightOff(node);
        break;
    default:
        break;
    }
}

// Puts state and look back to off without sending anything, so a function still running on the
// device keeps running. Used when the channel changes, because the old states say nothing about
// the new one; the next flip then sends a start.
void PTZPadControls::resetToggles()
{
    for (int i = 0; i < TOGGLE_COUNT; ++i) {
        m_bOn[i] = false;
        m_pToggles[i]->setStyleSheet(
            buttonStyle(QLatin1String(kToggles[i].picture), kToggleStrip, false));
    }
}
