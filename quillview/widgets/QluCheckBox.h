// A check box with the skin's indicator, drawn without the focus look.
#pragma once

#include <QCheckBox>

class QluCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit QluCheckBox(QWidget* parent = nullptr);
    explicit QluCheckBox(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
