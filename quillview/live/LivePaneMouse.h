// The mouse on a live pane. A press selects the cell under it and, on a zoomed picture, starts
// panning it; moving over the cells shows the cell tool bar of the cell under the pointer; a
// drag of a cell carries its player id as "Quillon/LiveData" (a big-endian 32-bit integer) and
// a drop of it on another cell swaps the two; a double-click enlarges a cell or brings the
// grid back. The pane filters the events of its video area and of the cell tool bar through
// Filter. GUI thread.
#pragma once

#include <QByteArray>
#include <QPoint>

class LivePaneLayout;
class QEvent;
class QMouseEvent;
class QObject;
class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneMouse
{
public:
    LivePaneMouse(Vyre_LiveVideoDisplayAndFuncUI& pane, LivePaneLayout& layout);

    // From the pane's mouse events, after the base's.
    void Press(QMouseEvent* event);
    void Move(QMouseEvent* event);
    void Release(QMouseEvent* event);
    void DoubleClick(QMouseEvent* event);
    // True when the event was taken (drags and drops of the pane's own type).
    bool Filter(QObject* watched, QEvent* event);

    // The drag payload: exactly four bytes, big-endian.
    static QByteArray EncodeDragValue(int value);
    static bool DecodeDragValue(const QByteArray& bytes, int& value);

private:
    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    LivePaneLayout& m_Layout;
    QPoint m_PressPos;
    bool m_bDragging;
    bool m_bZooming;
    QPoint m_LastZoomPos;
};
