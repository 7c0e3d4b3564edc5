/*
 * Wraps a QluButton and switches its look, width and corner pieces together through applyLook. A
 * click only sets the flag and emits sig_select; the selected look comes from the owner calling
 * onSelect. Hover changes are ignored while the flag is set, so the owner must keep flag and look
 * in step.
 */
#include "ShortCutButton.h"

#include "QluButton.h"
#include "SkinStyleSheet.h"

#include <QIcon>
#include <QLabel>
#include <QVariant>

namespace {

// Width of the corner pieces, and how far an unselected button stays short of the widget's right
// edge.
const int kCorner = 11;

} // namespace

ShortCutButton::ShortCutButton(int index, const QString& iconPath, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_bSelected(false)
    , m_nIndex(index)
    , m_pButton(new QluButton(text, this))
    , m_pTopCorner(new QLabel(parent))
    , m_pBottomCorner(new QLabel(parent))
{
    m_pButton->setIcon(QIcon(iconPath));
    connect(m_pButton, &QluButton::clicked, this, &ShortCutButton::slot_clicked);
    m_pTopCorner->setObjectName(QStringLiteral("shortCutTopCorner"));
    m_pBottomCorner->setObjectName(QStringLiteral("shortCutBottomCorner"));
    onNormal();
}

void ShortCutButton::applyLook(const char* look, bool wide, bool corners)
{
    // The style sheet picks the picture by this property, and setLook makes the style look at it
    // again.
    SkinStyleSheet::setLook(m_pButton, "look", QString::fromLatin1(look));
    m_pButton->setGeometry(0, 0, wide ? width() : width() - kCorner, height());
    m_pTopCorner->setVisible(corners && m_nIndex != 0);
    m_pBottomCorner->setVisible(corners);
}

void ShortCutButton::onNormal()
{
    applyLook("normal", false, false);
}

void ShortCutButton::onHover()
{
    applyLook("hover", false, false);
}

void ShortCutButton::onSelect()
{
    applyLook("selected", true, true);
}

void ShortCutButton::slot_clicked(bool)
{
    // Set before the signal, so a receiver already finds this button selected.
    m_bSelected = true;
    emit sig_select(this);
}

void ShortCutButton::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_bSelected)
        onHover();
}

void ShortCutButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_bSelected)
        onNormal();
}

void ShortCutButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Follows the same width rule as applyLook: in a widget 211 wide the button takes 211 when
    // selected, otherwise 200.
    m_pButton->setGeometry(0, 0, m_bSelected ? width() : width() - kCorner, height());
    placeCorners();
}

void ShortCutButton::placeCorners()
{
    // In the strip's coordinates, just above and just below the button's right end.
    const int w = width(), top = y();
    // With the widget at y 31, 211 wide and 30 high, the upper piece covers y 19 to 30 and the
    // lower one starts at y 61, both at x 200.
    m_pTopCorner->setGeometry(w - kCorner, top - 12, kCorner, 12);
    m_pBottomCorner->setGeometry(w - kCorner, top + height(), kCorner, 12);
}
