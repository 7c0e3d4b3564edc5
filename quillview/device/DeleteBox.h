// Asks whether an entry (an e-mail receiver, a device user) is to be deleted: Yes accepts.
#pragma once

#include "widgets/CustomDialog.h"

class AdaptImage;
class QLabel;
class QluPushButton;

namespace DEVICE {

class DeleteBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit DeleteBox(QWidget* parent);

public slots:
    void slot_yes();
    void slot_no();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_pIcon;
    QLabel* m_pText;
    QWidget* m_pRule;
    QluPushButton* m_pYes;
    QluPushButton* m_pNo;
};

} // namespace DEVICE
