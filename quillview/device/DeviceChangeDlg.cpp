/*
 * Builds the command menu of one device and opens the page behind a clicked link. The links are
 * created once, hidden, and kept in m_Links by command name; each jump or show then picks the ones
 * that fit the device's port and capabilities and lays them out. A click comes back to
 * slot_CMDIDSel with the command name, which is looked up in m_RightMap before the shortcut of
 * that name is executed for m_dwDeviceID. Both the menu and the clicks depend on that id, so
 * SetExeParam has to run before the page is of use.
 */
#include "DeviceChangeDlg.h"

#include "skin/SkinPictures.h"
#include "funcpage/PageTitleStyle.h"

#include "CDeviceLookup.h"
#include "NodeInfoHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/LinkButton.h"
#include "config/CAppBasicConfig.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Lexa.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <functional>

using UiText::Text;

namespace {

// Paired by index with kChangeCaptions, so both arrays must keep the same order and length.
// updateDevCfgTaskButton repeats these names as literals and shows the looked-up link without a
// null test, so a name changed here must be changed there too.
const char* const kChangeCommands[] = {
    "CMDID_CHANGE_DEVICE_NAME",     "CMDID_CHANGE_DEVICE_ADDRESS", "CMDID_CHANGE_DEVICE_PORT",
    "CMDID_CHANGE_DEVICE_USERNAME", "CMDID_CHANGE_DEVICE_PASS",    "CMDID_CHANGE_DEVICE_SN",
    "CMDID_CHANGE_DEVICE_STREAM"};
const char* const kChangeCaptions[] = {
    "IDCS_CHANGE_DEVICE_NAME",      "IDCS_CHANGE_DEVICE_ADDRESS",     "IDCS_CHANGE_DEVICE_PORT",
    "IDCS_CHANGE_DEVICE_USER_NAME", "IDCS_CHANGE_DEVICE_LOADING_PSW", "IDCS_CHANGE_DEVICE_NUMBER",
    "IDCS_CHANGE_DEVICE_BANDWIDTH"};

// The configuration links in display order, with the capability that shows them (none:
// always shown) and the node right they need.
struct ConfigRow {
    const char* caption;
    // Serves as the key in m_Links and m_RightMap and as the name the shortcut is looked up by.
    const char* command;
    signed char (CNodeInfoHelper::*capability)();
    unsigned long long right;
};
// Creation, rights and display all loop over this table, so a new configuration link needs just a
// new row.
const ConfigRow kConfigRows[] = {
    {"IDCS_CHANGE_DEVICE_BASE_CONFIG", "CMDID_DEVICE_BASIC_CONFIG", nullptr,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_CHANGE_DEVICE_TIME_CONFIG", "CMDID_DEVICE_TIME_CONFIG", nullptr,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_VIEW_DEVICE_LOG", "CMDID_DEVICE_LOOKUP_LOG", &CNodeInfoHelper::SupportFunLogQuery,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG},
    {"IDCS_VIEW_MANAGE_DEVICE_DISK", "CMDID_DEVICE_DISK_MANAGE", &CNodeInfoHelper::SupportFunDisk,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_CHANGE_DEVICE_NETWORK_CONFIG", "CMDID_DEVICE_NETWORK_CONFIG", nullptr,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_ALARM_IN_TRIGGER_SCHEDULE_CONFIG", "CMDID_DEVICE_ALARM_IN_CONFIG",
     &CNodeInfoHelper::SupportFunSensorAlarmIn, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_DEVICE_ALARM_OUT_CONFIG", "CMDID_DEVICE_ALARM_OUT_CONFIG",
     &CNodeInfoHelper::SupportFunAlarmOut, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_DEVICE_ABNORMAL_ALARM_CONFIG", "CMDID_DEVICE_OTHER_ALARM_CONFIG",
     &CNodeInfoHelper::SupportFunAbnormalAlarm, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_DEVICE_USER_INFO_MANAMGEMENT", "CMDID_DEVICE_USERS_MANAGE",
     &CNodeInfoHelper::SupportFunUserManager, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_DEVICE_EMAIL_SET", "CMDID_DEVICE_EMAIL_CONFIG", nullptr,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
    {"IDCS_DEVICE_DDNS_SET", "CMDID_DEVICE_DDNS_CONFIG", &CNodeInfoHelper::SupportFunDDNS,
     RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG},
};

} // namespace

// initWidget comes first because initStyleSheet walks m_Links and styles the separator, which do
// not exist before it. Device id 0 means that no jump has set a device yet.
DeviceChangeDlg::DeviceChangeDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent), m_dwDeviceID(0)
{
    initWidget();
    initStyleSheet();
    initRight();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_INFO"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_INFO_ILLUSTRATE"));
}

// The link starts hidden and is registered under its command. Commands must be unique: a second
// link with the same one would replace the first in m_Links, and the first would never be shown.
LinkButton* DeviceChangeDlg::makeLink(const char* caption, const char* command)
{
    LinkButton* link = new LinkButton(Text(caption), QString::fromLatin1(command), m_pContentWidget);
    link->setObjectName(QString::fromLatin1(command));
    link->hide();
    connect(link, &LinkButton::sig_CMDIDSel, this, &DeviceChangeDlg::slot_CMDIDSel);
    m_Links.insert(QString::fromLatin1(command), link);
    return link;
}

void DeviceChangeDlg::initWidget()
{
    // The 7 is the length of kChangeCommands and kChangeCaptions and has to follow them.
    for (int i = 0; i < 7; ++i)
        makeLink(kChangeCaptions[i], kChangeCommands[i]);
    for (const ConfigRow& row : kConfigRows)
        makeLink(row.caption, row.command);
    m_pSeparator = new QWidget(m_pContentWidget);
    m_pSeparator->setObjectName(QStringLiteral("separator"));
    // Going through makeLink gives the back link the same style and click slot as the others; it
    // is the one link shown from the start and never hidden again.
    m_pBackLink = makeLink("IDCS_VIEW_CHANGE_OTHER_DEVICE_INFO", "CMDID_CHANGE_AND_DELETE_DEVICE");
    m_pBackLink->show();
    m_pDescription->setIcon(SkinPicture::ecoder_des);
}

void DeviceChangeDlg::initStyleSheet()
{
    for (LinkButton* link : m_Links)
        link->setLinkLook("size13");
    PageTitleStyle::SectionRule(m_pSeparator);
}

// Just the configuration commands get an entry. The change links and the back link have none, and
// slot_CMDIDSel opens such commands without a right check of its own.
void DeviceChangeDlg::initRight()
{
    for (const ConfigRow& row : kConfigRows)
        m_RightMap.insert(QString::fromLatin1(row.command), row.right);
}

bool DeviceChangeDlg::SetExeParam(unsigned int deviceId, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(deviceId, param);
    // The id is stored before the two calls below because both read it. The description goes
    // first, since updateDevCfgTaskButton ends in adjustPos, which asks the description box for
    // its height.
    m_dwDeviceID = deviceId;
    setDescription();
    updateDevCfgTaskButton();
    return true;
}

void DeviceChangeDlg::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    if (m_dwDeviceID == 0) {
        DEBUG_ABNORMAL("device menu shown without a device\n");
        return;
    }
    setDescription();
    updateDevCfgTaskButton();
}

void DeviceChangeDlg::setDescription()
{
    COneNodeIterator it(m_dwDeviceID);
    CLocalNode* device = it.GetNode();
    // When the node is gone or is not a device, the box keeps its previous text.
    if (!device || !device->IsPU())
        return;
    QStringList lines;
    lines << CDeviceLookup::Name(device);
    const unsigned short port = CDeviceLookup::Port(device);
    // A device with a port gets name, address, port and, if set, the user name, so three or four
    // lines. With port 0 it is always three: name, the auto-report caption and the value of
    // Address() labelled as the serial number.
    if (port != 0) {
        lines << CDeviceLookup::Address(device) << QString::number(port);
        const QString user = CDeviceLookup::UserName(device);
        if (!user.isEmpty())
            lines << user;
    } else {
        lines << Text("IDCS_AUTO_REPORT")
              << QStringLiteral("SN:") + CDeviceLookup::Address(device);
    }
    m_pDescription->setText(lines.join(QLatin1Char('\n')));
}

void DeviceChangeDlg::updateDevCfgTaskButton()
{
    // Everything but the back link is hidden and both lists are emptied first, so links of the
    // previous device or of an earlier state cannot remain. The lists keep the display order that
    // adjustPos needs, which m_Links, sorted by command name, does not give.
    for (LinkButton* link : m_Links)
        if (link != m_pBackLink)
            link->hide();
    m_ChangeLinks.clear();
    m_ConfigLinks.clear();
    COneNodeIterator it(m_dwDeviceID);
    CLocalNode* device = it.GetNode();
    // A device deleted meanwhile keeps only the way back to the list.
    if (device && device->IsPU()) {
        auto append = [](QList<LinkButton*>& list, LinkButton* link) {
            link->show();
            list << link;
        };
        append(m_ChangeLinks, m_Links.value(QStringLiteral("CMDID_CHANGE_DEVICE_NAME")));
        // With a port there are six change links: name, address, port, user name, password and
        // stream. With port 0 there are three: name, serial number and stream.
        if (CDeviceLookup::Port(device) != 0) {
            for (const char* command : {"CMDID_CHANGE_DEVICE_ADDRESS", "CMDID_CHANGE_DEVICE_PORT",
                                        "CMDID_CHANGE_DEVICE_USERNAME", "CMDID_CHANGE_DEVICE_PASS"})
                append(m_ChangeLinks, m_Links.value(QString::fromLatin1(command)));
        } else {
            append(m_ChangeLinks, m_Links.value(QStringLiteral("CMDID_CHANGE_DEVICE_SN")));
        }
        append(m_ChangeLinks, m_Links.value(QStringLiteral("CMDID_CHANGE_DEVICE_STREAM")));
        CNodeInfoHelper capabilities(m_dwDeviceID);
        // A row without a capability is taken at once; otherwise the member function it points to
        // is called on the helper, and any non-zero answer shows the link.
        for (const ConfigRow& row : kConfigRows)
            if (!row.capability || (capabilities.*row.capability)() != 0)
                append(m_ConfigLinks, m_Links.value(QString::fromLatin1(row.command)));
    }
    // Runs for a missing device as well, so that the back link moves up under the empty menu.
    adjustPos();
}

// Places the change links, the separator, the configuration links and the back link from top to
// bottom, 30 pixels apart. Six change links leave y at 190, so the separator sits at 190 and the
// first configuration link at 200; three leave y at 100, and the minimum of 160 puts them at 160
// and 170.
void DeviceChangeDlg::adjustPos()
{
    const int pitch = 30;
    int y = 10;
    int widest = 0;
    for (LinkButton* link : m_ChangeLinks) {
        const int width = QFontMetrics(link->font()).horizontalAdvance(link->text()) + 4;
        link->setGeometry(50, y, width, 20);
        widest = qMax(widest, width);
        y += pitch;
    }
    // Links start at x 50, so widest + 100 keeps a gap of 50 pixels: a widest link of 180 ends at
    // 230 and the box starts at 280.
    m_pDescription->move(qMax(230, widest + 100), 30);
    m_pDescription->resize(300, m_pDescription->boxHeight());
    const int separatorY = qMax(y, 160);
    m_pSeparator->setGeometry(50, separatorY, 500, 1);
    y = separatorY + 10;
    // Starting one pitch above the first row makes the back link's position work without any
    // configuration link: with y at 170, last is 140 and the back link lands at 230.
    int last = y - pitch;
    for (LinkButton* link : m_ConfigLinks) {
        const int width = QFontMetrics(link->font()).horizontalAdvance(link->text()) + 4;
        link->setGeometry(50, y, width, 20);
        last = y;
        y += pitch;
    }
    const int backY = last + 3 * pitch;
    m_pBackLink->setGeometry(
        50, backY, QFontMetrics(m_pBackLink->font()).horizontalAdvance(m_pBackLink->text()) + 4,
        20);
    m_pContentWidget->setMinimumSize(800, backY + 20 + 71);
}

void DeviceChangeDlg::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    adjustPos();
}

// The user is looked up again at each click, so nothing about rights is cached in the page.
bool DeviceChangeDlg::checkNodeRight(unsigned long long mask) const
{
    const unsigned int userId = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CUserIterator users(userId);
    CUserNode* user = users.HasUser() ? users.GetNext() : nullptr;
    if (!user) {
        DEBUG_ABNORMAL("device menu: the logged-in user is not known, right refused\n");
        return false;
    }
    return user->CheckNodeRight(m_dwDeviceID, mask);
}

void DeviceChangeDlg::slot_CMDIDSel(const QString& commandName)
{
    if (m_dwDeviceID == 0) {
        DEBUG_ABNORMAL("device menu link without a device\n");
        return;
    }
    auto jump = [&] {
        // A command without a registered shortcut does nothing.
        CFunPageShortcutManager::CShortcutIterator shortcut(commandName);
        if (shortcut.HasItem())
            CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
                shortcut.GetShortcutID(), m_dwDeviceID, _tagFunc_Page_Jump_Param());
    };
    const auto right = m_RightMap.constFind(commandName);
    if (right == m_RightMap.constEnd()) {
        jump();
        return;
    }
    if (checkNodeRight(right.value())) {
        jump();
        return;
    }
    // The refusal names the link by its visible caption, or by the raw command if no link is
    // registered for it.
    LinkButton* link = m_Links.value(commandName);
    Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(link ? link->text() : commandName),
                           this);
}
