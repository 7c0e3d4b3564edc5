/*
 * Keeps three visible signs of a tab in step: a style property, the background picture and the
 * close cross. SetSelected sets all three, while the mouse entering or leaving changes only the
 * cross, falling back on the stored selection. Presses and closes go out as signals carrying the
 * tab's value, and acting on them is left to the receiver.
 */
#include "CTabButton.h"

#include "skin/SkinPictures.h"
#include "widgets/QluButton.h"
#include "widgets/SkinStyleSheet.h"

#include <QMouseEvent>
#include <QPalette>

namespace {

// The text keeps clear of the close cross at the left while the cross is shown; without it the
// text has the tab's whole width.
const int CLOSE_LEFT = 5;
const int CLOSE_SIZE = 17;
// 5 + 17 + 2 = 24, so in a tab 140 wide the margins leave 140 - 24 - 5 = 111 for the text beside
// the cross, and 130 without it.
const int TEXT_MARGIN = CLOSE_LEFT + CLOSE_SIZE + 2;

} // namespace

CTabButton::CTabButton(const QString& text, const QIcon& icon, QWidget* parent)
    : ElidedLabel(parent), m_Icon(icon), m_bSelected(false), m_dwValue(0)
{
    setFixedSize(TAB_WIDTH, TAB_HEIGHT);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    SetTitle(text);
    // The picture is the palette's Window brush, which a child widget paints itself only with this
    // on.
    setAutoFillBackground(true);
    m_pCloseBtn = new QluButton(this);
    m_pCloseBtn->setObjectName(QStringLiteral("tabCloseButton"));
    m_pCloseBtn->setGeometry(CLOSE_LEFT, CLOSE_LEFT, CLOSE_SIZE, CLOSE_SIZE);
    m_pCloseBtn->hide();
    connect(m_pCloseBtn, &QluButton::clicked, this, &CTabButton::slCloseClicked);
    // Must follow the creation of the cross, since it reaches ShowCloseButton, which uses the
    // pointer.
    SetSelected(false);
}

void CTabButton::LoadBackground(const QString& path)
{
    m_Image.load(path);
    QPalette look = palette();
    // A picture that fails to load leaves the image null, and the tab keeps the brush it had.
    if (!m_Image.isNull())
        look.setBrush(QPalette::Window,
                      QBrush(QPixmap::fromImage(m_Image.scaled(size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation))));
    setPalette(look);
}

void CTabButton::SetTitle(const QString& text)
{
    setText(text);
    setToolTip(text);
}

void CTabButton::SetSelected(bool selected)
{
    m_bSelected = selected;
    SkinStyleSheet::setLook(this, "selected", selected);
    LoadBackground(selected ? SkinPicture::TabSelect
                            : SkinPicture::TabNormal);
    ShowCloseButton(selected);
}

void CTabButton::ShowCloseButton(bool shown)
{
    m_pCloseBtn->setVisible(shown);
    // Top and bottom are the style sheet's padding.
    QMargins margins = contentsMargins();
    margins.setLeft(shown ? TEXT_MARGIN : CLOSE_LEFT);
    margins.setRight(CLOSE_LEFT);
    setContentsMargins(margins);
}

void CTabButton::slCloseClicked(bool) { emit sgCloseSignal(m_dwValue); }

void CTabButton::enterEvent(QEvent* event)
{
    ShowCloseButton(true);
    ElidedLabel::enterEvent(event);
}

void CTabButton::leaveEvent(QEvent* event)
{
    ShowCloseButton(m_bSelected);
    ElidedLabel::leaveEvent(event);
}

void CTabButton::mousePressEvent(QMouseEvent* event)
{
    emit sgSelectSignal(m_dwValue);
    // A label does not take the press: it goes on to the tab bar.
    ElidedLabel::mousePressEvent(event);
}

void CTabButton::resizeEvent(QResizeEvent* event)
{
    ElidedLabel::resizeEvent(event);
    // The brush was scaled to the old size, so the picture is scaled afresh.
    LoadBackground(m_bSelected ? SkinPicture::TabSelect
                               : SkinPicture::TabNormal);
}
