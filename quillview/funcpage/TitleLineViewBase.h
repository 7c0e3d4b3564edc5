// TitleViewBase with a thin gradient line under the title band, at (0, 140, page width, 1).
// Derived pages follow the notes of TitleViewBase.
#pragma once

#include "TitleViewBase.h"

class TitleLineViewBase : public TitleViewBase
{
    Q_OBJECT
public:
    TitleLineViewBase(QWidget* parent, bool scrolling);

protected:
    void resizeEvent(QResizeEvent* event) override;

    QLabel* m_pLine;
};
