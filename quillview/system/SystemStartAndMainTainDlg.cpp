/*
 * Edits one record of start-up switches and a timed computer restart with its user name, password,
 * interval and time. showEvent copies the stored record into the controls and slot_Enter copies
 * the controls back into a fresh one, so a field added to one needs its counterpart in the other.
 * The restart switch alone enables the four restart fields, through slot_CheckAutoReboot.
 * m_nStoredInterval carries an interval the list does not offer from the showing to OK.
 */
#include "SystemStartAndMainTainDlg.h"

#include "ChoiceList.h"
#include "LocalSettingStore.h"

#include "config/CCfgItem_SysMaintainSet.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CFieldText.h"

#include <QDateTime>

#include <cstring>

using UiText::Text;

namespace {

const unsigned int MAINTAIN_ITEM = 267;
const unsigned long MAINTAIN_BLOCK = 0x2000B;
const FormRow::Columns kColumns = {0, 255, 265, 200, 0, 0, 28};
// Fills the list in this order, and its first entry is also the interval remembered before
// anything has been read.
const int INTERVALS[] = {5, 7, 10, 15, 20, 25, 30};

} // namespace

SystemStartAndMainTainDlg::SystemStartAndMainTainDlg(QWidget* parent)
    : TitleViewBase(parent, true), m_nStoredInterval(INTERVALS[0])
{
    setMainTitle(Text("IDCS_SYSTEM_START_MAINTENANCE_SET"));
    setChildTitle(Text("IDCS_SYSTEM_START_MAINTENANCE_SET_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(1024, 400);
    m_pSection = new QluLabel(Text("IDCS_STARTUP_SETTINGS"), m_pBodyWidget);
    m_pAutoLogin = new QluCheckBox(Text("IDCS_NEXT_AUTO_LOGIN"), m_pBodyWidget);
    m_pAutoStart = new QluCheckBox(Text("IDCS_AUTO_START"), m_pBodyWidget);
    m_pAutoReboot = new QluCheckBox(Text("IDCS_AUTO_RESTART_COMPUTER"), m_pBodyWidget);
    m_pUserLabel = FormRow::Label("IDCS_USER_NAME", m_pBodyWidget);
    m_pUserName = new QluLineEdit(m_pBodyWidget);
    m_pPasswordLabel = FormRow::Label("IDCS_PASSWORD", m_pBodyWidget);
    m_pPassword = new QluLineEdit(m_pBodyWidget);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pIntervalLabel = FormRow::Label("IDCS_INTERVAL_DAY", m_pBodyWidget);
    m_pInterval = new QluComboBox(m_pBodyWidget);
    for (const int days : INTERVALS)
        m_pInterval->addItem(QString::number(days), days);
    m_pTimeLabel = FormRow::Label("IDCS_RESTART_TIME", m_pBodyWidget);
    m_pTime = new QluDateTimeEdit(m_pBodyWidget);
    m_pTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    connect(m_pAutoReboot, &QluCheckBox::stateChanged, this, &SystemStartAndMainTainDlg::slot_CheckAutoReboot);
    m_pAutoReboot->setChecked(true);
    // Called directly as well, so the fields match the switch whether or not setChecked sent a
    // signal.
    slot_CheckAutoReboot(m_pAutoReboot->checkState());
}

void SystemStartAndMainTainDlg::slot_CheckAutoReboot(int state)
{
    const bool on = state != Qt::Unchecked;
    // The casts give the braced list a single element type, which the loop needs. The login and
    // start switches are not involved: changing them leaves these fields as they are.
    for (QWidget* w : {static_cast<QWidget*>(m_pUserName), static_cast<QWidget*>(m_pPassword),
                       static_cast<QWidget*>(m_pInterval), static_cast<QWidget*>(m_pTime)})
        w->setEnabled(on);
}

void SystemStartAndMainTainDlg::showEvent(QShowEvent* event)
{
    TitleViewBase::showEvent(event);
    QDomDocument doc;
    // Without a readable item the controls keep what they show, which at a first showing is the
    // constructor's state with the restart switch on.
    if (!LocalSettingStore::ReadItem(MAINTAIN_ITEM, doc))
        return;
    _tagServer_Start_Maintain_Param record;
    // Zeroed first, so a field the document does not fill reads as off, 0 or empty text.
    std::memset(&record, 0, sizeof(record));
    CCfgItem_SysMaintainSet::xmlExplain(record, doc);
    m_pAutoLogin->setChecked(record.nAutoLogin != 0);
    m_pAutoStart->setChecked(record.nAutoStart != 0);
    // A change here also runs slot_CheckAutoReboot, so the fields below are enabled or disabled to
    // suit the stored switch.
    m_pAutoReboot->setChecked(record.nRestartPC != 0);
    m_pUserName->setText(CFieldText::Read(record.szUserName));
    m_pPassword->setText(CFieldText::Read(record.szPassword));
    // Remembered before the list is tried: with 12 stored, no entry matches, the list goes blank,
    // and OK without a choice stores 12 again.
    m_nStoredInterval = record.nIntervalDay;
    if (!ChoiceList::Select(m_pInterval, record.nIntervalDay))
        m_pInterval->setCurrentIndex(-1);
    // The stored number is milliseconds since the epoch, so 3600000 is 01:00:00 UTC, shown in
    // local time. The field displays hours, minutes and seconds only; the date is not visible.
    m_pTime->setDateTime(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(record.ullRebootTime)));
    // The record's copy has done its work once the field is filled; slot_Enter takes the password
    // from the field.
    std::memset(record.szPassword, 0, sizeof(record.szPassword));
}

void SystemStartAndMainTainDlg::slot_Enter()
{
    _tagServer_Start_Maintain_Param record;
    std::memset(&record, 0, sizeof(record));
    const QString user = m_pUserName->text();
    const QString password = m_pPassword->text();
    // Both texts are tested against the size of their own array before anything is copied, so a
    // text that does not fit stores nothing at all and leaves the page as it was.
    if (!LocalSettingStore::FitsField(user, sizeof(record.szUserName))
        || !LocalSettingStore::FitsField(password, sizeof(record.szPassword))) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_NAME_PASSWORD_TOO_LONG"), this);
        return;
    }
    record.nAutoLogin = m_pAutoLogin->isChecked() ? 1 : 0;
    record.nAutoStart = m_pAutoStart->isChecked() ? 1 : 0;
    record.nRestartPC = m_pAutoReboot->isChecked() ? 1 : 0;
    CFieldText::Write(record.szUserName, user);
    CFieldText::Write(record.szPassword, password);
    record.nIntervalDay = ChoiceList::Chosen(m_pInterval, m_nStoredInterval);
    // The reverse of the conversion in showEvent; the two must keep the same unit or the time
    // would shift with each OK.
    record.ullRebootTime = static_cast<tuint64>(m_pTime->dateTime().toMSecsSinceEpoch());
    LocalSettingStore::Store(*this, record, MAINTAIN_BLOCK, true);
    // Has to come after Store, which still needs the password in the record.
    std::memset(record.szPassword, 0, sizeof(record.szPassword));
}

void SystemStartAndMainTainDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_pSection->setGeometry(40, 20, 400, 26);
    m_pAutoLogin->setGeometry(265, 55, 400, 24);
    m_pAutoStart->setGeometry(265, 85, 400, 24);
    m_pAutoReboot->setGeometry(265, 115, 400, 24);
    // Rows follow each other every 40 pixels from 150 to 270. A further row would need 310 and run
    // into the buttons at 330, so they and the body's minimum height of 400 would have to move
    // too.
    FormRow(m_pUserLabel, m_pUserName).Place(kColumns, 150);
    FormRow(m_pPasswordLabel, m_pPassword).Place(kColumns, 190);
    FormRow(m_pIntervalLabel, m_pInterval).Place(kColumns, 230);
    FormRow(m_pTimeLabel, m_pTime).Place(kColumns, 270);
    m_pOKBtn->setGeometry(675, 330, 90, 32);
    m_pCancelBtn->setGeometry(555, 330, 90, 32);
}
