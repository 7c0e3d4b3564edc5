/*
 * Lets a user view and edit the mail settings of one device: the SMTP server, the sender's account
 * and the receivers. SetExeParam asks for the settings, and GetConfigInfo resets the page and
 * fills it from the reply. From then on the receiver tree holds the edited list, while m_EmailInfo
 * supplies the limits and, through noname, the column layout. Adding, modifying and deleting
 * change the tree only. slot_Enter checks the input, WriteShown gathers widgets and tree into a
 * new record for m_XmlParse, and SaveEdits follows.
 */
#include "DeviceEmailConfigDlg.h"

#include "CDeviceRequest.h"
#include "config/CAppHelper.h"
#include "device/DeleteBox.h"
#include "device/EMailBox.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QTreeWidgetItem>

using UiText::Text;
using XML_DEVICE_INFO::CXmlParse;

namespace {

// A value the reply lacks is shown empty, never as the model's marker.
QString Shown(const QString& text)
{
    return text == QLatin1String(CXmlParse::NODE_NOT_EXIST) ? QString() : text;
}

bool Missing(const QString& text)
{
    return text == QLatin1String(CXmlParse::NODE_NOT_EXIST);
}

// Trimmed and cut to the device's limit in UTF-8 bytes; a reply without a limit cuts nothing.
QString Cut(const QString& text, int limit)
{
    QString cut = text.trimmed();
    if (limit > 0)
        CAppHelper::StringCutBytesByUTF8(cut, limit);
    return cut;
}

// 32767 is Qt's own default for a line edit. Setting it when the reply has no limit lifts a
// shorter limit left by a device opened earlier.
void SetMaxLength(QluLineEdit* edit, int limit)
{
    edit->setMaxLength(limit > 0 ? limit : 32767);
}

} // namespace

DeviceEmailConfigDlg::DeviceEmailConfigDlg(QWidget* parent) : DeviceBaseDlg(parent), m_nNextReceiverID(0)
{
    QWidget* body = m_pBodyWidget;
    auto label = [body](const char* id) { return new QluLabel(Text(id), body); };
    auto edit = [body](const char* name) {
        auto* e = new QluLineEdit(body);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_pServerLabel = label("IDCS_STMP_SERVER_ADDR");
    m_pServer = edit("serverEdit");
    // Typing is held to the listed characters, so a blank or an @ is not taken; the hyphen stands
    // last in the brackets to count as itself. Text set by code, as in GetConfigInfo, is not
    // filtered by a validator.
    m_pServer->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([a-zA-Z0-9_/.:=?%&-])+$")), m_pServer));
    m_pPortLabel = label("IDCS_STMP_SERVE_PORT");
    m_pPort = new PortLineEdit(body);
    m_pPort->setObjectName(QStringLiteral("portEdit"));
    m_pSecurityLabel = label("IDCS_SEC_LINK");
    m_pSecurity = new QluComboBox(body);
    m_pSecurity->setObjectName(QStringLiteral("securityCombo"));
    m_pSenderLabel = label("IDCS_FROM_EMAIL");
    m_pSender = edit("senderEdit");
    m_pUserLabel = label("IDCS_DEVC_USER_NAME");
    m_pUser = edit("userEdit");
    m_pPasswordLabel = label("IDCS_PASSWORD");
    m_pPassword = edit("passwordEdit");
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pAttachment = new QluCheckBox(Text("IDCS_SEND_ATTACHEMENT"), body);
    m_pAttachment->setObjectName(QStringLiteral("attachmentBox"));
    m_pAuthentication = new QluCheckBox(Text("IDCS_SERVER_AUTHENTICATION"), body);
    m_pAuthentication->setObjectName(QStringLiteral("authenticationBox"));
    m_pReceiverCaption = label("IDCS_EMAIL_RECEIVER_INFO");
    m_pReceivers = new VistaTreeWidget(body);
    m_pReceivers->setObjectName(QStringLiteral("receiverList"));
    m_pReceivers->setRootIsDecorated(false);
    m_pAdd = new QluPushButton(Text("IDCS_DEVC_ADD"), body);
    m_pAdd->setObjectName(QStringLiteral("addButton"));
    m_pModify = new QluPushButton(Text("IDCS_DEVC_MODIFY"), body);
    m_pModify->setObjectName(QStringLiteral("modifyButton"));
    m_pDelete = new QluPushButton(Text("IDCS_DEVC_DELETE"), body);
    m_pDelete->setObjectName(QStringLiteral("deleteButton"));

    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_ILLUSTRATE"));
    initStyleSheet();
    initGeometry();
    connect(m_pAdd, &QluPushButton::clicked, this, &DeviceEmailConfigDlg::slot_addReceiver);
    connect(m_pModify, &QluPushButton::clicked, this, &DeviceEmailConfigDlg::slot_modReceiver);
    connect(m_pDelete, &QluPushButton::clicked, this, &DeviceEmailConfigDlg::slot_delReceiver);
    // This signal also comes when the keyboard or code moves the current row, so the buttons
    // follow more than mouse clicks.
    connect(m_pReceivers, &QTreeWidget::currentItemChanged, this, &DeviceEmailConfigDlg::slot_itemClicked);
    connect(m_pReceivers, &QTreeWidget::itemDoubleClicked, this, &DeviceEmailConfigDlg::slot_itemDoubleClicked);
    // The tree is still empty, so Modify and Delete start disabled.
    updateBtnState();
    body->hide();
}

void DeviceEmailConfigDlg::initGeometry()
{
    const std::pair<QWidget*, QWidget*> rows[] = {{m_pServerLabel, m_pServer}, {m_pPortLabel, m_pPort},
                                                  {m_pSecurityLabel, m_pSecurity}, {m_pSenderLabel, m_pSender},
                                                  {m_pUserLabel, m_pUser}};
    // The five rows land at 20, 60, 100, 140 and 180. The password row continues the step at 220
    // but is placed separately, with a narrower label.
    int y = 20;
    for (const auto& row : rows) {
        row.first->setGeometry(0, y, 200, 26);
        row.second->setGeometry(230, y, 180, 26);
        y += 40;
    }
    m_pPasswordLabel->setGeometry(100, 220, 100, 26);
    m_pPassword->setGeometry(230, 220, 180, 26);
    // At least as wide as their texts, so no language clips them.
    auto width = [](QluCheckBox* box) {
        // Polishing applies the style's font, which has to be in place before the text is
        // measured.
        box->ensurePolished();
        return qMax(100, QFontMetrics(box->font()).horizontalAdvance(box->text()) + 30);
    };
    m_pAttachment->setGeometry(0, 280, width(m_pAttachment), 26);
    // Starts to the right of the attachment box. An attachment text 150 wide makes that box 180,
    // so this one begins at 190; a text of up to 90 leaves it at 130.
    m_pAuthentication->setGeometry(qMax(130, width(m_pAttachment) + 10), 280, width(m_pAuthentication), 26);
    m_pReceiverCaption->setGeometry(100, 320, 400, 26);
    m_pReceivers->setGeometry(100, 350, 500, 180);
    m_pAdd->setGeometry(100, 540, 70, 26);
    m_pModify->setGeometry(180, 540, 70, 26);
    m_pDelete->setGeometry(260, 540, 70, 26);
    m_pOKBtn->setGeometry(730, 620, 90, 32);
    m_pCancelBtn->setGeometry(600, 620, 90, 32);
    m_pBodyWidget->setMinimumSize(1024, 700);
}

void DeviceEmailConfigDlg::initStyleSheet()
{
    for (QluLabel* l : {m_pServerLabel, m_pPortLabel, m_pSecurityLabel, m_pSenderLabel, m_pUserLabel,
                        m_pPasswordLabel})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pReceivers->setFrameShape(QFrame::StyledPanel);
}

bool DeviceEmailConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_S", node));
    // The type of a device opened earlier must not remain, as this member decides on the receiver
    // columns and on the edit URL.
    m_nDeviceType = -1;
    const QString corvale =
        CDeviceRequest::CorvaleQuery("queryEmailCfg", {QStringLiteral("sender"), QStringLiteral("receiver")});
    QString request = CDeviceRequest::ForNode(node, corvale, SetRequestParamer(), m_nDeviceType);
    GetConfig(node, request);
    return true;
}

QString DeviceEmailConfigDlg::SetRequestParamer()
{
    return CDeviceRequest::Skeleton({QStringLiteral("email_info")}, false);
}

// Brings the page back to empty before a reply is read. Replacing m_EmailInfo matters as much as
// clearing the widgets: limits, the noname flag and receivers of the earlier device would
// otherwise be mixed with the new ones.
void DeviceEmailConfigDlg::ResetCtrlContext()
{
    for (QluLineEdit* e : {m_pServer, static_cast<QluLineEdit*>(m_pPort), m_pSender, m_pUser, m_pPassword})
        e->clear();
    m_pSecurity->clear();
    m_pAttachment->setChecked(false);
    m_pAuthentication->setChecked(false);
    m_pReceivers->clear();
    m_pReceivers->setHeaderLabels(QStringList());
    m_EmailInfo = XML_DEVICE_INFO::_EMAIL_INFO_();
    m_nNextReceiverID = 0;
}

void DeviceEmailConfigDlg::GetConfigInfo()
{
    ResetCtrlContext();
    m_XmlParse.GetEmailInfo(m_EmailInfo);
    // Has to be settled before the columns and cells are made, because AddressColumn and SetCells
    // take the layout from this flag. An NVR gets the list without names whatever the reply said.
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_EmailInfo.noname = true;

    // Only a user name missing from the reply hides the row; an empty one is still shown for
    // editing.
    const bool hasUser = !Missing(m_EmailInfo.username);
    m_pUserLabel->setVisible(hasUser);
    m_pUser->setVisible(hasUser);
    if (hasUser) {
        m_pUser->setText(Shown(m_EmailInfo.username));
        SetMaxLength(m_pUser, m_EmailInfo.username_max_len);
    }
    m_pPassword->setText(Shown(m_EmailInfo.password));
    SetMaxLength(m_pPassword, m_EmailInfo.password_max_len);
    m_pServer->setText(Shown(m_EmailInfo.smtp_addr));
    SetMaxLength(m_pServer, m_EmailInfo.smtp_addr_max_len);
    // A reply without a top keeps the field's own range, never one another device gave.
    if (m_EmailInfo.smtp_port_max > 0)
        m_pPort->setRange(m_EmailInfo.smtp_port_min, m_EmailInfo.smtp_port_max);
    else
        m_pPort->setRange(PortLineEdit::MIN_PORT, PortLineEdit::MAX_PORT);
    m_pPort->setDeviceValue(m_EmailInfo.smtp_port);
    m_pSender->setText(Shown(m_EmailInfo.from_email));
    SetMaxLength(m_pSender, m_EmailInfo.from_email_max_len);

    // Neither the marker nor a null string, the state of a QString nothing was assigned to, counts
    // as an answer. In both cases the box is hidden and ends up unchecked, since only "yes" checks
    // it.
    const bool hasAttachment = !Missing(m_EmailInfo.attachment) && !m_EmailInfo.attachment.isNull();
    m_pAttachment->setVisible(hasAttachment);
    m_pAttachment->setChecked(m_EmailInfo.attachment == QLatin1String("yes"));
    const bool hasAuthentication = !Missing(m_EmailInfo.authentication) && !m_EmailInfo.authentication.isNull();
    m_pAuthentication->setVisible(hasAuthentication);
    m_pAuthentication->setChecked(m_EmailInfo.authentication == QLatin1String("yes"));
    // Without an authentication setting in the reply the account fields are open; with one they
    // are open only if it says "yes".
    const bool account = !hasAuthentication || m_pAuthentication->isChecked();
    m_pUser->setEnabled(account);
    m_pPassword->setEnabled(account);

    // With no choices offered the row is hidden, and WriteShown keeps the selection the device
    // reported.
    const bool security = !m_EmailInfo.security_list.empty();
    m_pSecurityLabel->setVisible(security);
    m_pSecurity->setVisible(security);
    CDeviceRequest::FillChoices(m_pSecurity, m_EmailInfo.security_list, m_EmailInfo.security_sel);

    if (m_EmailInfo.noname) {
        m_pReceivers->setColumnCount(2);
        m_pReceivers->setHeaderLabels({Text("IDCS_DEVC_EMAIL_RECEIVER"), Text("IDCS_DEVC_EMAIL_ADDRESS")});
        m_pReceivers->setColumnWidth(0, 100);
        m_pReceivers->setColumnWidth(1, 200);
    } else {
        m_pReceivers->setColumnCount(3);
        m_pReceivers->setHeaderLabels(
            {Text("IDCS_DEVC_EMAIL_RECEIVER"), Text("IDCS_DEVC_USER_NAME"), Text("IDCS_DEVC_EMAIL_ADDRESS")});
        m_pReceivers->setColumnWidth(0, 100);
        m_pReceivers->setColumnWidth(1, 100);
        m_pReceivers->setColumnWidth(2, 200);
    }
    for (const auto& entry : m_EmailInfo.receivers) {
        auto* item = new QTreeWidgetItem(m_pReceivers);
        // The id travels with the row as user data of the first column, because the visible label
        // is just a row number that Relabel rewrites.
        item->setData(0, Qt::UserRole, entry.first);
        SetCells(item, Shown(entry.second.name), Shown(entry.second.email_addr));
    }
    Relabel();
    // The receivers are ordered by id, so the last entry has the highest: ids 1, 2 and 5 make the
    // next one 6. With no receivers the counter stays at the 0 set by ResetCtrlContext.
    if (!m_EmailInfo.receivers.empty())
        m_nNextReceiverID = static_cast<unsigned int>(m_EmailInfo.receivers.rbegin()->first) + 1;

    m_pServer->selectAll();
    m_pServer->setFocus();
    updateBtnState();
    m_pBodyWidget->show();
    // Comes after the filling because WriteShown reads the widgets and the tree, not m_EmailInfo,
    // for the values.
    CountAsRead([this] { WriteShown(); });
}

// Column 0 is the numbered label and names, where there are any, take column 1, which pushes the
// address to column 2. Code that reads or writes an address cell has to ask here.
int DeviceEmailConfigDlg::AddressColumn() const
{
    return m_EmailInfo.noname ? 1 : 2;
}

// Without a name column the name is dropped, since column 1 is then the address. The header has to
// be set up first, as the alignment loop runs over the tree's current columns.
void DeviceEmailConfigDlg::SetCells(QTreeWidgetItem* item, const QString& name, const QString& address) const
{
    if (!m_EmailInfo.noname)
        item->setText(1, name);
    item->setText(AddressColumn(), address);
    for (int column = 0; column < m_pReceivers->columnCount(); ++column)
        item->setTextAlignment(column, Qt::AlignCenter);
}

// Labels count the rows from 1 and carry no identity. When the second of three receivers is
// deleted, the third becomes number 2 while its stored id stays the same.
void DeviceEmailConfigDlg::Relabel()
{
    for (int row = 0; row < m_pReceivers->topLevelItemCount(); ++row)
        m_pReceivers->topLevelItem(row)->setText(
            0, QStringLiteral("%1%2").arg(Text("IDCS_DEVC_EMAIL_RECEIVER")).arg(row + 1));
}

// Searches the tree and not m_EmailInfo, so receivers added or changed since loading are found
// too. The comparison is exact: addresses that differ only in letter case count as two.
bool DeviceEmailConfigDlg::IsEmailExist(const QString& address) const
{
    for (int row = 0; row < m_pReceivers->topLevelItemCount(); ++row)
        if (m_pReceivers->topLevelItem(row)->text(AddressColumn()) == address)
            return true;
    return false;
}

void DeviceEmailConfigDlg::updateBtnState()
{
    const bool current = m_pReceivers->currentItem() != nullptr;
    m_pModify->setEnabled(current);
    m_pDelete->setEnabled(current);
}

void DeviceEmailConfigDlg::slot_itemClicked(QTreeWidgetItem*, QTreeWidgetItem*)
{
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    modifyReceiver(item);
}

void DeviceEmailConfigDlg::slot_addReceiver()
{
    // Rows not yet saved count as well. With a maximum of 16, the sixteenth receiver can still be
    // added and the next one is refused before the box opens.
    if (m_pReceivers->topLevelItemCount() >= m_EmailInfo.max_count) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_OVER_MAX_NUMBER"), this);
        return;
    }
    DEVICE::EMailBox box(!m_EmailInfo.noname, m_EmailInfo.name_max_len, m_EmailInfo.email_addr_max_len, this);
    box.setTitle(Text("IDCS_EMAIL_ADD"));
    if (box.exec() != QDialog::Accepted)
        return;
    QString name, address;
    box.GetEmailInfo(name, address);
    if (IsEmailExist(address)) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_EMAIL_IS_EXIST"), this);
        return;
    }
    // Ids stay unique in the list whatever the device reported.
    auto taken = [this](unsigned int id) {
        for (int row = 0; row < m_pReceivers->topLevelItemCount(); ++row)
            if (m_pReceivers->topLevelItem(row)->data(0, Qt::UserRole).toUInt() == id)
                return true;
        return false;
    };
    while (taken(m_nNextReceiverID))
        ++m_nNextReceiverID;
    auto* item = new QTreeWidgetItem(m_pReceivers);
    // The counter moves on even if the row is deleted later. With ids 1 to 3 loaded, the first new
    // receiver gets 4, and after deleting it the next one gets 5.
    item->setData(0, Qt::UserRole, static_cast<int>(m_nNextReceiverID++));
    SetCells(item, name, address);
    Relabel();
    m_pReceivers->setCurrentItem(item);
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_modReceiver()
{
    modifyReceiver(m_pReceivers->currentItem());
}

// Shared by the Modify button and the double click. The button passes the current item, which is
// null when no row is current.
void DeviceEmailConfigDlg::modifyReceiver(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString oldName = m_EmailInfo.noname ? QString() : item->text(1);
    const QString oldAddress = item->text(AddressColumn());
    DEVICE::EMailBox box(!m_EmailInfo.noname, m_EmailInfo.name_max_len, m_EmailInfo.email_addr_max_len, this);
    box.setTitle(Text("IDCS_EMAIL_MODIFY"));
    box.SetEmailInfo(oldName, oldAddress);
    if (box.exec() == QDialog::Accepted) {
        QString name, address;
        box.GetEmailInfo(name, address);
        // An unchanged address would be found in the very row being edited, so only a changed one
        // is looked up. On a clash the row keeps its old name as well, because SetCells is not
        // reached.
        if (address != oldAddress && IsEmailExist(address)) {
            Vyre_MessageBox::Error(Text("IDCS_DEVC_EMAIL_IS_EXIST"), this);
            return;
        }
        SetCells(item, name, address);
    }
    m_pReceivers->setCurrentItem(item);
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_delReceiver()
{
    QTreeWidgetItem* item = m_pReceivers->currentItem();
    if (!item)
        return;
    DEVICE::DeleteBox box(this);
    if (box.exec() != QDialog::Accepted)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so Relabel already sees one row
    // less.
    delete item;
    Relabel();
    // Qt may make a neighbour current when the current row goes away. Clearing that leaves both
    // buttons disabled, so a repeated press on Delete does not reach a row the user has not
    // picked.
    m_pReceivers->setCurrentItem(nullptr);
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_Enter()
{
    if (!m_pPort->checkRange(Text("IDCS_STMP_SERVE_PORT"), this))
        return;
    const QString sender = m_pSender->text().trimmed();
    // Measured in bytes, as the device stores it: a longer address is refused, never cut.
    if (m_EmailInfo.from_email_max_len > 0 && sender.toUtf8().size() > m_EmailInfo.from_email_max_len) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_INVALID_EMAIL"), this);
        return;
    }
    WriteShown();
    // For other device types the document's URL is left as it is.
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editEmailCfg"));
    SaveEdits();
}

// Builds a new record instead of changing m_EmailInfo, which keeps the reply's limits and layout
// for further edits on the page. It is also what GetConfigInfo hands to CountAsRead, so the loaded
// state and the saved one are written the same way.
void DeviceEmailConfigDlg::WriteShown()
{
    XML_DEVICE_INFO::_EMAIL_INFO_ record;
    record.smtp_addr = Cut(m_pServer->text(), m_EmailInfo.smtp_addr_max_len);
    record.smtp_port = m_pPort->value();
    // Preset with the reported selection, which stands when the list has no current row.
    record.security_sel = m_EmailInfo.security_sel;
    CDeviceRequest::CurrentData(m_pSecurity, record.security_sel);
    record.attachment = m_pAttachment->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    record.authentication = m_pAuthentication->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    record.username = Cut(m_pUser->text(), m_EmailInfo.username_max_len);
    record.password = Cut(m_pPassword->text(), m_EmailInfo.password_max_len);
    // Not cut, unlike the other texts: on a save, slot_Enter has already refused a sender above
    // the limit, and a shortened address would be a different one.
    record.from_email = m_pSender->text().trimmed();
    for (int row = 0; row < m_pReceivers->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_pReceivers->topLevelItem(row);
        XML_DEVICE_INFO::_RECEIVER_INFO_ receiver;
        receiver.id = item->data(0, Qt::UserRole).toInt();
        receiver.email_addr = Cut(item->text(AddressColumn()), m_EmailInfo.email_addr_max_len);
        // Without a name column, column 1 holds the address, which must not be read as a name.
        receiver.name = m_EmailInfo.noname ? QString() : Cut(item->text(1), m_EmailInfo.name_max_len);
        // The record is keyed by id, so two rows sharing one would not both get in. That is why
        // slot_addReceiver looks for a free id.
        record.receivers.insert(std::make_pair(receiver.id, receiver));
    }
    m_XmlParse.SetEmailInfo(record);
}

void DeviceEmailConfigDlg::hideEvent(QHideEvent* event)
{
    // The password stays on the page no longer than the page is shown.
    m_pPassword->clear();
    // GetConfigInfo stored the password in this record too, so clearing the field alone would
    // leave a copy behind.
    m_EmailInfo.password.clear();
    DeviceBaseDlg::hideEvent(event);
}
