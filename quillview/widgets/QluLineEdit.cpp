#include "QluLineEdit.h"

#include "SkinEditBackground.h"

#include "config/CAppHelper.h"

#include <QValidator>

namespace {

int Utf8Length(QChar c) { return c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3; }

// Keeps a text within a number of UTF-8 bytes. What does not fit goes from just before the
// cursor, where a typed or pasted text ends, so the text already there stays whole.
class CUtf8BytesValidator : public QValidator
{
public:
    CUtf8BytesValidator(int bytes, QObject* parent) : QValidator(parent), m_nBytes(bytes) {}

    State validate(QString& input, int& pos) const override
    {
        int excess = input.toUtf8().size() - m_nBytes;
        while (excess > 0 && pos > 0 && pos <= input.size()) {
            // A surrogate pair is one character of four bytes.
            const bool pair = pos >= 2 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate();
            const int units = pair ? 2 : 1;
            excess -= pair ? 4 : Utf8Length(input.at(pos - 1));
            input.remove(pos - units, units);
            pos -= units;
        }
        if (excess > 0) {
            CAppHelper::StringCutBytesByUTF8(input, m_nBytes);
            pos = qMin(pos, static_cast<int>(input.size()));
        }
        return Acceptable;
    }

private:
    int m_nBytes;
};

} // namespace

QluLineEdit::QluLineEdit(QWidget* parent)
    : QLineEdit(parent), m_nMaxBytes(-1)
{
    init();
}

QluLineEdit::QluLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), m_nMaxBytes(-1)
{
    init();
}

void QluLineEdit::init()
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void QluLineEdit::setMaxBytes(int bytes)
{
    const QValidator* old = dynamic_cast<const CUtf8BytesValidator*>(validator());
    m_nMaxBytes = bytes < 0 ? -1 : bytes;
    setValidator(m_nMaxBytes < 0 ? nullptr : new CUtf8BytesValidator(m_nMaxBytes, this));
    delete old;
    if (m_nMaxBytes >= 0 && text().toUtf8().size() > m_nMaxBytes) {
        QString held = text();
        CAppHelper::StringCutBytesByUTF8(held, m_nMaxBytes);
        setText(held);
    }
}

void QluLineEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QLineEdit::paintEvent(event);
}
