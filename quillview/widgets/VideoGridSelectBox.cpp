/*
 * Fills a menu with picture buttons row by row and passes a button's choice on as its own signal
 * before hiding. The layout's current count gives the next button's place and the menu's new size.
 */
#include "VideoGridSelectBox.h"

#include "VideoGridSelectButton.h"

#include <QGridLayout>

// At least one column is kept because addItem divides by m_nColumns.
VideoGridSelectBox::VideoGridSelectBox(int columns, QWidget* parent)
    : QMenu(parent)
    , m_pLayout(new QGridLayout)
    , m_nColumns(qMax(1, columns))
{
    m_pLayout->setContentsMargins(2, 5, 2, 5);
    m_pLayout->setSpacing(0);
    setLayout(m_pLayout);
}

void VideoGridSelectBox::addItem(const QString& imagePath, int splitCount)
{
    auto* button = new VideoGridSelectButton(splitCount, this);
    button->setFixedSize(43, 36);
    button->setStyleSheet(
        QStringLiteral("VideoGridSelectButton { border-image: url(%1) 0 43 0 86; }"
                       "VideoGridSelectButton:hover { border-image: url(%1) 0 129 0 0; }"
                       "VideoGridSelectButton:pressed { border-image: url(%1) 0 86 0 43; }"
                       "VideoGridSelectButton:disabled { border-image: url(%1) 0 0 0 129; }")
            .arg(imagePath));
    // The owner hears the choice before the menu closes.
    connect(button, &VideoGridSelectButton::sig_select, this, &VideoGridSelectBox::sig_select);
    connect(button, &VideoGridSelectButton::sig_select, this, &VideoGridSelectBox::slot_select);
    // With 4 columns the sixth button has n = 5 and lands in row 1, column 1.
    const int n = m_pLayout->count();
    m_pLayout->addWidget(button, n / m_nColumns, n % m_nColumns);
    // The margins add 4 to the width and 10 to the height: with 4 columns, 3 buttons give 133 x 46
    // and 5 give 176 x 82.
    const int count = n + 1;
    if (count < m_nColumns)
        resize(count * 43 + 4, 46);
    else
        resize(m_nColumns * 43 + 4, ((count - 1) / m_nColumns) * 36 + 46);
}

void VideoGridSelectBox::slot_select(int)
{
    hide();
}
