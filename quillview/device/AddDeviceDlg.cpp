/*
 * Registers a device from the operator's input, either after a test login or directly when the
 * device reports by itself. slot_Enter checks the form and copies it into members;
 * convertDataToStruct starts the login, OnWaitForResult stores the reply under m_ReplyLock, and a
 * queued signal brings the result to slot_ProcessNormalAddDevice, which calls addDevice. The
 * default stream entry waits in m_nPendingStream until slot_DeviceSaved hears that the save
 * succeeded. Two counters and a flag keep the answers of cancelled logins from adding a device. A
 * trip to the area page and back keeps the form, while another show resets it.
 */
#include "AddDeviceDlg.h"

#include "skin/SkinPictures.h"
#include "CDeviceLookup.h"
#include "CGetStringByNodeType.h"
#include "DeviceSearchOnLiveDlg.h"
#include "config/CAppHelper.h"
#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "CErrorCodeString.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/LinkButton.h"
#include "config/CAppBasicConfig.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/FormRow.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CBufferData.h"
#include "CConfigPack.h"
#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMarkupSTL.h"
#include "CMySingleLock.h"
#include "CSingleton.h"
#include "CTypeCheck.h"
#include "ConfigPackStruct.h"
#include "Pylon.h"
#include "StreamHeader.h"
#include "Tessel.h"

#include <QDomDocument>
#include <QHideEvent>
#include <QRegExpValidator>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstring>
#include <list>

using UiText::Text;

namespace {

typedef CTypeCheck::CPUTypeCheck PUType;

const int kRowPitch = 40;
const int kTop = 20;
const FormRow::Columns kColumns = {0, 290, 300, 180, 490, 400, 28};
const int kAreaRole = Qt::UserRole + 1; // 33
const unsigned int kDefaultStreamItem = 0x2000A;
const unsigned int kUserRightItem = 270;
const unsigned int kCreateAreaCmd = 0x102039;
const unsigned int kConnectLimitCode = 0x20000021;
const int kNameBytes = 60;
const int kUserBytes = 60;
const int kPasswordBytes = 32;

// The decimal value of a top-level element, searched from the start of the reply; false when
// the element is missing or holds no number.
bool ReadElement(const std::string& reply, const char* name, long long& value)
{
    // A fresh parser for each lookup starts at the top again, so the order of the elements in the
    // reply does not matter.
    CMarkupSTL doc(reply.c_str(), static_cast<unsigned int>(reply.size()));
    if (!doc.FindElem(name))
        return false;
    // The whole trimmed text has to be a number: " 16 " gives 16, while "16ch" fails and leaves
    // value as the caller had it.
    bool ok = false;
    const long long number = QString::fromStdString(doc.x_GetData(doc.m_iMainElem)).trimmed()
                                 .toLongLong(&ok);
    if (ok)
        value = number;
    return ok;
}

// Compares in 64 bits before narrowing. A reported 4294967297 is held at the maximum, whereas a
// plain cast to int could turn it into 1.
int BoundedCount(long long value)
{
    if (value < 0)
        return 0;
    return value > AddDeviceDlg::MAX_REPORTED_COUNT ? AddDeviceDlg::MAX_REPORTED_COUNT
                                                    : static_cast<int>(value);
}

// The comparison takes place in 64 bits, so a negative number in the reply cannot match an
// unsigned type value by wrapping round.
bool IsKnownDeviceType(long long type)
{
    const unsigned int known[] = {PUType::GetObelDVRTypeValue(), PUType::GetObelIPCTypeValue(),
                                  PUType::GetObelMobileDVRTypeValue(),
                                  PUType::GetHiKVisionDVRTypeValue(),
                                  PUType::GetDaHuaDVRTypeValue(), PUType::GetTarnNVRTypeValue()};
    for (unsigned int value : known)
        if (type == value)
            return true;
    return false;
}

// Overwrites the bytes before clear releases them. data() first detaches an array shared with
// another object, so this zeroes the given object's bytes and each further holder needs its own
// call.
void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        std::memset(bytes.data(), 0, static_cast<size_t>(bytes.size()));
    bytes.clear();
}

// fill without a length keeps the current one, so the whole text is overwritten before its buffer
// is released.
void Wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

} // namespace

// Builds the widgets first, then the connections, then registers for login answers, and sets the
// start state last, so that the slots fired by resetData find their widgets. A pending stream of
// -1 means that no default stream entry is waiting.
AddDeviceDlg::AddDeviceDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_bReturnFromArea(false), m_dwTypeBeforeArea(0),
      m_dwNodeId(0), m_dwDeviceType(0), m_dwPort(0), m_dwDeviceNumber(0), m_nChannelCount(0),
      m_nSensorCount(0), m_nAlarmOutCount(0), m_nStreamCount(0), m_dwAreaId(0),
      m_nAnswersDue(0), m_nAnswersGivenUp(0), m_bDropQueuedAnswer(false), m_nPendingStream(-1),
      m_pFieldBeforeArea(nullptr)
{
    setMainTitle(Text("IDCS_ADD_DEVICE"));
    setChildTitle(Text("IDCS_ADD_DEVICE_ILLUSTRATE"));
    QWidget* body = m_pBodyWidget;

    m_pTypeLabel = FormRow::Label("IDCS_DEVICE_TYPE", body);
    m_pTypeBox = new QluComboBox(body);
    m_pTypeBox->setObjectName(QStringLiteral("deviceTypeBox"));
    m_pAutoReport = new QluCheckBox(Text("IDCS_AUTO_REPORT"), body);
    m_pAutoReport->setObjectName(QStringLiteral("autoReportBox"));

    m_pNameLabel = FormRow::Label("IDCS_DEVICE_NAME", body);
    m_pNameEdit = new QluLineEdit(body);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_pNameEdit->setMaxBytes(kNameBytes);
    m_pNameHint = FormRow::Hint("IDCS_NAME_INFO", body);

    m_pNumberLabel = FormRow::Label("IDCS_DEVICE_ID", body);
    m_pNumberEdit = new QluLineEdit(body);
    m_pNumberEdit->setObjectName(QStringLiteral("deviceNumberEdit"));
    m_pNumberEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^([0-9])+$")), m_pNumberEdit));

    m_pAddressMode = new QluComboBox(body);
    m_pAddressMode->setObjectName(QStringLiteral("addressModeBox"));
    // The position in this list is the mode: currentIndex() is compared with MODE_IP, MODE_DOMAIN
    // and MODE_SERIAL, so entries have to be added in that order, and the optional one has to stay
    // last.
    m_pAddressMode->addItem(Text("IDCS_DEVC_IP_ADDRESS"));
    m_pAddressMode->addItem(Text("IDCS_DOMAIN"));
    if (CSingleton<CAppBasicConfig>::GetInstance()->IsEnableAddP2P())
        m_pAddressMode->addItem(Text("IDCS_SERIAL_NUMBER"));
    m_pIpEdit = new MyIpAddrEdit(body);
    m_pIpEdit->setObjectName(QStringLiteral("ipEdit"));
    m_pAddressEdit = new QluLineEdit(body);
    m_pAddressEdit->setObjectName(QStringLiteral("addressEdit"));

    m_pPortLabel = FormRow::Label("IDCS_PORT", body);
    m_pPortEdit = new PortLineEdit(body);
    m_pPortEdit->setObjectName(QStringLiteral("portEdit"));
    m_pPortHint = FormRow::Hint("IDCS_PORT_INFO", body);

    m_pUserLabel = FormRow::Label("IDCS_USER_NAME", body);
    m_pUserEdit = new QluLineEdit(body);
    m_pUserEdit->setObjectName(QStringLiteral("userEdit"));
    m_pUserEdit->setMaxBytes(kUserBytes);
    m_pUserHint = FormRow::Hint("IDCS_USER_NAME_INFO", body);

    m_pPasswordLabel = FormRow::Label("IDCS_PASSWORD", body);
    m_pPasswordEdit = new QluLineEdit(body);
    m_pPasswordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    // This limit counts characters, while the device limit is in UTF-8 bytes: 32 letters with an
    // accent pass here but take 64 bytes. checkInputData therefore measures the bytes again.
    m_pPasswordEdit->setMaxLength(kPasswordBytes);
    m_pPasswordHint = FormRow::Hint(Text("IDCS_PASSWORD_INFO").arg(kPasswordBytes), body);

    m_pAreaLabel = FormRow::Label("IDCS_SELECT_AREA", body);
    m_pAreaBox = new QluComboBoxTree(body);
    m_pAreaBox->setObjectName(QStringLiteral("areaBox"));
    m_pAddAreaLink = new LinkButton(Text("IDCS_ADD_NEW_AREA"), QStringLiteral("CMDID_CREATE_AREA"),
                                    body);
    m_pAddAreaLink->setObjectName(QStringLiteral("addAreaLink"));
    // A click on the link leaves the form's keyboard with the field that has it, for the way back.
    m_pAddAreaLink->setFocusPolicy(Qt::TabFocus);

    m_pBandwidth = new QluCheckBox(Text("IDCS_UPLOAD_BANDWIDTH_MORE_THAN"), body);
    m_pBandwidth->setObjectName(QStringLiteral("bandwidthBox"));
    m_pSearchButton = new QluPushButton(Text("IDCS_SEARCH_ONLINE_DEVICE"), body);
    m_pSearchButton->setObjectName(QStringLiteral("searchButton"));

    connect(m_pAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDeviceDlg::slot_changeIpDnsSn);
    connect(m_pAutoReport, &QCheckBox::toggled, this, &AddDeviceDlg::slot_changeInitiativeReport);
    connect(m_pNumberEdit, &QLineEdit::textChanged, this, &AddDeviceDlg::slot_checkDevNumber);
    connect(m_pSearchButton, &QPushButton::clicked, this, &AddDeviceDlg::slot_searchDevice);
    connect(m_pAddAreaLink, &QPushButton::clicked, this, &AddDeviceDlg::slot_createArea);
    // Queued, so the result is handled on the page's own thread even when the answer comes on
    // another, and after PYLON_TestLoginDev has returned when it answers inside the call.
    connect(this, &AddDeviceDlg::sig_ProcessNormalAddDevice, this,
            &AddDeviceDlg::slot_ProcessNormalAddDevice, Qt::QueuedConnection);
    connect(this, &CFuncPageWorkLayerWidget::SaveResult, this, &AddDeviceDlg::slot_DeviceSaved);

    // The registration lasts as long as the page, not just one login; OnWaitForResult sorts out
    // answers meant for others by the user pointer.
    PYLON_AddWaitForResultObserver(this);
    m_pAddressMode->setCurrentIndex(MODE_IP);
    m_pAutoReport->setChecked(false);
    initTypeCombo();
    resetData();
}

AddDeviceDlg::~AddDeviceDlg()
{
    // Unregistered first, so that no new answer is directed at a page whose members are being
    // destroyed.
    PYLON_DeleteWaitForResultObserver(this);
    Wipe(m_strPassword);
}

bool AddDeviceDlg::isQluDevice(unsigned int type)
{
    return type == PUType::GetObelDVRTypeValue() || type == PUType::GetObelIPCTypeValue() ||
           type == PUType::GetObelMobileDVRTypeValue() || type == PUType::GetTarnNVRTypeValue();
}

bool AddDeviceDlg::hasQluDevice() const
{
    // The length passed below has to match the number of types in this array.
    const unsigned int own[] = {PUType::GetObelDVRTypeValue(), PUType::GetObelIPCTypeValue(),
                                PUType::GetObelMobileDVRTypeValue(), PUType::GetTarnNVRTypeValue()};
    return CDeviceLookup::HasDeviceOfType(own, 4);
}

bool AddDeviceDlg::isAutoReport() const { return m_pAutoReport->isChecked(); }

// Rebuilds the type list from the features switched on in the configuration; the order of the
// candidates is the order shown, and the first becomes current. The two types of other makers
// appear just when an own-brand device exists and their channel limit is not 0. Since this depends
// on the stored devices, showEvent calls it again at each show.
void AddDeviceDlg::initTypeCombo()
{
    CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
    m_pTypeBox->clear();
    QList<unsigned int> candidates;
    if (config->IsEnableAddIPC())
        candidates << PUType::GetObelIPCTypeValue();
    if (config->IsEnableAddTarn())
        candidates << PUType::GetTarnNVRTypeValue();
    if (config->IsEnableAddDVR3())
        candidates << PUType::GetObelDVRTypeValue();
    candidates << PUType::GetObelMobileDVRTypeValue();
    if (hasQluDevice()) {
        if (config->GetHKMaxChannel() != 0)
            candidates << PUType::GetHiKVisionDVRTypeValue();
        if (config->GetDahuaMaxChannel() != 0)
            candidates << PUType::GetDaHuaDVRTypeValue();
    }
    for (unsigned int type : candidates) {
        // A type without a display name is left out. The type value is kept as item data, which is
        // what currentData() and findData() work with.
        const QString name = CGetStringByNodeType::GetStringByNodeType(static_cast<int>(type));
        if (!name.isEmpty())
            m_pTypeBox->addItem(name, type);
    }
    if (m_pTypeBox->count() > 0)
        m_pTypeBox->setCurrentIndex(0);
}

// A type that is not in the list leaves the selection unchanged.
void AddDeviceDlg::selectType(unsigned int type)
{
    const int index = m_pTypeBox->findData(type);
    if (index >= 0)
        m_pTypeBox->setCurrentIndex(index);
}

// Brings the form back to its defaults. The counters of outstanding logins are left alone on
// purpose of correctness: a login still under way has to be counted when its answer arrives, even
// after a reset.
void AddDeviceDlg::resetData()
{
    m_bReturnFromArea = false;
    m_pNameEdit->setText(Text("IDCS_TEMP_DEVICE_NAME"));
    m_dwPort = 0;
    m_strUser.clear();
    Wipe(m_strPassword);
    {
        // OnWaitForResult writes these counts, possibly on another thread, so clearing them needs
        // the same lock.
        m_ReplyLock.Lock();
        m_nChannelCount = m_nSensorCount = m_nAlarmOutCount = m_nStreamCount = 0;
        m_ReplyLock.Unlock();
    }
    m_pUserEdit->clear();
    m_pPasswordEdit->clear();
    m_pAddressEdit->clear();
    m_pNumberEdit->clear();
    m_pPortEdit->clear();
    m_pIpEdit->setText(QString());
    m_pAddressMode->setCurrentIndex(MODE_IP);
    m_pBandwidth->setChecked(true);
    m_pAutoReport->setChecked(false);
    // Called directly because the setters above signal just a change: with the mode already on IP
    // and the box already unchecked, neither slot would run and the fields could keep an old
    // visibility.
    slot_changeIpDnsSn(m_pAddressMode->currentIndex());
    slot_changeInitiativeReport(false);
}

// Does nothing during auto report, where both address fields stay hidden;
// slot_changeInitiativeReport calls it again when auto report is switched off, so a mode changed
// meanwhile still takes effect.
void AddDeviceDlg::slot_changeIpDnsSn(int index)
{
    if (isAutoReport())
        return;
    const bool ip = index == MODE_IP;
    m_pIpEdit->setVisible(ip);
    m_pAddressEdit->setVisible(!ip);
    if (ip)
        m_pIpEdit->setFocus();
    else
        m_pAddressEdit->setFocus();
}

void AddDeviceDlg::slot_changeInitiativeReport(bool on)
{
    m_pAddressMode->setVisible(!on);
    m_pNumberLabel->setVisible(on);
    m_pNumberEdit->setVisible(on);
    for (QWidget* widget : {static_cast<QWidget*>(m_pPortLabel), static_cast<QWidget*>(m_pPortEdit),
                            static_cast<QWidget*>(m_pPortHint), static_cast<QWidget*>(m_pUserLabel),
                            static_cast<QWidget*>(m_pUserEdit), static_cast<QWidget*>(m_pUserHint),
                            static_cast<QWidget*>(m_pPasswordLabel),
                            static_cast<QWidget*>(m_pPasswordEdit),
                            static_cast<QWidget*>(m_pPasswordHint)})
        widget->setVisible(!on);
    // Going back to a login restores just the address field that fits the current mode, so the two
    // are not shown on top of each other in the same row.
    if (on) {
        m_pIpEdit->hide();
        m_pAddressEdit->hide();
    } else {
        slot_changeIpDnsSn(m_pAddressMode->currentIndex());
    }
    layoutRows();
}

void AddDeviceDlg::slot_checkDevNumber(const QString& text)
{
    CDeviceLookup::GuardDeviceNumber(m_pNumberEdit, text);
}

void AddDeviceDlg::slot_searchDevice(bool)
{
    _DEVICE_ONLIVE_INFO_ info;
    bool chosen = false;
    {
        // The inner block destroys the search dialog before the form is filled; the chosen device
        // lives on in info.
        DeviceSearchOnLiveDlg dialog(this);
        chosen = dialog.exec() == QDialog::Accepted && dialog.GetCurDevInfo(info);
    }
    if (!chosen)
        return;
    // A found type that the list does not offer leaves the selection as it is, while address and
    // port are still taken over.
    selectType(info.dwNodeType);
    if (m_pIpEdit->isVisible())
        m_pIpEdit->setText(info.strIP);
    else
        m_pAddressEdit->setText(info.strIP);
    m_pPortEdit->setText(QString::number(info.dwPort));
}

void AddDeviceDlg::slot_createArea(bool)
{
    // Set before the jump, because the next showEvent reads it to decide between keeping the form
    // and resetting it.
    m_bReturnFromArea = true;
    m_dwTypeBeforeArea = m_pTypeBox->currentData().toUInt();
    // The form's last widget with the keyboard, though a click on the page may have given it to
    // the scroll area round the form since; the link itself (reached with Tab) is no field.
    QWidget* field = m_pBodyWidget->focusWidget();
    m_pFieldBeforeArea = field != m_pAddAreaLink ? field : nullptr;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kCreateAreaCmd, 0,
                                                            _tagFunc_Page_Jump_Param());
}

// Rebuilds the area tree and picks the current area. A normal show records the ids in
// m_KnownAreas; on the way back from the area page an id missing there counts as new and wins over
// the earlier choice. With 1 and 2 known and 1 chosen, a returning list of 1, 2 and 7 ends on 7.
// If several are new, the last one met is selected.
void AddDeviceDlg::initAreaCombo()
{
    QStandardItemModel* model = m_pAreaBox->model();
    model->clear();
    QMap<unsigned int, QStandardItem*> placed;
    QList<unsigned int> all;
    QStandardItem* newArea = nullptr;
    CAreaTreeNLRIterator areas;
    while (CLocalNode* node = areas.GetNext()) {
        if (!node->IsArea())
            continue;
        const unsigned int id = node->GetNodeID();
        QStandardItem* item = new QStandardItem(QIcon(SkinPicture::home),
                                                CDeviceLookup::Name(node));
        item->setData(id, kAreaRole);
        item->setEditable(false);
        // An area whose parent has not been placed yet becomes a top-level row, so the nesting
        // depends on the iterator giving parents first.
        QStandardItem* parent = placed.value(node->GetAreaParentNodeID(), nullptr);
        if (parent)
            parent->appendRow(item);
        else
            model->appendRow(item);
        placed.insert(id, item);
        all << id;
        if (m_bReturnFromArea && !m_KnownAreas.contains(id)) {
            m_KnownAreas << id;
            newArea = item;
        }
    }
    if (!m_bReturnFromArea)
        m_KnownAreas = all;

    // The area remembered by hideEvent or the last check; it may have been deleted since, hence
    // the fallback.
    QStandardItem* chosen = placed.value(m_dwAreaId, nullptr);
    if (!chosen && !placed.isEmpty())
        chosen = placed.first(); // the smallest node id
    if (chosen)
        selectArea(chosen);
    if (newArea)
        selectArea(newArea);
    m_pAreaBox->setEnabled(model->rowCount() > 0);
}

// A row number counts within its parent. For the third child of an area, setCurrentIndex(2) at the
// top level would choose the third top-level area instead, so the root is moved to the parent for
// that call and then put back. The tree's current index is set again at the end, because hideEvent
// reads the choice from the tree.
void AddDeviceDlg::selectArea(QStandardItem* item)
{
    const QModelIndex index = item->index();
    m_pAreaBox->treeView()->setCurrentIndex(index);
    // The combo box shows the rows of one level: point it at the item's level for the choice.
    m_pAreaBox->setRootModelIndex(index.parent());
    m_pAreaBox->setCurrentIndex(index.row());
    m_pAreaBox->setRootModelIndex(QModelIndex());
    m_pAreaBox->treeView()->setCurrentIndex(index);
}

// Gives 0 when nothing is selected, which checkInputData refuses.
unsigned int AddDeviceDlg::currentAreaId() const
{
    QStandardItem* item = m_pAreaBox->currentItem();
    return item ? item->data(kAreaRole).toUInt() : 0;
}

// Finds the lowest free number behind the stem, ignoring case: with numbers 1 and 3 in use the
// result ends in 2. The loop ends because the list of device names is finite.
QString AddDeviceDlg::defaultName() const
{
    QStringList names;
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext())
        names << CDeviceLookup::Name(node);
    const QString stem = Text("IDCS_NEW_ADD_DEVICE");
    for (unsigned int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!names.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
}

void AddDeviceDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // Has to run while m_bReturnFromArea is still set, since that flag makes it look for a new
    // area.
    initAreaCombo();
    if (m_bReturnFromArea) {
        m_bReturnFromArea = false;
        // The list is rebuilt even here, which moves the selection to the first type, so the type
        // chosen before the jump is put back afterwards.
        initTypeCombo();
        selectType(m_dwTypeBeforeArea);
        // The keyboard goes back where it was, else to the first field; what they hold stays.
        QWidget* field = m_pFieldBeforeArea;
        m_pFieldBeforeArea = nullptr;
        if (!field || !field->isVisibleTo(this) || !field->isEnabled())
            field = m_pNameEdit;
        field->setFocus(Qt::OtherFocusReason);
        // Leaves before resetData, so that what was typed survives the trip to the area page.
        return;
    }
    initTypeCombo();
    resetData();
    m_pNameEdit->setText(defaultName());
    m_pNameEdit->selectAll();
    m_pNameEdit->setFocus();
}

void AddDeviceDlg::hideEvent(QHideEvent* event)
{
    // Remembers the chosen area for the next initAreaCombo; an invalid index keeps the earlier
    // one.
    const QModelIndex index = m_pAreaBox->treeView()->currentIndex();
    if (index.isValid())
        m_dwAreaId = index.data(kAreaRole).toUInt();
    TitleLineViewBase::hideEvent(event);
}

void AddDeviceDlg::slot_Cancel()
{
    // Resets first, so the typed password and the rest of the form are gone before the base class
    // handles the cancel.
    resetData();
    TitleLineViewBase::slot_Cancel();
}

// Checks in the order channel limit, input, duplicates. checkDuplicates compares the members that
// checkInputData has just filled, so the two cannot change places. A device that reports by itself
// is added at once, without a login.
void AddDeviceDlg::slot_Enter()
{
    const unsigned int selected = m_pTypeBox->currentData().toUInt();
    if (!isQluDevice(selected)) {
        // Devices of other makers come only next to own-brand ones, within the channel limits.
        CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
        const int limit = selected == PUType::GetHiKVisionDVRTypeValue()
                              ? config->GetHKMaxChannel()
                              : config->GetDahuaMaxChannel();
        // The channel count of the new device is not known yet, so this refuses just a full quota:
        // with a limit of 16, 16 used channels stop here and 15 go on to the login. A negative
        // limit counts as 0 and refuses the device.
        if (!hasQluDevice() || CDeviceLookup::ChannelTotal(selected) >=
                                   static_cast<unsigned int>(qMax(limit, 0))) {
            Vyre_MessageBox::Information(Text("IDCS_PROMPT_SOFTWARE_LIMIT"), this);
            return;
        }
    }
    if (!checkInputData() || !checkDuplicates())
        return;
    if (isAutoReport()) {
        addDevice();
        return;
    }
    convertDataToStruct();
}

// Copies the form into the members that the login and addDevice use, stopping with a message at
// the first bad field. After a false result some members already hold new values, so they must not
// be used until a later call returns true.
bool AddDeviceDlg::checkInputData()
{
    // The lock is needed because a login answer may replace the type from another thread.
    m_ReplyLock.Lock();
    m_dwDeviceType = m_pTypeBox->currentData().toUInt();
    m_ReplyLock.Unlock();

    m_strName = m_pNameEdit->text().trimmed();
    if (m_strName.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_NAME_EMPTY"), this);
        return false;
    }
    // The limit counts UTF-8 bytes, not characters: 60 bytes hold 60 ASCII letters but just 20
    // Chinese characters.
    CAppHelper::StringCutBytesByUTF8(m_strName, kNameBytes);

    if (isAutoReport()) {
        const QString number = m_pNumberEdit->text();
        if (number.isEmpty()) {
            Vyre_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_NUMBER_EMPTY"), this);
            return false;
        }
        // The field guards its value while typing; a pasted text is checked here again.
        if (!CDeviceLookup::DeviceNumber(number, m_dwDeviceNumber)) {
            Vyre_MessageBox::Error(Text("IDCS_DEVICE_NUMBER_INVALID"), this);
            return false;
        }
        // The number takes the place of the address, rebuilt from its parsed value, and is what
        // checkDuplicates looks up.
        m_strAddress = QString::number(m_dwDeviceNumber);
        // Port 0 marks auto report: addDevice picks the call without user and password by it.
        m_dwPort = 0;
        m_strUser.clear();
        Wipe(m_strPassword);
    } else {
        const int mode = m_pAddressMode->currentIndex();
        if (mode == MODE_DOMAIN || mode == MODE_SERIAL) {
            m_strAddress = m_pAddressEdit->text().trimmed();
            if (m_strAddress.isEmpty()) {
                Vyre_MessageBox::Error(Text("IDCS_DOMAIN_NAME_NOT_EMPTY"), this);
                return false;
            }
            // The dot tells the two kinds apart: a domain has to contain one and a serial number
            // must not, so a value typed under the wrong mode is caught before a login is tried.
            if (mode == MODE_DOMAIN && !m_strAddress.contains(QLatin1Char('.'))) {
                Vyre_MessageBox::Error(Text("IDCS_INVALID_DOMAIN"), this);
                return false;
            }
            if (mode == MODE_SERIAL && m_strAddress.contains(QLatin1Char('.'))) {
                Vyre_MessageBox::Error(Text("IDCS_INVALID_SERIAL"), this);
                return false;
            }
        } else {
            // Only the address as typed: a part left empty or above 255 is refused.
            if (!m_pIpEdit->GetAddress(m_strAddress) || m_strAddress == QLatin1String("0.0.0.0")) {
                Vyre_MessageBox::Error(Text("IDCS_IPADDRESS_NAME_INVALID"), this);
                return false;
            }
        }
        // Checked before value() is read, so the port stored in the next step is one that passed.
        if (!m_pPortEdit->checkRange(Text("IDCS_PORT"), this))
            return false;
        m_dwPort = static_cast<unsigned int>(m_pPortEdit->value());
        m_strUser = m_pUserEdit->text().trimmed();
        if (m_strUser.isEmpty()) {
            Vyre_MessageBox::Error(Text("IDCS_USER_NAME_EMPTY"), this);
            return false;
        }
        CAppHelper::StringCutBytesByUTF8(m_strUser, kUserBytes);
        QString password = m_pPasswordEdit->text().trimmed();
        // A cut password would never log in: refuse it and say why.
        if (password.toUtf8().size() > kPasswordBytes) {
            Wipe(password);
            Vyre_MessageBox::Error(Text("IDCS_PASSWORD_TOO_LONG_S").arg(kPasswordBytes), this);
            return false;
        }
        // Overwritten before the new value comes in, since a plain assignment would just release
        // the old buffer with the password still in it.
        Wipe(m_strPassword);
        m_strPassword = password;
    }

    // Written even when nothing is selected; 0 then ends the check, as a device has to belong to
    // an area.
    m_dwAreaId = currentAreaId();
    if (m_dwAreaId == 0) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_MUST_SELECT_AREA_FOR_CHANNEL"), this);
        return false;
    }
    return true;
}

// An auto-report device has no address and port of its own to compare, so its number is checked
// instead; the name has to be unique in both cases.
bool AddDeviceDlg::checkDuplicates()
{
    if (!isAutoReport() &&
        CDeviceLookup::AddressPortExists(m_strAddress, static_cast<unsigned short>(m_dwPort))) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_IPPORT_EXIST"), this);
        return false;
    }
    if (CDeviceLookup::NameExists(m_strName)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_NAME_EXIST"), this);
        return false;
    }
    if (isAutoReport() && CDeviceLookup::NumberExists(m_strAddress)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_NUMBER_EXIST"), this);
        return false;
    }
    return true;
}

// Shows the wait window and starts the test login with the checked members. The outcome arrives
// later through OnWaitForResult, so nothing is added here.
void AddDeviceDlg::convertDataToStruct()
{
    ShowWaitWnd(Text("IDCS_REQUEST_DEVICE_INFO"));
    if (WaitingDlg* wait = GetWaitWnd()) {
        wait->setCancelText(Text("IDCS_CANCEL"));
        // Unique, because the same wait window may be used for the next login: a second connection
        // would run the cancel slot twice and give up two answers for one click.
        connect(wait, &WaitingDlg::cancelled, this, &AddDeviceDlg::slot_CancelTestLogin,
                Qt::UniqueConnection);
    }
    QByteArray address = m_strAddress.toUtf8();
    QByteArray user = m_strUser.toUtf8();
    QByteArray password = m_strPassword.toUtf8();
    m_ReplyLock.Lock();
    const unsigned int type = m_dwDeviceType;
    // Counted before the call: a login that cannot start answers inside it.
    ++m_nAnswersDue;
    // Released before the login starts, because an answer given inside the call enters
    // OnWaitForResult, which takes this lock itself.
    m_ReplyLock.Unlock();
    PYLON_TestLoginDev(type, address.data(), static_cast<unsigned short>(m_dwPort), user.data(),
                       password.data(), this, this);
    // These are separate copies of the credentials; m_strPassword stays, as addDevice still needs
    // it after the login.
    Wipe(user);
    Wipe(password);
}

// Receives a login answer, possibly on another thread, and therefore touches no widget: it stores
// the reply values under the lock and leaves the rest to the queued signal. Answers for other
// requesters are told apart by the user pointer, which convertDataToStruct sets to this page.
void AddDeviceDlg::OnWaitForResult(unsigned int, unsigned int, signed char success,
                                   CBufferData* reply, void* user)
{
    if (user != this)
        return;
    unsigned long errorCode = 0;
    const std::string text =
        reply && reply->GetBufferData() && reply->GetBufferDataLen() > 0
            ? std::string(reinterpret_cast<const char*>(reply->GetBufferData()),
                          static_cast<size_t>(reply->GetBufferDataLen()))
            : std::string();
    m_ReplyLock.Lock();
    if (m_nAnswersDue > 0)
        --m_nAnswersDue;
    // Answers are matched by count, not by identity. With one login given up and a second one
    // started, 2 answers are due and 1 is given up, so the first to arrive is dropped and the
    // second is used.
    if (m_nAnswersGivenUp > 0) {
        --m_nAnswersGivenUp; // the late answer of a login given up: nothing of it is kept
        m_ReplyLock.Unlock();
        return;
    }
    if (!text.empty()) {
        long long value = 0;
        if (success) {
            // A missing or unreadable element leaves its count as it was.
            if (ReadElement(text, "CHANNEL_COUNT", value))
                m_nChannelCount = BoundedCount(value);
            if (ReadElement(text, "SENSOR_COUNT", value))
                m_nSensorCount = BoundedCount(value);
            if (ReadElement(text, "ALARMOUT_COUNT", value))
                m_nAlarmOutCount = BoundedCount(value);
            if (ReadElement(text, "STREAM_COUNT", value))
                m_nStreamCount = BoundedCount(value);
            // Only a type the client knows replaces the operator's choice.
            if (ReadElement(text, "DEVICE_TYPE", value) && IsKnownDeviceType(value))
                m_dwDeviceType = static_cast<unsigned int>(value);
        } else if (ReadElement(text, "ERROR_CODE", value) && value >= 0 && value <= 0xFFFFFFFFLL) {
            // Kept just when the code fits 32 bits; otherwise errorCode stays 0 and the message
            // for 0 is shown.
            errorCode = static_cast<unsigned long>(value);
        }
    }
    m_ReplyLock.Unlock();
    emit sig_ProcessNormalAddDevice(success ? 1 : 0, errorCode);
}

// Gives up the running login in one of two ways. If its answer is still due, OnWaitForResult is
// told to drop it: 1 due and 0 given up becomes 1 and 1. If the answer has already come in, due is
// back to 0 and its signal is waiting in the event queue, so the flag makes the next slot call
// drop it.
void AddDeviceDlg::slot_CancelTestLogin()
{
    HiddenWaitWnd();
    CMySingleLock guard(&m_ReplyLock);
    if (m_nAnswersDue > m_nAnswersGivenUp)
        ++m_nAnswersGivenUp;
    else
        m_bDropQueuedAnswer = true;
}

// Ends a login on the page's thread: reports a failure, applies the exact channel limit for other
// makers or goes on to addDevice. The flag is read without the lock because this slot and the
// cancel slot run on the same thread.
void AddDeviceDlg::slot_ProcessNormalAddDevice(unsigned long success, unsigned long errorCode)
{
    if (m_bDropQueuedAnswer) {
        m_bDropQueuedAnswer = false;
        return;
    }
    HiddenWaitWnd();
    // Copies the values out so that the lock is not held while message boxes are open.
    m_ReplyLock.Lock();
    const unsigned int type = m_dwDeviceType;
    const int channels = m_nChannelCount;
    m_ReplyLock.Unlock();
    // Shows the type the device reported, which may differ from the one the operator chose.
    selectType(type);
    if (!success) {
        if (errorCode == kConnectLimitCode)
            Vyre_MessageBox::Error(Text("IDCS_DEV_EXCEED_MAX_CONNECT_NUM"));
        else
            Vyre_MessageBox::Error(CErrorCodeString::GetErrorCodeString(errorCode));
        return;
    }
    if (!isQluDevice(type)) {
        CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
        const int limit = type == PUType::GetHiKVisionDVRTypeValue() ? config->GetHKMaxChannel()
                                                                      : config->GetDahuaMaxChannel();
        // Now the real count is known, so the sum is tested: with a limit of 16 and 12 channels in
        // use, 4 more make 16 and pass, while 5 make 17 and are refused.
        if (CDeviceLookup::ChannelTotal(type) + static_cast<unsigned int>(channels) >
            static_cast<unsigned int>(qMax(limit, 0))) {
            Vyre_MessageBox::Error(Text("IDCS_PROMPT_SOFTWARE_LIMIT"));
            return;
        }
    }
    addDevice();
}

// Reads the default permission from the settings item. A missing item, unreadable data, a missing
// element or a text that is not a number gives 0. Just the low byte is kept, so 1 stays 1 and 256
// becomes 0.
unsigned char AddDeviceDlg::defaultRightFlag()
{
    CCfgItemIterator items(kUserRightItem);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    if (!item)
        return 0;
    QDomDocument doc;
    if (!item->GetItemInfo(doc))
        return 0;
    const QDomNodeList found = doc.elementsByTagName(QStringLiteral("DefaultRight"));
    if (found.isEmpty())
        return 0;
    return static_cast<unsigned char>(found.at(0).toElement().text().toInt() & 0xFF);
}

// Creates the device in a configuration pack through Commit. It is reached from slot_Enter for
// auto report and from slot_ProcessNormalAddDevice after a login, and relies on the members filled
// by checkInputData and the counts of the reply.
void AddDeviceDlg::addDevice()
{
    const unsigned int userId = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    const signed char right = static_cast<signed char>(defaultRightFlag());
    m_ReplyLock.Lock();
    const unsigned short type = static_cast<unsigned short>(m_dwDeviceType);
    const int streams = m_nStreamCount;
    const int channels = m_nChannelCount;
    const int sensors = m_nSensorCount;
    const int alarmOuts = m_nAlarmOutCount;
    m_ReplyLock.Unlock();
    const QByteArray name = m_strName.toUtf8();
    const QByteArray address = m_strAddress.toUtf8();
    // Cleared before the save, so that a failed creation cannot leave the stream of an earlier
    // device waiting.
    m_nPendingStream = -1;
    // The lambda uses the locals by reference, so it has to run before addDevice returns.
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        if (m_dwPort != 0) {
            QByteArray user = m_strUser.toUtf8();
            QByteArray password = m_strPassword.toUtf8();
            m_dwNodeId = TESSEL_CreateDev(
                pack, m_dwAreaId, type, name.constData(), address.constData(),
                static_cast<unsigned short>(m_dwPort), user.constData(), password.constData(),
                streams, channels, sensors, alarmOuts,
                ZORM_DEFINE::ULMO_STREAM_TYPE(streams > 2 ? 3 : 2), nullptr, userId, right);
            Wipe(user);
            Wipe(password);
        } else {
            m_dwNodeId = TESSEL_CreateDev(pack, m_dwAreaId, type, name.constData(),
                                          address.constData(), userId, right);
        }
        // The password has been handed over at this point and is dropped whether or not the device
        // was created; another attempt reads it from the form again through checkInputData.
        Wipe(m_strPassword);
        if (m_dwNodeId == 0) {
            Vyre_MessageBox::Error(Text("IDCS_CREATE_DEVICE_FAIL"), this);
            return false;
        }
        // 0 sets no restriction and goes with a ticked bandwidth box. Unticked, a device with 1 or
        // 2 streams gets 2 and one with 3 or more gets 3, the same split as the stream type passed
        // above.
        m_nPendingStream = m_pBandwidth->isChecked() ? 0 : (streams < 3 ? 2 : 3);
        return true;
    });
}

void AddDeviceDlg::slot_DeviceSaved(unsigned long, long stored)
{
    // The entry follows the device into the stores: a save that failed leaves none behind for
    // a device that was never stored.
    const int stream = m_nPendingStream;
    // Taken out before it is used, so a further save result finds -1 and writes no second entry.
    m_nPendingStream = -1;
    if (stored == 1 && stream >= 0)
        setDevDefaultStream(m_dwNodeId, stream);
}

// Adds one device entry to the settings block for default streams. The pack can live on the stack,
// because Update applies it in place on this thread and would copy it on another.
void AddDeviceDlg::setDevDefaultStream(unsigned int deviceId, int stream)
{
    _tagDevice_Stream_Info info;
    info.dwDeviceID = deviceId;
    info.nStream = stream;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDevice_Stream_Info>{info}, kDefaultStreamItem,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    CSingleton<CLocalConfigManager>::GetInstance()->Update(&pack);
}

// Places the rows from the top at 20 with a step of 40, so row 2 starts at 100. Hidden fields are
// placed as well, which lets a mode change just switch the visibility. It runs after each
// auto-report change and each resize.
void AddDeviceDlg::layoutRows()
{
    auto row = [](int index) { return kTop + index * kRowPitch; };
    FormRow(m_pTypeLabel, m_pTypeBox, m_pAutoReport).Place(kColumns, row(0));
    FormRow(m_pNameLabel, m_pNameEdit, m_pNameHint).Place(kColumns, row(1));
    // The device number, the address mode with its IP or address field share the third row.
    FormRow(m_pNumberLabel, m_pNumberEdit).Place(kColumns, row(2));
    m_pAddressMode->setGeometry(kColumns.labelWidth - 150, row(2), 150, 28);
    FormRow(nullptr, m_pIpEdit).Place(kColumns, row(2));
    FormRow(nullptr, m_pAddressEdit).Place(kColumns, row(2));
    FormRow(m_pPortLabel, m_pPortEdit, m_pPortHint).Place(kColumns, row(3));
    FormRow(m_pUserLabel, m_pUserEdit, m_pUserHint).Place(kColumns, row(4));
    FormRow(m_pPasswordLabel, m_pPasswordEdit, m_pPasswordHint).Place(kColumns, row(5));
    // Auto report hides the port, user and password rows, so what follows moves up by three: the
    // area row goes from 20 + 6 * 40 = 260 to 20 + 3 * 40 = 140.
    const int shift = isAutoReport() ? 3 : 0;
    const int areaTop = row(6 - shift);
    // The link sits in the hint column but needs less room than a hint, so a changed copy of the
    // columns is used for this row.
    FormRow::Columns linkColumns = kColumns;
    linkColumns.hintWidth = 200;
    FormRow(m_pAreaLabel, m_pAreaBox, m_pAddAreaLink).Place(linkColumns, areaTop);
    m_pBandwidth->setGeometry(kColumns.fieldX, row(7 - shift), 400, 28);
    m_pSearchButton->setGeometry(kColumns.fieldX, row(8 - shift), kColumns.fieldWidth, 30);
    m_pCancelBtn->setGeometry(kColumns.hintX + 10, row(8 - shift), 90, 30);
    m_pOKBtn->setGeometry(kColumns.hintX + 110, row(8 - shift), 90, 30);
    // The minimum height follows the shift: 260 + 152 = 412 with the login fields and 140 + 152 =
    // 292 without them. The button row, two rows below the area, ends 110 below areaTop and so
    // fits in both cases.
    m_pBodyWidget->setMinimumSize(1024, areaTop + 152);
}

void AddDeviceDlg::resizeEvent(QResizeEvent* event)
{
    // The base class lays out its part first, so the positions set by layoutRows for the two page
    // buttons are the ones that remain.
    TitleLineViewBase::resizeEvent(event);
    layoutRows();
}
