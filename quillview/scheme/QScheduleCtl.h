// The 24-hour bar of one weekday: draws the day's sections over an hour scale, paints sections
// on (brush mode) or off (erase mode) with the left mouse button, and adds or erases ranges
// given as times. Every section is kept both as pixels on the bar and as seconds of the day:
// mouse edits work on pixels and derive the seconds, edits by time the other way round. After
// every edit the sections are sorted by start and an added section is merged with what it
// overlaps or touches. GUI thread only.
//
// Geometry for a bar W wide: hour width u = W / 25, left margin m = (u + W % 25) / 2 (00:00),
// right end r = m + 24u (24:00).
#pragma once

#include "tagPairPointAndTime.h"

#include <QFrame>
#include <QTime>
#include <QVector>

class QScheduleCtl : public QFrame
{
    Q_OBJECT
public:
    enum ScheduleType { EditType = 0 };

    QScheduleCtl(QWidget* parent, ScheduleType type);

    void resizeItem(int width, int height);
    void setErase(bool erase) { m_bErase = erase; }
    bool isErase() const { return m_bErase; }
    // A read-only bar ignores the mouse and keeps the normal cursor; it still paints.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_bReadOnly; }

    // Adds [start, end) by seconds when start < end; returns the number of sections.
    int addVectorPt(int startSecond, int endSecond);
    // The same by times of day; an end of 23:59 stands for 24:00.
    int addVectorPt(QTime start, QTime end);
    // Erases the pixel range of the two times; an end of 23:59 erases to the end of the day.
    int earseVectorPt(QTime start, QTime end);
    void selectAll();
    void reverse();
    void clear();
    // A copy of the sections; returns their number.
    int getMyTime(QVector<tagPairPointAndTime>& out) const;

    // Seconds of the day at a bar position, and back.
    int timeAt(int x) const;
    int xAt(int seconds) const;
    // "HH:mm～HH:mm"; an end at 24:00 reads 23:59.
    static QString TimeTick2String(int fromSeconds, int toSeconds);
    // What the row shows: up to three sections, then "     ....".
    QString sectionListText() const;

signals:
    // The section list text after every change (empty for an empty day).
    void signal_setTime(const QString& text);
    // The range being dragged, empty when there is none.
    void signal_setTmpTime(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetGeometryFromWidth(int width);
    tagPairPointAndTime PixelBoundary(const QPoint& point) const;
    tagPairPointAndTime TimeBoundary(int seconds) const;
    // The add rule on pixels (byPixel) or seconds; the caller sorts.
    void AddRange(const tagPairPointAndTime& s, const tagPairPointAndTime& e, bool byPixel);
    void ErasePixels(int s, int e);
    void Sort(bool byPixel);
    void Changed();
    // The drag preview's ends clamped into the bar; false when there is nothing to show.
    bool DragRange(int& from, int& to);

    QPoint m_ptPress;
    QPoint m_ptMove;
    QVector<tagPairPointAndTime> m_Sections;
    bool m_bDragging = false;
    bool m_bErase = false;
    bool m_bReadOnly = false;
    int m_nUnit = 1;
    int m_nMargin = 0;
    int m_nRight = 0;
    ScheduleType m_Type;
};
