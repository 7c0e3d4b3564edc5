/*
 * Composes the box from child widgets placed at absolute coordinates. Setting the icon or the text
 * ends in adjustPos, which derives the height from the text label's current size and moves every
 * piece to match.
 */
#include "DescriptionLabel.h"

#include "skin/SkinPictures.h"
#include "widgets/StretchImage.h"

#include <QImage>

namespace {

const int BOX_WIDTH = 300;
const int ICON_SIZE = 63;

// 0 for a picture that cannot be loaded; its cap then vanishes and the middle piece fills the gap.
int PictureWidth(const QString& path) { return QImage(path).width(); }

} // namespace

DescriptionLabel::DescriptionLabel(QWidget* parent) : QLabel(parent), m_nHeight(99)
{
    const QString left = SkinPicture::DescriptBoxLeft;
    const QString right = SkinPicture::DescriptBoxRig;
    m_pLeft = new StretchImage(left, this);
    m_pMiddle = new StretchImage(SkinPicture::DescriptBoxMid, this);
    m_pRight = new StretchImage(right, this);
    m_pIcon = new QLabel(this);
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("descriptionText"));
    m_nLeftWidth = PictureWidth(left);
    m_nRightWidth = PictureWidth(right);
}

void DescriptionLabel::setIcon(const QString& path)
{
    m_pIcon->setStyleSheet(QStringLiteral("image: url(%1);").arg(path));
    adjustPos();
}

void DescriptionLabel::setText(const QString& text)
{
    m_pText->setText(text);
    m_pText->adjustSize();
    adjustPos();
}

void DescriptionLabel::adjustPos()
{
    const int a = m_pText->width();
    const int b = m_pText->height();
    // The two cases meet at 63, as 63 + 36 is 99. A text 80 high gives a box of 116, with the icon
    // at y 26 and the text at y 18.
    m_nHeight = b > ICON_SIZE ? b + 36 : 99;
    m_pLeft->setGeometry(0, 0, m_nLeftWidth, m_nHeight);
    m_pMiddle->setGeometry(m_nLeftWidth, 0, BOX_WIDTH - m_nLeftWidth - m_nRightWidth, m_nHeight);
    m_pRight->setGeometry(BOX_WIDTH - m_nRightWidth, 0, m_nRightWidth, m_nHeight);
    m_pIcon->setGeometry(18, (m_nHeight - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE);
    m_pText->setGeometry(100, (m_nHeight - b) / 2, a, b);
}
