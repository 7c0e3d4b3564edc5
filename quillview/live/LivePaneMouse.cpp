/*
 * Turns mouse and drag events into selecting, panning, swapping and enlarging cells. Press sets
 * the state that the later events depend on: the press point, from which Move measures whether a
 * drag has begun, and the zooming flag, which makes Move pan instead. Release or a drop clears
 * that state again. Dropped cells arrive through Filter, which also selects a cell when a watched
 * widget gets the press.
 */
#include "LivePaneMouse.h"

#include "CLivePreviewOPCtrl.h"
#include "CPictureDisplayStatic.h"
#include "CTXBar.h"
#include "CVideoDisplayWndManager.h"
#include "LivePaneLayout.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

LivePaneMouse::LivePaneMouse(Vyre_LiveVideoDisplayAndFuncUI& pane, LivePaneLayout& layout)
    : m_Pane(pane), m_Layout(layout), m_bDragging(false), m_bZooming(false)
{
}

// Writes the highest byte first: 258 becomes 0, 0, 1, 2. Going through an unsigned value keeps the
// shifts well defined for negative numbers, so -1 becomes four bytes of 0xFF and decodes to -1
// again.
QByteArray LivePaneMouse::EncodeDragValue(int value)
{
    QByteArray bytes(Vyre_LiveVideoDisplayAndFuncUI::MIME_PAYLOAD_BYTES, '\0');
    const quint32 v = static_cast<quint32>(value);
    bytes[0] = static_cast<char>((v >> 24) & 0xFF);
    bytes[1] = static_cast<char>((v >> 16) & 0xFF);
    bytes[2] = static_cast<char>((v >> 8) & 0xFF);
    bytes[3] = static_cast<char>(v & 0xFF);
    return bytes;
}

// A payload of another length is refused and value stays as it was. The casts to quint8 matter
// where char is signed: a byte of 0xFF would otherwise widen to -1 and overwrite the higher bytes.
bool LivePaneMouse::DecodeDragValue(const QByteArray& bytes, int& value)
{
    if (bytes.size() != Vyre_LiveVideoDisplayAndFuncUI::MIME_PAYLOAD_BYTES)
        return false;
    const quint32 v = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
                      (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    value = static_cast<int>(v);
    return true;
}

void LivePaneMouse::Press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const int cell = m_Pane.CellAt(event->pos());
    if (cell < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
    m_Pane.update();
    m_PressPos = event->pos();
    // Cleared here as well as in Release, since a drag that ends elsewhere may bring no release to
    // this pane.
    m_bDragging = false;
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    // The comma expression steps the iterator onto the cell's item before IsZoomIn is asked about
    // it; the position itself is not needed.
    if (it.HasNext() && (it.GetNext(), it.IsZoomIn())) {
        m_LastZoomPos = event->pos();
        m_bZooming = true;
        // The cell is a widget with a cursor of its own, so the closed hand is set on both it and
        // the pane.
        if (QWidget* wnd = ctrl->GetVideoDisplayWndManager()->GetCellWidget(cell))
            wnd->setCursor(Qt::ClosedHandCursor);
        m_Pane.setCursor(Qt::ClosedHandCursor);
    }
}

// Works in two parts: the tool bar follows the pointer whether or not a button is held, then the
// left button decides between panning and dragging.
void LivePaneMouse::Move(QMouseEvent* event)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    CTXBar* bar = m_Pane.CellToolBar();
    const int cell = m_Pane.CellAt(event->pos());
    const unsigned int port = cell >= 0 ? grid->GetItemData(cell) : 0;
    // While a whole group scheme dwells the tool bar stays hidden, as it does over a cell that has
    // no picture or whose group dwells.
    if (ctrl->IsCHGroupSchemeDwell()) {
        bar->hide();
    } else {
        if (cell < 0)
            return;
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
        if (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            if (!it.IsHasImage(pos) || it.IsCHGroupDwell(pos)) {
                bar->hide();
            } else {
                unsigned int channel = 0;
                it.GetChannelID(pos, channel);
                bar->UpdateButtonState(static_cast<int>(channel));
                bar->SetAudioBtnState(it.IsAudioOpened(pos));
                bar->SetRecBtnState(it.IsStartManualRec(pos));
                m_Layout.ShowCellToolBar(cell);
            }
        }
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Panning returns before the drag code, so a zoomed picture is moved and its cell is not
    // dragged.
    if (m_bZooming) {
        const int selected = grid->GetCurSel();
        // Passes the step since the last move, with x and y taken in opposite directions. From
        // (100, 100) to (110, 95) gives -10 and -5.
        if (selected >= 0)
            ctrl->ZoomMove(selected, m_LastZoomPos.x() - event->pos().x(),
                           event->pos().y() - m_LastZoomPos.y());
        m_LastZoomPos = event->pos();
        return;
    }
    // A drag needs a cell, a remembered press and enough distance, counted as horizontal plus
    // vertical. With a start distance of 10, a move of 6 and 3 is still a click, while 6 and 4
    // starts the drag.
    if (cell < 0 || m_bDragging || m_PressPos.isNull() ||
        (event->pos() - m_PressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bDragging = true;
    QMimeData* data = new QMimeData;
    data->setData(QString::fromLatin1(Vyre_LiveVideoDisplayAndFuncUI::MIME_LIVE_DATA),
                  EncodeDragValue(static_cast<int>(port)));
    // The drag object takes over the MIME data, and Qt disposes of the drag object once the drag
    // is over.
    QDrag* drag = new QDrag(m_Pane.VideoArea());
    drag->setMimeData(data);
    if (QWidget* wnd = grid->GetCellWidget(cell)) {
        const QPixmap image =
            wnd->grab().scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    // Blocks until the drag ends, so a drop on this pane has already gone through Filter when it
    // returns.
    drag->exec(Qt::MoveAction);
}

void LivePaneMouse::Release(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    m_PressPos = QPoint();
    if (m_bZooming) {
        m_bZooming = false;
        m_Pane.setCursor(Qt::ArrowCursor);
        if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller()) {
            CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
            // The open hand shows that the picture is still zoomed and can be grabbed again.
            if (QWidget* wnd = grid->GetCellWidget(grid->GetCurSel()))
                wnd->setCursor(Qt::OpenHandCursor);
        }
    }
}

void LivePaneMouse::DoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const int cell = m_Pane.CellAt(event->pos());
    if (cell < 0)
        return;
    CTXBar* bar = m_Pane.CellToolBar();
    const bool barShown = bar->isVisible();
    // The tool bar sits on the cell, whose size is about to change. It is hidden first and placed
    // anew afterwards, if it was showing.
    if (barShown)
        bar->hide();
    ctrl->GetVideoDisplayWndManager()->SetRegionCellMax(cell);
    ctrl->ResetStream(cell);
    if (barShown)
        m_Layout.ShowCellToolBar(cell);
    m_Pane.update();
}

bool LivePaneMouse::Filter(QObject*, QEvent* event)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    const QString mime = QString::fromLatin1(Vyre_LiveVideoDisplayAndFuncUI::MIME_LIVE_DATA);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!ctrl)
            break;
        // The event's own position is relative to the watched widget, so the global one is mapped
        // to the pane. The press is not consumed and still reaches that widget.
        const int cell =
            m_Pane.CellAt(m_Pane.mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (cell >= 0) {
            ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
            m_Pane.update();
        }
        break;
    }
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        // Qt sends moves and a drop only to a widget that accepted the enter event. Other data is
        // ignored and left to the default handling.
        if (e->mimeData()->hasFormat(mime)) {
            e->accept();
            return true;
        }
        e->ignore();
        break;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData()->hasFormat(mime)) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
            return true;
        }
        e->ignore();
        break;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(mime))
            break;
        // The drag has swallowed the button release, so the press state is cleared here.
        m_bDragging = false;
        m_PressPos = QPoint();
        e->setDropAction(Qt::MoveAction);
        e->accept();
        if (!ctrl)
            return true;
        CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
        // For a drag begun on this pane, the press has already selected the dragged cell, which
        // makes the selection the source.
        const int source = grid->GetCurSel();
        const int target = grid->GetIndexByPoint(e->pos());
        // A drop outside the cells or back on the source changes nothing, yet still counts as
        // taken. Otherwise the selection follows the dragged picture to its new cell, and both
        // streams are reset after the swap.
        if (target >= 0 && target != source) {
            ctrl->SwapFrame(source, target);
            grid->SetCurSel(target);
            ctrl->ResetStream(source);
            ctrl->ResetStream(target);
            m_Pane.update();
        }
        return true;
    }
    default:
        break;
    }
    return false;
}
