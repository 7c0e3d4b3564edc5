/*
 * Turns clicks on a set of type toggles into one filter mask. Each added toggle contributes its
 * bits to the mask of the "all" toggle; a click on a toggle updates m_selectMask, and the board
 * emits either that or the full mask. The reset methods restore "all" without emitting. Adding a
 * toggle does not place it, so resizeItem has to run afterwards, and boardHeight is current after
 * that call.
 */
#include "LogBoard.h"

#include "OptionButton.h"

#include "Lexa.h"

#include <QFontMetrics>

namespace {

int TextWidth(const OptionButton* button)
{
    return QFontMetrics(button->font()).horizontalAdvance(button->text());
}

} // namespace

LogBoard::LogBoard(QWidget* parent)
    : QLabel(parent)
    , m_pTitle(new QLabel(this))
    , m_pAllButton(new OptionButton(LANGUAGE_SRC_GetResourceString("IDCS_ALL"), this))
    , m_nHeight(40)
    , m_selectMask(0)
{
    m_pTitle->setObjectName(QStringLiteral("boardTitle"));
    m_pTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pAllButton->setSelect(true);
    // The all-toggle is never deselected by its own click.
    connect(m_pAllButton, &QPushButton::clicked, this, &LogBoard::slot_clickedAllBtn);
}

LogBoard::~LogBoard()
{
    clear();
}

void LogBoard::setTitle(const QString& title)
{
    m_pTitle->setText(title);
}

void LogBoard::addSubButton(const QString& text, unsigned int mask)
{
    auto* button = new OptionButton(text, this);
    button->setMask(mask);
    button->setSelect(false);
    button->show();
    m_subButtons.append(button);
    connect(button, &OptionButton::sig_sendSelectAndMask, this, &LogBoard::slot_clickedSubBtn);
    m_pAllButton->setMask(m_pAllButton->mask() | mask);
}

tuint32 LogBoard::getSelectMask() const
{
    if (m_pAllButton->isSelect())
        return m_pAllButton->mask();
    tuint32 mask = 0;
    for (const OptionButton* button : m_subButtons) {
        if (button->isSelect())
            mask |= button->mask();
    }
    return mask;
}

// With types 1 and 2, selecting both emits 1 and then 3. Deselecting 1 emits 2, and deselecting 2
// leaves zero, which falls back to "all" and emits 3 again, so a click never reports an empty
// choice while toggles have bits.
void LogBoard::slot_clickedSubBtn(bool select, tuint32 mask)
{
    if (select)
        m_selectMask |= mask;
    else
        m_selectMask &= ~mask;
    if (m_selectMask != 0) {
        m_pAllButton->setSelect(false);
        emit sig_sendMask(m_selectMask);
    } else {
        m_pAllButton->setSelect(true);
        emit sig_sendMask(m_pAllButton->mask());
    }
}

void LogBoard::slot_clickedAllBtn()
{
    resetAllButtonState();
    emit sig_sendMask(m_pAllButton->mask());
}

void LogBoard::resetAllButtonState()
{
    for (OptionButton* button : m_subButtons)
        button->setSelect(false);
    m_pAllButton->setSelect(true);
    m_selectMask = 0;
}

void LogBoard::removeAllButton()
{
    clear();
    m_pAllButton->setMask(0);
    m_pAllButton->setSelect(true);
    m_selectMask = 0;
}

// Leaves both masks as they are; removeAllButton resets them for a board that is filled again.
void LogBoard::clear()
{
    qDeleteAll(m_subButtons);
    m_subButtons.clear();
}

void LogBoard::resizeItem(int, int, int width, int)
{
    m_pTitle->setGeometry(0, 0, 120, 20);
    m_pAllButton->setGeometry(135, 0, TextWidth(m_pAllButton), 20);
    int x = 135 + TextWidth(m_pAllButton) + 15;
    int y = 0;
    for (int i = 0; i < m_subButtons.size(); ++i) {
        OptionButton* button = m_subButtons[i];
        const int w = TextWidth(button);
        // The first toggle stays beside "all" even if it is too wide. With width 400 and "all" 30
        // wide, toggles start at 180: one of 100 fits, the next would need 295 + 100 + 15 = 410,
        // so it wraps to x 135, y 30, and the height becomes 70.
        if (i > 0 && x + w + 15 > width) {
            x = 135;
            y += 30;
        }
        button->setGeometry(x, y, w, 20);
        x += w + 15;
    }
    m_nHeight = 40 + y;
}
