// A combo box on the skin's edit background, with a plain list in a frameless translucent
// pop-up, drawn without the focus look and without context menu. The pop-up is made when it
// first opens (showPopup); view() asked before then gives Qt's own list.
#pragma once

#include <QComboBox>

class QluComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QluComboBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void skinPopUp();

    bool m_bPopUpSkinned;
};
