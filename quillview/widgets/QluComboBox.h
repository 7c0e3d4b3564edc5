// A combo box on the skin's edit background, with a plain list in a frameless translucent
// pop-up, drawn without the focus look and without context menu.
#pragma once

#include <QComboBox>

class QluComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QluComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
};
