// A pop-up menu without window frame, on a translucent background that the style sheet's
// menu picture covers.
#pragma once

#include <QMenu>

class QluMenu : public QMenu
{
    Q_OBJECT
public:
    explicit QluMenu(QWidget* parent = nullptr);
    explicit QluMenu(const QString& title, QWidget* parent = nullptr);

private:
    void init();
};
