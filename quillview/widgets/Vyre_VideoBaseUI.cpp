#include "Vyre_VideoBaseUI.h"

#include "DisplayFrame.h"

#include <Garnet.h>

Vyre_VideoBaseUI::Vyre_VideoBaseUI(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_pDisplayFrame(new DisplayFrame(this))
{
    m_pDisplayFrame->setMouseTracking(true);
    m_pDisplayFrame->setFrameStyle(0);

    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(QColor(100, 100, 100)));
    setPalette(p);
    setAutoFillBackground(true);

    connect(m_pDisplayFrame, &DisplayFrame::sig_Refresh, this, &Vyre_VideoBaseUI::slot_FrameRepaint);
    // The node manager emits from its update thread: the slot always runs later on this
    // object's thread, outside the manager's locks.
    connect(this, &Vyre_VideoBaseUI::sig_DeleteNode, this, &Vyre_VideoBaseUI::slot_DeleteNode,
            Qt::QueuedConnection);
    GARNET_AddNodeUpdateObserver(this);
}

Vyre_VideoBaseUI::~Vyre_VideoBaseUI()
{
    // Returns once no call is running; none arrives afterwards.
    GARNET_DelNodeUpdateObserver(this);
}

void Vyre_VideoBaseUI::slot_FrameRepaint(int)
{
}

void Vyre_VideoBaseUI::slot_DeleteNode(tuint32)
{
}

void Vyre_VideoBaseUI::DeleteItem(const CLocalNode*, CConfigPack&)
{
}

void Vyre_VideoBaseUI::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node && node->IsChannel())
        emit sig_DeleteNode(node->GetNodeID());
}
