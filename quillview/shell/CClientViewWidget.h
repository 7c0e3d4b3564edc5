// The main window's area for tabbed views: it keeps the top widget of every view it holds
// filling it (a floating view's top widget lives in its floating window instead).
#pragma once

#include <QFrame>

class CClientViewWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CClientViewWidget(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
