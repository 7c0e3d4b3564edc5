/*
 * Turns a click into sig_select carrying the split count given at construction.
 */
#include "VideoGridSelectButton.h"

VideoGridSelectButton::VideoGridSelectButton(int splitCount, QWidget* parent)
    : QluButton(parent)
    , m_nSplitCount(splitCount)
{
    connect(this, &QluButton::clicked, this, &VideoGridSelectButton::slot_clicked);
}

void VideoGridSelectButton::slot_clicked(bool)
{
    emit sig_select(m_nSplitCount);
}
