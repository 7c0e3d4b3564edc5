// A time edit on the skin's edit background, without context menu; a click selects the
// section under the pointer (SectionClickSelect).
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
