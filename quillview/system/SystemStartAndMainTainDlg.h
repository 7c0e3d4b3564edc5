// Start-up and maintenance settings (item 267): automatic login and start, and the automatic
// restart of the computer with its account, interval and time. The password is typed masked
// and is kept in memory only. A user name or password of 64 UTF-8 bytes or more is refused;
// a stored interval that is none of the list's is kept unless another is chosen.
#pragma once

#include "funcpage/TitleViewBase.h"

class QluCheckBox;
class QluComboBox;
class QluDateTimeEdit;
class QluLabel;
class QluLineEdit;

class SystemStartAndMainTainDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit SystemStartAndMainTainDlg(QWidget* parent);

    QluCheckBox* autoLoginBox() const { return m_pAutoLogin; }
    QluCheckBox* autoStartBox() const { return m_pAutoStart; }
    QluCheckBox* autoRebootBox() const { return m_pAutoReboot; }
    QluLineEdit* userEdit() const { return m_pUserName; }
    QluLineEdit* passwordEdit() const { return m_pPassword; }
    QluComboBox* intervalList() const { return m_pInterval; }
    QluDateTimeEdit* timeEdit() const { return m_pTime; }

protected slots:
    void slot_Enter() override;
    void slot_CheckAutoReboot(int state);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pSection;
    QluCheckBox* m_pAutoLogin;
    QluCheckBox* m_pAutoStart;
    QluCheckBox* m_pAutoReboot;
    QluLabel* m_pUserLabel;
    QluLineEdit* m_pUserName;
    QluLabel* m_pPasswordLabel;
    QluLineEdit* m_pPassword;
    QluLabel* m_pIntervalLabel;
    QluComboBox* m_pInterval;
    QluLabel* m_pTimeLabel;
    QluDateTimeEdit* m_pTime;
    int m_nStoredInterval;
};
