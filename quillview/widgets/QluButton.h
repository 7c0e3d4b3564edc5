// A push button drawn without the focus look; widgets with their own sprite style sheets
// (close buttons, tool bar buttons, arrow buttons) build on it.
#pragma once

#include <QPushButton>

class QluButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QluButton(QWidget* parent = nullptr);
    explicit QluButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
