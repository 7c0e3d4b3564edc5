// A spin box for decimals on the skin's edit background; it keeps the standard context menu.
#pragma once

#include <QDoubleSpinBox>

class QluDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit QluDoubleSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
