#include "PortLineEdit.h"

#include "UiText.h"
#include "Vyre_MessageBox.h"

#include <QIntValidator>
#include <QKeyEvent>

using UiText::Text;

namespace {

// Qt 5's integer validator calls a number above the top "Intermediate" while it has no more
// digits than the top, so 70000 could be typed into a field of 10 to 65535. With no negative
// numbers in the range, more typing only makes such a number larger: it is refused.
class CRangeValidator : public QIntValidator
{
public:
    CRangeValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}

    State validate(QString& input, int& pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        if (state != Intermediate || bottom() < 0)
            return state;
        bool number = false;
        const qlonglong value = locale().toLongLong(input, &number);
        return number && value > top() ? Invalid : state;
    }
};

} // namespace

PortLineEdit::PortLineEdit(QWidget* parent)
    : QluLineEdit(parent)
{
    init();
}

PortLineEdit::PortLineEdit(const QString& text, QWidget* parent)
    : QluLineEdit(text, parent)
{
    init();
}

void PortLineEdit::init()
{
    m_pValidator = new CRangeValidator(MIN_PORT, MAX_PORT, this);
    setValidator(m_pValidator);
}

void PortLineEdit::setBottom(int bottom)
{
    m_pValidator->setBottom(bottom);
}

void PortLineEdit::setTop(int top)
{
    m_pValidator->setTop(top);
}

void PortLineEdit::setRange(int bottom, int top)
{
    m_pValidator->setRange(bottom, top);
}

int PortLineEdit::bottom() const
{
    return m_pValidator->bottom();
}

int PortLineEdit::top() const
{
    return m_pValidator->top();
}

void PortLineEdit::setDeviceValue(int value)
{
    m_nDeviceValue = value;
    m_bHasDeviceValue = true;
    setText(QString::number(value));
}

int PortLineEdit::value() const
{
    return givesDeviceValue() ? m_nDeviceValue : text().trimmed().toInt();
}

bool PortLineEdit::isInRange() const
{
    bool number = false;
    const int typed = text().trimmed().toInt(&number);
    return number && typed >= bottom() && typed <= top();
}

bool PortLineEdit::isLocked() const
{
    return isHidden() || !isEnabled();
}

// A locked field holds what the user left in it, which may be nothing or out of range: the
// device's own value goes back instead.
bool PortLineEdit::givesDeviceValue() const
{
    return m_bHasDeviceValue && isLocked() && !isInRange();
}

bool PortLineEdit::checkRange(const QString& caption, QWidget* boxParent)
{
    if (isInRange() || givesDeviceValue())
        return true;
    const QString message = Text("IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D")
                                .arg(caption, QString::number(bottom()), QString::number(top()));
    Vyre_MessageBox::Error(message, boxParent);
    setFocus();
    selectAll();
    return false;
}

void PortLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Plus)
        return;
    QluLineEdit::keyPressEvent(event);
}
