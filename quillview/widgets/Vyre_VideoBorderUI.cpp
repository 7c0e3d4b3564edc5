/*
 * Surrounds a content widget with eight stretched pictures. The constructor creates them as
 * children, and resizeEvent places them and the content from the new size.
 */
#include "Vyre_VideoBorderUI.h"

#include "skin/SkinPictures.h"
#include "StretchImage.h"

#include <QResizeEvent>

namespace {

const int kEdge = 8;

// The name fills the placeholder in the skin's path format; the new piece belongs to `parent`.
StretchImage* piece(const char* name, QWidget* parent)
{
    return new StretchImage(QString(SkinPicture::DisplayFrameFormat).arg(QLatin1String(name)), parent);
}

} // namespace

Vyre_VideoBorderUI::Vyre_VideoBorderUI(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_pContentWidget(nullptr)
    , m_pLeft(piece("Left", this))
    , m_pRight(piece("Right", this))
    , m_pTop(piece("Top", this))
    , m_pBottom(piece("Bottom", this))
    , m_pLeftTop(piece("LeftTop", this))
    , m_pRightTop(piece("RightTop", this))
    , m_pLeftBottom(piece("LeftBottom", this))
    , m_pRightBottom(piece("RightBottom", this))
{
}

void Vyre_VideoBorderUI::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 400 x 300, the left edge is 8 x 284 at (0, 8) and the content 384 x 284 at (8, 8).
    const int w = event->size().width(), h = event->size().height(), e = kEdge;
    m_pLeft->setGeometry(0, e, e, h - 2 * e);
    m_pRight->setGeometry(w - e, e, e, h - 2 * e);
    m_pTop->setGeometry(e, 0, w - 2 * e, e);
    m_pBottom->setGeometry(e, h - e, w - 2 * e, e);
    m_pLeftTop->setGeometry(0, 0, e, e);
    m_pRightTop->setGeometry(w - e, 0, e, e);
    m_pLeftBottom->setGeometry(0, h - e, e, e);
    m_pRightBottom->setGeometry(w - e, h - e, e, e);
    // Null until a view controller stores its pane.
    if (m_pContentWidget)
        m_pContentWidget->setGeometry(e, e, w - 2 * e, h - 2 * e);
}
