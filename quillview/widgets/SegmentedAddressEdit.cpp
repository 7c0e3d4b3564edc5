/*
 * Keeps an ordered list of part editors and treats them as one address. Text goes in through
 * setPartTexts or by typing; either way a part's textChanged leads to slot_textchanged, which
 * joins all parts again and emits both signals. Subclasses call setParts before anything else can
 * work on parts, and draw the separators themselves.
 */
#include "SegmentedAddressEdit.h"

#include "AddressPartLineEdit.h"
#include "SkinEditBackground.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegExpValidator>

SegmentedAddressEdit::SegmentedAddressEdit(QWidget* parent, QChar separator)
    : QFrame(parent)
    , m_separator(separator)
{
}

void SegmentedAddressEdit::setParts(const QVector<AddressPartLineEdit*>& parts)
{
    // Meant to be called once: it installs a layout on this frame and connects every part, and a
    // widget takes only one layout.
    m_parts = parts;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (AddressPartLineEdit* p : parts)
        layout->addWidget(p, 0);
    for (int i = 0; i + 1 < parts.size(); ++i) {
        QWidget::setTabOrder(parts[i], parts[i + 1]);
        parts[i]->setNextPart(parts[i + 1]);
    }
    for (AddressPartLineEdit* p : parts)
        connect(p, &QLineEdit::textChanged, this, &SegmentedAddressEdit::slot_textchanged);
}

AddressPartLineEdit* SegmentedAddressEdit::part(int p) const
{
    // Out-of-range positions give null, which the move methods use to stop at either end.
    return p >= 0 && p < m_parts.size() ? m_parts[p] : nullptr;
}

QStringList SegmentedAddressEdit::partTexts() const
{
    QStringList texts;
    for (const AddressPartLineEdit* p : m_parts)
        texts << p->text();
    return texts;
}

void SegmentedAddressEdit::setPartTexts(const QStringList& texts)
{
    // A list that is too short empties the remaining parts, and surplus texts are ignored. Each
    // part that changes sends its own report, so receivers also see mixtures of old and new parts
    // on the way.
    for (int i = 0; i < m_parts.size(); ++i)
        m_parts[i]->setText(texts.value(i));
}

bool SegmentedAddressEdit::setWholeText(const QString& text, const QString& pattern)
{
    QRegExpValidator whole{QRegExp(pattern)};
    // validate() takes its text by non-const reference, so it works on a copy and the caller's
    // text is what gets split.
    QString copy = text;
    int pos = 0;
    if (whole.validate(copy, pos) != QValidator::Acceptable) {
        setPartTexts(QStringList());
        return false;
    }
    setPartTexts(text.split(m_separator));
    return true;
}

bool SegmentedAddressEdit::fillWhenAPartIsEmpty(const QString& filler)
{
    // A null QString equals an empty one, so this finds any part without text.
    if (!partTexts().contains(QString()))
        return false;
    // Parts that already had text are overwritten too, not just the empty ones.
    setPartTexts(QVector<QString>(partCount(), filler).toList());
    return true;
}

bool SegmentedAddressEdit::everyPart(const std::function<bool(const QString&)>& accept) const
{
    // Stops at the first refused part; with no parts the result is true.
    for (const AddressPartLineEdit* p : m_parts)
        if (!accept(p->text()))
            return false;
    return true;
}

void SegmentedAddressEdit::moveBackspace(int p)
{
    AddressPartLineEdit* before = p > 0 ? part(p - 1) : nullptr;
    if (!before)
        return;
    QString text = before->text();
    if (!text.isEmpty()) {
        text.chop(1);
        // Goes through textChanged, so the shortened address is reported before the focus moves.
        before->setText(text);
    }
    before->setFocus(Qt::OtherFocusReason);
    before->setCursorPosition(before->text().length());
}

void SegmentedAddressEdit::moveLeft(int p)
{
    AddressPartLineEdit* before = p > 0 ? part(p - 1) : nullptr;
    if (!before)
        return;
    before->setFocus(Qt::OtherFocusReason);
    before->setCursorPosition(before->text().length());
}

void SegmentedAddressEdit::moveRight(int p)
{
    // The test of p matters: for -1, part(p + 1) would otherwise be the first part.
    AddressPartLineEdit* after = p >= 0 ? part(p + 1) : nullptr;
    if (!after)
        return;
    after->setFocus(Qt::OtherFocusReason);
    after->setCursorPosition(0);
}

void SegmentedAddressEdit::slot_textchanged(QString)
{
    // The changed part's own text is not used; the whole address is rebuilt. For parts 10, 0,
    // empty and 1 with a dot as separator this gives "10.0..1".
    const QString text = partTexts().join(m_separator);
    emit textchanged(text);
    emit textedited(text);
}

void SegmentedAddressEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    {
        // The inner block ends this painter before QFrame paints, since a widget can have only one
        // active painter at a time.
        QPainter painter(this);
        paintSeparators(painter);
    }
    QFrame::paintEvent(event);
}
