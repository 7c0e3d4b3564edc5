/*
 * Lays six picture pieces around a main window. The constructor only creates them; each resize
 * places them from the event's size, with the band and the sides moved down by the height of a
 * menu bar drawn inside the window.
 */
#include "CustomFrame.h"

#include "skin/SkinPictures.h"
#include "StretchImage.h"

#include <QMenuBar>
#include <QResizeEvent>

CustomFrame::CustomFrame(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Created in drawing order, so that the end pieces lie over the band.
    m_pMiddle = new StretchImage(SkinPicture::FrameMiddle, this);
    m_pBottom = new StretchImage(SkinPicture::FrameBottom, this);
    m_pLeft = new StretchImage(SkinPicture::FrameL, this);
    m_pRight = new StretchImage(SkinPicture::FrameR, this);
    m_pLeftTop = new StretchImage(SkinPicture::FrameLTop, this);
    m_pRightTop = new StretchImage(SkinPicture::FrameRTop, this);
}

int CustomFrame::menuBarOffset() const
{
    // The cast gives null both for no menu widget and for one of another class. isHidden(), unlike
    // isVisible(), still counts a bar whose window is not shown yet.
    const QMenuBar* bar = qobject_cast<const QMenuBar*>(menuWidget());
    if (!bar || bar->isNativeMenuBar() || bar->isHidden())
        return 0;
    return bar->sizeHint().height();
}

void CustomFrame::SetFramePiecesVisible(bool visible)
{
    for (StretchImage* piece : {m_pMiddle, m_pBottom, m_pLeft, m_pRight, m_pLeftTop, m_pRightTop})
        piece->setVisible(visible);
}

void CustomFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int t = m_nTitleHeight;
    const int top = menuBarOffset();
    m_pMiddle->setGeometry(0, top, w, t);
    m_pBottom->setGeometry(0, h - 5, w, 5);
    // The sides stop two pixels short at both ends: with top = 20 and h = 600 they run from 22 to
    // 598.
    m_pLeft->setGeometry(0, top + 2, 5, h - top - 4);
    m_pRight->setGeometry(w - 5, top + 2, 5, h - top - 4);
    m_pLeftTop->setGeometry(0, top, 500, t);
    m_pRightTop->setGeometry(w - 340, top, 340, t);
}
