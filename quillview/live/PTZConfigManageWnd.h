// The PTZ pad of the channel PTZ setup pages: the panel's direction pad, stop button, speed
// slider, lens rows and toggles without its window, lists or view following. The page names
// the channel with setNodeID and borrows the slider's speed with GetSpeed.
//
// User-interface thread only.
#pragma once

#include <QLabel>

class PTZPadControls;
class QAbstractButton;

class PTZConfigManageWnd : public QLabel
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 183;
    static constexpr int HEIGHT = 310;
    static constexpr int INITIAL_SPEED = 4;

    explicit PTZConfigManageWnd(QWidget* parent = nullptr);

    // The channel the pad steers; the four toggles are hidden from then on.
    void setNodeID(unsigned int node);
    int GetSpeed() const;

public slots:
    void slot_PTZBtnPressed(QAbstractButton* button);
    void slot_PTZBtnReleased(QAbstractButton* button);
    void slot_checkTrajectory();
    void slot_checkAutoScan();
    void slot_checkWindshieldWiper();
    void slot_checkLight();

private:
    PTZPadControls* m_pPad;
};
