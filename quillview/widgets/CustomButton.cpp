#include "CustomButton.h"

#include "skin/SkinPictures.h"
#include "FocusFreePainting.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

// The background sprite: hover look in x 0 to 61, pressed look in x 62 to 123, each a left
// cap of 11, a middle of 40 and a right cap of 11 pixels, 28 pixels high.
void drawBackground(QPainter& p, const QPixmap& sprite, int x0, int w, int h)
{
    p.drawPixmap(QRect(0, 0, 11, h), sprite, QRect(x0, 0, 11, 28));
    p.drawPixmap(QRect(11, 0, w - 22, h), sprite, QRect(x0 + 11, 0, 40, 28));
    p.drawPixmap(QRect(w - 11, 0, 11, h), sprite, QRect(x0 + 51, 0, 11, 28));
}

} // namespace

CustomButton::CustomButton(QWidget* parent)
    : QPushButton(parent)
{
    init();
}

CustomButton::CustomButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    init();
}

void CustomButton::init()
{
    setIconSize(QSize(22, 22));
    m_bHover = false;
    m_bPressed = false;
}

void CustomButton::paintEvent(QPaintEvent*)
{
    if (m_bHover || m_bPressed) {
        QPainter p(this);
        drawBackground(p, QPixmap(SkinPicture::toolbar_btn_background),
                       m_bHover ? 0 : 62, width(), height());
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    FocusFreePainting::draw(this, QStyle::CE_PushButton, option);
}

QString CustomButton::shownText() const
{
    // A layout gives a button less than it asks for only where the strip has no more room:
    // the text gives up what is missing.
    const int missing = sizeHint().width() - width();
    if (missing <= 0 || text().isEmpty())
        return text();
    const QFontMetrics metrics = fontMetrics();
    return metrics.elidedText(text(), Qt::ElideRight,
                              qMax(0, metrics.horizontalAdvance(text()) - missing));
}

bool CustomButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(event);
}

void CustomButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    if (!isEnabled())
        return;
    m_bHover = true;
    m_bPressed = false;
    update();
}

void CustomButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (!isEnabled())
        return;
    m_bHover = false;
    m_bPressed = false;
    update();
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    m_bHover = false;
    m_bPressed = true;
    if (isEnabled())
        update();
}

void CustomButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    m_bHover = false;
    m_bPressed = false;
    if (isEnabled())
        update();
}
