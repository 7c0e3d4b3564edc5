// The ruler of the playback time scale and the scale arithmetic every row shares. 120 units are
// visible, one unit being 1 to 12 minutes; the buttons move the visible span by 10 units or
// change the unit by 2 minutes around the span's centre, and a drag moves it by whole units.
//
// User-interface thread only.
#pragma once

#include "BaseTypes.h"

#include <QColor>
#include <QLabel>
#include <QPoint>

namespace PLAYBACK {

class ScaleHeaderItem : public QLabel
{
    Q_OBJECT
public:
    struct ScaleParam
    {
        double pixelsPerUnit = 6.0;
        int minutesPerUnit = 12;
        int firstUnit = 0;
        int unitCount = 120;
        int leftMargin = 17;
    };
    static constexpr int VISIBLE_UNITS = 120;
    static constexpr int DAY_SECONDS = 86400;

    explicit ScaleHeaderItem(QWidget* parent = nullptr);

    const ScaleParam& Param() const { return m_Param; }

    // Pixel column of a time of day (seconds since midnight).
    static int TimeToPos(const ScaleParam& param, int seconds);
    // Time of day at a pixel column, clamped to 0 ... the end of the visible span.
    static int PosToTime(const ScaleParam& param, int x);
    // Right end of the band: the column after the last visible unit.
    static int RightEnd(const ScaleParam& param);
    // First unit kept inside the day, minutes per unit kept within 1 ... 12.
    static void FixParam(ScaleParam& param);
    // Minutes per unit changed by delta, the visible span kept around its centre.
    static void Zoom(ScaleParam& param, int delta);
    // Brings a time into view (centred when possible); false when it was visible already.
    static bool Centre(ScaleParam& param, int seconds);
    // The bar colour of a record type: the first of 0x8, 0x4, 0x10, 0x2, 0x1 it holds.
    static QColor EventColor(tuint32 type);

    // Moves the visible span so that the time is in view.
    void AdjustPosTimeVisible(int seconds);

signals:
    void sig_ResetScale(PLAYBACK::ScaleHeaderItem::ScaleParam param);
    void sig_Zoom();

public slots:
    void slot_ScaleMoveLeft();
    void slot_ScaleMoveRight();
    void slot_ZoomInScale();
    void slot_ZoomOutScale();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MoveBy(int units);
    void Changed();

    bool m_bDragging;
    int m_nPressFirstUnit;
    QPoint m_PressPos;
    ScaleParam m_Param;
};

} // namespace PLAYBACK

Q_DECLARE_METATYPE(PLAYBACK::ScaleHeaderItem::ScaleParam)
