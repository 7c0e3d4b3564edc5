// The steering part that the PTZ panel and the PTZ pad of the setup pages share: the direction
// pad with its stop button, the speed slider, the focus, iris and zoom rows and the four
// toggles (track, auto scan, wiper, light), laid out at fixed places below a top offset in a
// host widget, and what pressing, releasing and toggling them sends through the PTZ command
// controller to the channel they steer.
//
// User-interface thread only.
#pragma once

#include "widgets/QluButton.h"

#include <QButtonGroup>
#include <QObject>
#include <QString>

class CAppPTZCtrl;
class QAbstractButton;
class QWidget;
class QluSlider;

class PTZPadControls : public QObject
{
    Q_OBJECT
public:
    // The fifteen buttons of the pad group, by their group id.
    enum PadButton {
        BTN_UP,
        BTN_DOWN,
        BTN_LEFT,
        BTN_RIGHT,
        BTN_UP_LEFT,
        BTN_DOWN_LEFT,
        BTN_UP_RIGHT,
        BTN_DOWN_RIGHT,
        BTN_STOP,
        BTN_FOCUS_ADD,
        BTN_FOCUS_DEC,
        BTN_IRIS_ADD,
        BTN_IRIS_DEC,
        BTN_ZOOM_ADD,
        BTN_ZOOM_DEC,
        PAD_BUTTON_COUNT
    };
    enum Toggle { TOGGLE_TRAJECTORY, TOGGLE_AUTO_SCAN, TOGGLE_WIPER, TOGGLE_LIGHT, TOGGLE_COUNT };
    static constexpr int SPEED_MIN = 1;
    static constexpr int SPEED_MAX = 8;

    // Builds the controls as children of host, the direction pad starting `top` pixels down.
    PTZPadControls(QWidget* host, int top, int speed);

    QButtonGroup* padGroup() const { return m_pGroup; }
    QAbstractButton* padButton(PadButton button) const;
    QluButton* toggleButton(Toggle toggle) const { return m_pToggles[toggle]; }
    QluSlider* speedSlider() const { return m_pSpeed; }
    int speed() const;

    void setChannel(unsigned int node) { m_dwNodeID = node; }
    unsigned int channel() const { return m_dwNodeID; }

    // A pad button pressed or released: the move, lens or stop command on press, the stop
    // command on the release of every button but stop.
    void press(QAbstractButton* button);
    void release(QAbstractButton* button);
    // Connects the pad group's presses and releases and the toggles' clicks to the host's
    // slots of the same names.
    template <class Host>
    void connectTo(Host* host)
    {
        connect(m_pGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonPressed), host,
                &Host::slot_PTZBtnPressed);
        connect(m_pGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonReleased), host,
                &Host::slot_PTZBtnReleased);
        connect(m_pToggles[TOGGLE_TRAJECTORY], &QluButton::clicked, host,
                &Host::slot_checkTrajectory);
        connect(m_pToggles[TOGGLE_AUTO_SCAN], &QluButton::clicked, host, &Host::slot_checkAutoScan);
        connect(m_pToggles[TOGGLE_WIPER], &QluButton::clicked, host,
                &Host::slot_checkWindshieldWiper);
        connect(m_pToggles[TOGGLE_LIGHT], &QluButton::clicked, host, &Host::slot_checkLight);
    }

    // Flips the toggle and its look, then sends its on or off command.
    void flip(Toggle toggle);
    bool isOn(Toggle toggle) const { return m_bOn[toggle]; }
    // Every toggle off, with the off look.
    void resetToggles();

    // The style of a four-state picture strip `stripWidth` wide: the third quarter at rest,
    // the first hovered, the second pressed, the fourth disabled; a toggle that is on shows
    // the second quarter at rest, hovered and pressed.
    static QString buttonStyle(const QString& picture, int stripWidth, bool on = false);

private:
    QluButton* addButton(QWidget* host, const QString& picture, int stripWidth, int x, int y,
                         int w, int h, const char* name);

    CAppPTZCtrl* m_pCtrl;
    QButtonGroup* m_pGroup;
    QluSlider* m_pSpeed;
    QluButton* m_pToggles[TOGGLE_COUNT];
    bool m_bOn[TOGGLE_COUNT];
    unsigned int m_dwNodeID;
};
