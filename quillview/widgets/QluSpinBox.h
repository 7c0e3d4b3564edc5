// A spin box on the skin's edit background, without context menu.
#pragma once

#include <QSpinBox>

class QluSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit QluSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
