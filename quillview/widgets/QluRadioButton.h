// A radio button with the skin's indicator, drawn without the focus look.
#pragma once

#include <QRadioButton>

class QluRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit QluRadioButton(QWidget* parent = nullptr);
    explicit QluRadioButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
