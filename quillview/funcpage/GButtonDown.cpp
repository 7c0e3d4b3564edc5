/*
 * Draws a header button by stacking picture widgets and swapping their pictures for each look. The
 * three look methods all go through applyLook, while the selected flag is separate: setSelected
 * changes no picture, so a caller pairs it with a look method. Enter and leave events consult the
 * flag, and a press sets it before telling the panel, which then resets the other buttons.
 */
#include "GButtonDown.h"

#include "skin/SkinPictures.h"
#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"

#include <QLabel>
#include <QResizeEvent>

GButtonDown::GButtonDown(const QString& iconPath, const QString& caption, QWidget* parent)
    : QWidget(parent), m_bSelected(false)
{
    // Later children lie above earlier ones, so this order puts the end pieces over the middle,
    // then the overlay, with icon and caption on top.
    m_pMiddle = new StretchImage(SkinPicture::PaneBtnNM, this);
    m_pLeft = new StretchImage(SkinPicture::PaneBtnNL, this);
    m_pRight = new StretchImage(SkinPicture::PaneBtnNR, this);
    m_pOverlay = new StretchImage(SkinPicture::SideBtnHover, this);
    m_pIcon = new AdaptImage(iconPath, this);
    m_pCaption = new QLabel(caption, this);
    m_pCaption->setObjectName(QStringLiteral("caption"));
    onImageNormal();
}

QString GButtonDown::caption() const { return m_pCaption->text(); }

void GButtonDown::setIconPath(const QString& iconPath) { m_pIcon->load(iconPath); }

// isHidden tells whether the overlay itself was hidden, so the answer holds even while the window
// around it is not shown.
bool GButtonDown::overlayShown() const { return !m_pOverlay->isHidden(); }

void GButtonDown::applyLook(const char* middle, const char* left, const char* right,
                            const char* overlay)
{
    m_strMiddle = QString::fromLatin1(middle);
    m_pMiddle->load(m_strMiddle);
    m_pLeft->load(QString::fromLatin1(left));
    m_pRight->load(QString::fromLatin1(right));
    // A look without an overlay only hides it; the picture loaded last stays in place until
    // another look replaces it.
    if (overlay)
        m_pOverlay->load(QString::fromLatin1(overlay));
    m_pOverlay->setVisible(overlay != nullptr);
}

void GButtonDown::onImageNormal()
{
    applyLook(SkinPicture::PaneBtnNM, SkinPicture::PaneBtnNL, SkinPicture::PaneBtnNR, nullptr);
}

void GButtonDown::onImageHover()
{
    applyLook(SkinPicture::PaneBtn_OM, SkinPicture::PaneBtn_OL, SkinPicture::PaneBtn_OR,
              SkinPicture::SideBtnHover);
}

void GButtonDown::onImageSelect()
{
    applyLook(SkinPicture::PaneBtn_Focus_M, SkinPicture::PaneBtn_Focus_L,
              SkinPicture::PaneBtn_Focus_R, SkinPicture::SideBtnPress);
}

void GButtonDown::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_bSelected)
        onImageHover();
}

void GButtonDown::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_bSelected)
        onImageNormal();
}

void GButtonDown::mousePressEvent(QMouseEvent*)
{
    m_bSelected = true;
    onImageSelect();
    emit sig_SelChanged(this);
}

void GButtonDown::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    // The middle spans the full width and the end pieces cover its ends. At 278 by 35 the right
    // piece starts at 238, the overlay is 268 by 31 and the caption 228 by 30.
    m_pMiddle->setGeometry(0, 0, w, h);
    m_pLeft->setGeometry(0, 0, 50, h);
    m_pRight->setGeometry(w - 40, 0, 40, h);
    m_pOverlay->setGeometry(5, 2, w - 10, h - 4);
    m_pIcon->setGeometry(10, 0, 30, 30);
    m_pCaption->setGeometry(50, 0, w - 50, h - 5);
}
