// The frame of a video pane that holds its display cells. A cell created as a child of the
// frame connects its own repaint notice to the frame's sig_Refresh (queued), so the frame
// re-emits every cell's notice with the cell's number; the pane hears it through
// Vyre_VideoBaseUI::slot_FrameRepaint.
#pragma once

#include <QFrame>

class DisplayFrame : public QFrame
{
    Q_OBJECT
public:
    explicit DisplayFrame(QWidget* parent = nullptr);

signals:
    void sig_Refresh(int cell);
};
