// Asks for one name (of a view, when it is created, renamed or saved). An empty name, or one
// of spaces only, is refused with an error box and the dialog stays open.
#pragma once

#include "CustomDialog.h"

class QluLabel;
class QluLineEdit;
class QluPushButton;

class ModifyNameDlg : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int MaxNameBytes = 60;

    explicit ModifyNameDlg(const QString& title, QWidget* parent = nullptr);

    // Puts the text in the field, all of it selected.
    void setName(const QString& name);
    // The name without surrounding white space, cut to at most 60 UTF-8 bytes on a character
    // boundary.
    QString getName() const;

public slots:
    void slot_ButtonOK();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pCaption;
    QluLineEdit* m_pName;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};
