// A time edit on the skin's edit background, without context menu.
#pragma once

#include <QTimeEdit>

class QluTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit QluTimeEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
