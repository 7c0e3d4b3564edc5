// Names a PTZ preset (new or renamed): a name of at most 32 bytes of UTF-8, never empty.
#pragma once

#include "widgets/CustomDialog.h"

class QLabel;
class QluLineEdit;
class QluPushButton;

namespace DEVICE {

class MonitorSpotPTZAddPresetBox : public CustomDialog
{
    Q_OBJECT
public:
    enum { MAX_NAME_BYTES = 32 };

    MonitorSpotPTZAddPresetBox(const QString& title, QWidget* parent);

    // Fills the edit, all of it selected.
    void setName(const QString& name);
    QString getNewName() const { return m_strName; }

public slots:
    void slot_enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_strName;
    QLabel* m_pLabel;
    QluLineEdit* m_pName;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
