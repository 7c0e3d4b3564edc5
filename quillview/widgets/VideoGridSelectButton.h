// A picture button of the split chooser (VideoGridSelectBox) standing for one screen-split
// count of the live view's display grid.
#pragma once

#include "QluButton.h"

class VideoGridSelectButton : public QluButton
{
    Q_OBJECT
public:
    VideoGridSelectButton(int splitCount, QWidget* parent = nullptr);

    int splitCount() const { return m_nSplitCount; }

signals:
    void sig_select(int splitCount);

private slots:
    void slot_clicked(bool checked);

private:
    int m_nSplitCount;
};
