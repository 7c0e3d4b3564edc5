// The play-speed control of the playback panes: eleven speeds from 1/32 to 32 times normal on
// a slider, with the labels and ticks painted above the groove. Only the user's mouse reports a
// speed (sig_speed); the pane sets the position from the player's speed without being told
// back:
//
//   connect(slider, &QluVideoSpeedSlider::sig_speed, pane, &Pane::changeSpeed);
//   slider->SetCurPos(slider->GetPosBySpeed(currentCode));
//
// Speed codes: -n is 1/n of normal speed, n is n times, 1 is normal; positions 0 to 10 hold
// -32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32.
#pragma once

#include <QFrame>
#include <QList>
#include <QSlider>

class QluVideoSpeedSlider : public QFrame
{
    Q_OBJECT
public:
    struct SpeedInfo
    {
        int speed;
        QString text;
    };

    // The slider the user drags; it knows whether a mouse button is held on it.
    class HandleSlidet : public QSlider
    {
    public:
        explicit HandleSlidet(QWidget* parent = nullptr);
        bool isHeld() const { return m_bHeld; }

    protected:
        void mousePressEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;

    private:
        bool m_bHeld;
    };

    explicit QluVideoSpeedSlider(QWidget* parent = nullptr);

    // The first position with this code; 0 (1/32) for a code not in the table.
    int GetPosBySpeed(int code) const;
    // The code at a position; 0 outside 0 to 10.
    int GetSpeedByPos(int pos) const;
    // The label of a code; empty for a code not in the table.
    QString GetSpeedText(int code) const;
    int GetCurPos() const;
    // Moves the handle; reports nothing unless a mouse button is held on the slider.
    void SetCurPos(int pos);

signals:
    void sig_speed(int code);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slot_valueChanged();

private:
    QList<SpeedInfo> m_speeds;
    HandleSlidet* m_pSlider;
};
