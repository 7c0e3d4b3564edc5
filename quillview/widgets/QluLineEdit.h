// A one-line edit on the skin's edit background, without focus ring or context menu.
#pragma once

#include <QLineEdit>

class QluLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QluLineEdit(QWidget* parent = nullptr);
    explicit QluLineEdit(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
};
