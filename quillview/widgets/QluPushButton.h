// The skinned push button of dialogs and pages: the style sheet draws it from the LogBtn
// strip; it is drawn without the focus look.
#pragma once

#include <QPushButton>

class QluPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QluPushButton(QWidget* parent = nullptr);
    explicit QluPushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
