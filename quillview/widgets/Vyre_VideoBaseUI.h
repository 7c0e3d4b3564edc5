// The base of every video pane (live grid, alarm preview, playback and synchronised playback
// grids): a grey pane with a DisplayFrame child for the display cells, and a node-update
// observer on the node tree that closes nothing itself but hands the removal of a channel
// from the area tree to the pane's GUI thread.
//
// For derived panes:
//   - Give m_pDisplayFrame its geometry and create the display cells as its children.
//   - Override slot_FrameRepaint(cell) to hear a cell's repaint notice (relayed by the frame).
//   - Override slot_DeleteNode(channel) to close the streams of a channel that left the area
//     tree. It runs on the GUI thread, outside the node manager's locks, once per channel
//     removed, some time after the removal; it may touch widgets and streams.
//   - The node manager calls DeleteAreaTree / DeleteItem on its own update thread with its
//     locks held; do not override them to do work there.
// The pane registers with the node manager in its constructor and unregisters in its
// destructor (both on the GUI thread); after the destructor has begun no further call
// arrives, and a notice still queued for a destroyed pane is dropped.
#pragma once

#include "CUpdateOperator.h"
#include "BaseTypes.h"

#include <QWidget>

class DisplayFrame;

class Vyre_VideoBaseUI : public QWidget, public CUpdateOperator
{
    Q_OBJECT
public:
    explicit Vyre_VideoBaseUI(QWidget* parent = nullptr);
    ~Vyre_VideoBaseUI() override;

    // Node-update observer: only a channel leaving the area tree reaches the pane.
    using CUpdateOperator::DeleteItem;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* area, const CLocalNode* node, CConfigPack& pack) override;

signals:
    // Emitted on the node manager's thread; reaches slot_DeleteNode queued.
    void sig_DeleteNode(tuint32 channel);

protected slots:
    virtual void slot_FrameRepaint(int cell);
    virtual void slot_DeleteNode(tuint32 channel);

protected:
    DisplayFrame* m_pDisplayFrame;
};
