/*
 * Builds the pieces of a dialog's look as children of the host, places them for a given size and
 * turns mouse events in the title bar into moves of the host. The class is no widget itself, so
 * its owner has to call layout() and the mouse methods. A drag runs from mousePress, which stores
 * the grab point, through mouseMove to mouseRelease, with m_bDragging linking the three.
 */
#include "CustomDialogFrame.h"

#include "skin/SkinPictures.h"
#include "AdaptImage.h"
#include "StretchImage.h"
#include "widgets/QluButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

CustomDialogFrame::CustomDialogFrame(QWidget* host)
    : m_pHost(host)
{
    m_pBackground = new QWidget(host);
    m_pBackground->setAttribute(Qt::WA_StyledBackground);
    // Later siblings lie on top, so the bottom corner pieces made below cover the ends of the
    // full-width bottom strip.
    m_pTopMid = new StretchImage(SkinPicture::DlgTopMid, host);
    m_pBottomMid = new StretchImage(SkinPicture::DlgBottomMid, host);
    m_pLeftMid = new StretchImage(SkinPicture::DlgLeftMid, host);
    m_pRightMid = new StretchImage(SkinPicture::DlgRightMid, host);
    m_pTopLeft = new StretchImage(SkinPicture::DlgTopLeft, host);
    m_pTopRight = new StretchImage(SkinPicture::DlgTopRight, host);
    m_pBottomLeft = new StretchImage(SkinPicture::DlgLBottom, host);
    m_pBottomRight = new StretchImage(SkinPicture::DlgRBottom, host);
    m_pLeftBottom = new StretchImage(SkinPicture::DlgLeftBottom, host);
    m_pRightBottom = new StretchImage(SkinPicture::DlgRightBottom, host);
    m_pIcon = new AdaptImage(SkinPicture::Halvane, host);
    m_pTitle = new QLabel(QStringLiteral("Quillview"), host);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pClose = new QluButton(host);
    m_pClose->setObjectName(QStringLiteral("dialogCloseButton"));
    initStyleSheet();
}

void CustomDialogFrame::setTitle(const QString& title)
{
    m_pTitle->setText(title);
}

QString CustomDialogFrame::title() const
{
    return m_pTitle->text();
}

void CustomDialogFrame::initStyleSheet()
{
    m_pBackground->setObjectName(QStringLiteral("dialogBackground"));
    m_pTitle->setObjectName(QStringLiteral("dialogTitle"));
}

void CustomDialogFrame::layout(int w, int h)
{
    const int bar = TitleBarHeight;
    m_pBackground->setGeometry(0, bar, w, h - bar);
    // Ends at w - 140, one pixel under the right piece, which starts at w - 141. At w = 420 it has
    // no width left and the two end pieces meet.
    m_pTopMid->setGeometry(280, 0, w - 420, bar);
    m_pBottomMid->setGeometry(0, h - 9, w, 9);
    // Reaches down to the corner piece: 35 + (h - 75) = h - 40, so 35 to 130 for h = 170.
    m_pLeftMid->setGeometry(0, bar, 6, h - 75);
    m_pRightMid->setGeometry(w - 6, bar, 6, h - 75);
    m_pTopLeft->setGeometry(0, 0, 280, bar);
    m_pTopRight->setGeometry(w - 141, 0, 141, bar);
    m_pBottomLeft->setGeometry(6, h - 9, 40, 9);
    m_pBottomRight->setGeometry(w - 46, h - 9, 40, 9);
    m_pLeftBottom->setGeometry(0, h - 40, 6, 40);
    m_pRightBottom->setGeometry(w - 6, h - 40, 6, 40);
    m_pClose->setGeometry(5, 3, 38, 26);

    // Icon and title centred together; a title wider than the dialog starts left of it.
    const int t = QFontMetrics(m_pTitle->font()).horizontalAdvance(m_pTitle->text());
    // The 30 pixels are the 25-pixel icon and a gap of 5. With w = 420 and t = 100, u is 145: the
    // icon spans 145 to 170 and the text starts at 175.
    const int u = (w - t - 30) / 2;
    m_pIcon->setGeometry(u, 5, 25, 25);
    m_pTitle->setGeometry(u + 30, 0, t + 30, bar);
}

bool CustomDialogFrame::mousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->pos().y() > TitleBarHeight - 1)
        return false;
    // Taken from the frame's corner because move() places that corner. Pressed at (130, 60) with
    // the host at (100, 50), the offset is (30, 10); a move to (200, 90) then puts the host at
    // (170, 80).
    m_dragOffset = event->globalPos() - m_pHost->frameGeometry().topLeft();
    m_bDragging = true;
    event->accept();
    return true;
}

bool CustomDialogFrame::mouseMove(QMouseEvent* event)
{
    // buttons() holds every button now down, so the host stops following while a second one is
    // pressed.
    if (event->buttons() != Qt::LeftButton || !m_bDragging)
        return false;
    m_pHost->move(event->globalPos() - m_dragOffset);
    event->accept();
    return true;
}

// Gets no event and so cannot tell the buttons apart: whichever release is passed on ends the
// drag.
void CustomDialogFrame::mouseRelease()
{
    m_bDragging = false;
}
