/*
 * Shows one exception kind at a time and keeps the others in the loaded document m_XmlParse.
 * SetExeParam requests the settings in a form chosen by device type; GetConfigInfo fills the lists
 * from the reply, and adding the first kind to the combo runs slot_changeItem. That slot writes
 * the widgets into the document through SetOtherAlarmRes before InitOtherAlarmRes loads the next
 * kind, with m_nCurKind naming the kind the widgets belong to. slot_Enter makes the same write for
 * the kind still on screen, then calls SaveEdits. The chosen outputs stay in m_AlarmOutList
 * between the pop-up and the document.
 */
#include "DeviceExceptionAlarmConfigDlg.h"

#include "CDeviceValueLimits.h"
#include "CLinkageMask.h"
#include "DevicePageTexts.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"
#include "device/MonitorSpotWnd.h"
#include "devicexml/CFG_CMD_DEFINE.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

using UiText::Text;
using namespace XML_DEVICE_INFO;

namespace {

// Kind number -> element of the reply's root and its label.
const struct {
    // The position in this table is the kind number held in m_nCurKind and in the combo's item
    // data. InitOtherAlarmRes and SetOtherAlarmRes test 0, 1 and 2 by number, so new kinds belong
    // at the end.
    const char* element;
    const char* label;
} kKinds[] = {
    {"disk_full", "IDCS_DEVC_DISK_FULL"},
    {"ip_conflict", "IDCS_DEVC_NET_ADDRESS_CONFLICT"},
    {"net_disconnect", "IDCS_DEVC_NETWORK_DISCONNECT"},
    {"disk_attenuate", "IDCS_DEVC_DISK_ATTENUATE"},
    {"disk_lost", "IDCS_DEVC_DISK_DROP"},
    {"video_error", "IDCS_DEVC_VIDEO_ERROR"},
    {"illegal_access", "IDCS_DEVC_ILLEGAL_ACCESS"},
    {"disk_io_error", "IDCS_DEVC_DISK_IO_ERROR"},
    {"record_error", "IDCS_DEVC_RECORD_ERROR"},
    {"ipc_not_connect", "IDCS_DEVC_IPC_NOT_CONNECT"},
    {"ipc_ip_conflict", "IDCS_DEVC_IPC_IP_CONFLICT"},
    {"ddns_error", "IDCS_DEVC_DDNS_ERROR"},
    {"no_disk", "IDCS_DEVC_NO_DISK"},
};
const int kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

QString Element(int kind)
{
    // There is no range check here: the callers either loop below kKindCount or reject a number
    // outside the table first.
    return QString::fromLatin1(kKinds[kind].element);
}

} // namespace

DeviceExceptionAlarmConfigDlg::DeviceExceptionAlarmConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nAlarmOutNum(0), m_nCurKind(-1)
{
    initWidget();
    connect(m_pKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceExceptionAlarmConfigDlg::slot_changeItem);
    connect(m_pAlarmOut, &QPushButton::clicked, this, &DeviceExceptionAlarmConfigDlg::slot_alarmOutputClicked);
    connect(m_pPopUp, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this,
            &DeviceExceptionAlarmConfigDlg::slot_getAlarmOut);
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_ILLUSTRATE"));
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    // The body stays hidden until GetConfigInfo has a reply to show.
    m_pBodyWidget->hide();
}

void DeviceExceptionAlarmConfigDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pKindLabel = FormRow::Label("IDCS_DEVC_ALARM_TYPE", body);
    m_pKind = new QluComboBox(body);
    m_pKind->setObjectName(QStringLiteral("kind"));
    m_pBuzzer = new QluCheckBox(Text("IDCS_AUDIO_ALARM"), body);
    m_pBuzzer->setObjectName(QStringLiteral("buzzer"));
    m_pAlarmOutLabel = FormRow::Label("IDCS_TRIGGER_ALARM", body);
    m_pAlarmOut = new QluPushButton(Text("IDCS_SELECT_ALARM_OUT"), body);
    m_pAlarmOut->setObjectName(QStringLiteral("alarmOut"));
    m_pFreeSpaceLabel = FormRow::Label("IDCS_DEVC_DISK_ALARM", body);
    m_pFreeSpace = new QluComboBox(body);
    m_pFreeSpace->setObjectName(QStringLiteral("freeSpace"));
    m_pEmail = new QluCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), body);
    m_pEmail->setObjectName(QStringLiteral("email"));
    m_pPopUp = new DEVICE::MonitorSpotWnd(this);
    m_pPopUp->setObjectName(QStringLiteral("alarmOutPopUp"));
    m_pPopUp->hide();
    initGeometry();
}

void DeviceExceptionAlarmConfigDlg::initGeometry()
{
    m_pKindLabel->setGeometry(0, 46, 335, 30);
    m_pKind->setGeometry(365, 50, 200, 26);
    m_pBuzzer->setGeometry(365, 95, 400, 30);
    m_pAlarmOutLabel->setGeometry(0, 135, 335, 30);
    m_pAlarmOut->setGeometry(370, 135, 120, 32);
    m_pFreeSpaceLabel->setGeometry(0, 181, 335, 30);
    m_pFreeSpace->setGeometry(365, 185, 200, 26);
    m_pOKBtn->setGeometry(765, 300, 90, 32);
    m_pCancelBtn->setGeometry(645, 300, 90, 32);
    m_pBodyWidget->setMinimumSize(1024, 330);
}

void DeviceExceptionAlarmConfigDlg::PlaceEmail(bool freeSpaceShown, int belowFreeSpace)
{
    m_pFreeSpaceLabel->setVisible(freeSpaceShown);
    m_pFreeSpace->setVisible(freeSpaceShown);
    // Without the free-space row the e-mail box takes that row's top, 185; with it, the box goes
    // to the top the caller passes.
    m_pEmail->setGeometry(365, freeSpaceShown ? belowFreeSpace : 185, 200, 30);
}

bool DeviceExceptionAlarmConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(nodeId, param);
    m_pBodyWidget->hide();
    m_dwNodeID = nodeId;
    // Forgets the type of the device shown before; GetConfigInfo takes the type from the reply
    // unless the node check below has set 2.
    m_nDeviceType = -1;
    const QString title = DevicePageTexts::DeviceTitle("IDCS_DEVC_CHANGE_DEVICE_OTHER_ALARM_S", nodeId);
    if (!title.isEmpty())
        setMainTitle(title);
    {
        // The iterator has its own block, so it is gone before the request is built and sent.
        COneNodeIterator nodes(nodeId);
        if (nodes.GetNode() && nodes.GetNode()->GetNodeType() == CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue())
            m_nDeviceType = 2;
    }
    QString request = SetRequestParamer();
    return GetConfig(nodeId, request);
}

QString DeviceExceptionAlarmConfigDlg::SetRequestParamer() const
{
    // Type 2 gets a request envelope that names its query by url; other devices get a document of
    // empty elements that name the wanted sections.
    if (m_nDeviceType == 2) {
        CQluXMLParse doc;
        const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
        doc.SetAttribute(root, "version", "1.0");
        doc.SetAttribute(root, "systemType", "Corvale");
        doc.SetAttribute(root, "clientType", "WEB");
        doc.SetAttribute(root, "url", CFG_CMD_DEFINE::HTTP_CMD_QUERY_ABNORMAL_TRIGGER);
        return QString::fromUtf8(doc.GetDoc().c_str());
    }
    CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    for (const char* name : {"disk_full", "ip_conflict", "net_disconnect", "disk_attenuate", "disk_lost",
                             "disk_alarm_size", "other_alarm"})
        doc.AddElement(doc.GetRootEment(), QString::fromLatin1(name), QString());
    // The text is taken before ReleaseDocument gives up the document it comes from.
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

void DeviceExceptionAlarmConfigDlg::GetConfigInfo()
{
    // Must come before the kinds are added: slot_changeItem first saves the kind in m_nCurKind,
    // and an old number would write the previous device's widgets into the new document. With -1
    // SetOtherAlarmRes returns at once.
    m_nCurKind = -1;
    {
        // Clearing a filled combo emits an index change; blocked, it does not run slot_changeItem
        // while the page is half loaded.
        const QSignalBlocker block(m_pKind);
        m_pKind->clear();
    }
    if (m_nDeviceType != 2)
        m_nDeviceType = m_XmlParse.GetDeviceType();
    // The output count and the free-space list have to be ready before the loop over the kinds,
    // because the first addItem already runs InitOtherAlarmRes, which uses both.
    m_nAlarmOutNum = CDeviceValueLimits::Count(m_XmlParse.GetAlarmOutNum(), CDeviceValueLimits::MAX_ALARM_OUTS);

    ID_VALUE_LIST sizes;
    const QString sel = m_XmlParse.GetFreeSizeInfo(sizes);
    m_pFreeSpace->clear();
    for (const _ID_VALUE_& size : sizes)
        m_pFreeSpace->addItem(size.id == -1 ? Text("IDCS_DEVC_NULL") : size.value, size.id);
    if (DevicePageTexts::Present(sel)) {
        // A reported size that is missing from the list falls back to the first row.
        const int index = m_pFreeSpace->findData(sel.toInt());
        m_pFreeSpace->setCurrentIndex(index >= 0 ? index : 0);
    }

    // The first kind added becomes current and is shown.
    for (int kind = 0; kind < kKindCount; ++kind) {
        // Kinds the reply lacks get no row, so row and kind number can differ: with disk_full and
        // net_disconnect alone, row 1 carries kind 2.
        _OTHER_ALARM_INFO_ info;
        if (m_XmlParse.GetAbnormalItemInfo(Element(kind), info))
            m_pKind->addItem(Text(kKinds[kind].label), kind);
    }
    PlaceEmail(DevicePageTexts::Present(sel), 225);
    m_pBodyWidget->show();
}

void DeviceExceptionAlarmConfigDlg::slot_changeItem(int index)
{
    // The order matters: the widgets still show the old kind here, so they are stored under the
    // old number before m_nCurKind moves on and InitOtherAlarmRes overwrites them.
    SetOtherAlarmRes(m_nCurKind);
    // An emptied combo reports index -1, which becomes kind -1; the load and the write below both
    // ignore it.
    m_nCurKind = index < 0 ? -1 : m_pKind->itemData(index).toInt();
    InitOtherAlarmRes(m_nCurKind);
    // The lambda captures this copy of the number, so it stays tied to the kind just loaded even
    // after m_nCurKind changes.
    const int kind = m_nCurKind;
    CountAsRead([this, kind] { SetOtherAlarmRes(kind); });
}

void DeviceExceptionAlarmConfigDlg::InitOtherAlarmRes(int kind)
{
    if (kind < 0 || kind >= kKindCount)
        return;
    _OTHER_ALARM_INFO_ info;
    m_XmlParse.GetAbnormalItemInfo(Element(kind), info);
    bool freeSpace = false;
    if (kind == 0) {
        // Read from the document again rather than kept from loading, since SetOtherAlarmRes may
        // have stored another size when the user left this kind.
        const QString sel = m_XmlParse.GetFreeSizeSel();
        if (DevicePageTexts::Present(sel)) {
            freeSpace = true;
            const int index = m_pFreeSpace->findData(sel.toInt());
            if (index >= 0)
                m_pFreeSpace->setCurrentIndex(index);
        }
    }
    PlaceEmail(freeSpace, 235);

    // A setting the reply does not carry is hidden for this kind; the same holds for the buzzer
    // and the outputs below.
    m_pEmail->setVisible(DevicePageTexts::Present(info.email));
    m_pEmail->setChecked(info.email == QLatin1String("on"));
    // A Corvale recorder cannot mail about its own address or network.
    m_pEmail->setEnabled(!(m_nDeviceType == 2 && (kind == 1 || kind == 2)));
    m_pBuzzer->setVisible(DevicePageTexts::Present(info.buzzer));
    m_pBuzzer->setChecked(info.buzzer == QLatin1String("on"));
    const bool outputs = DevicePageTexts::Present(info.alarmout_mask);
    m_pAlarmOutLabel->setVisible(outputs);
    m_pAlarmOut->setVisible(outputs);
    if (outputs)
        SetAlarmOutInfo(CLinkageMask::Parse(info.alarmout_mask));
}

void DeviceExceptionAlarmConfigDlg::SetOtherAlarmRes(int kind)
{
    if (kind < 0 || kind >= kKindCount)
        return;
    // Starts from the entry in the document, so fields not set below go back as they were; a kind
    // the document lacks is not added.
    _OTHER_ALARM_INFO_ info;
    if (!m_XmlParse.GetAbnormalItemInfo(Element(kind), info))
        return;
    info.buzzer = m_pBuzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    info.email = m_pEmail->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // Without outputs the device's mask stays as it was.
    if (m_nAlarmOutNum > 0)
        info.alarmout_mask = QString::number(GetAlarmOutInfo());
    m_XmlParse.SetAbnormalItemInfo(Element(kind), info);
    // The threshold belongs to disk_full, kind 0, alone. With no current row there is no size to
    // store, and the document keeps its own.
    if (kind == 0 && m_pFreeSpace->currentIndex() >= 0)
        m_XmlParse.SetFreeSizeSel(m_pFreeSpace->currentData().toInt());
}

void DeviceExceptionAlarmConfigDlg::SetAlarmOutInfo(unsigned long long mask)
{
    QStringList names;
    // The labels count from 1 while the loop counts from 0: four outputs give names numbered 1 to
    // 4. The smaller of the two limits bounds the list.
    for (int i = 0; i < std::min(m_nAlarmOutNum, static_cast<int>(CLinkageMask::MAX_ENTRIES)); ++i)
        names << Text("IDCS_DEVC_ALARM_OUT_D").arg(i + 1);
    m_AlarmOutList = CLinkageMask::Entries(mask, m_nAlarmOutNum, names);
}

unsigned long long DeviceExceptionAlarmConfigDlg::GetAlarmOutInfo() const
{
    return CLinkageMask::FromEntries(m_AlarmOutList);
}

void DeviceExceptionAlarmConfigDlg::slot_alarmOutputClicked()
{
    m_pPopUp->AddAlarmOut(m_AlarmOutList);
    const QPoint corner = m_pAlarmOut->mapToGlobal(QPoint(0, 0));
    // The pop-up opens just under the button: at the button's height of 32 its top lies 32 - 1 + 6
    // = 37 pixels below the button's top.
    m_pPopUp->move(corner.x(), corner.y() + m_pAlarmOut->height() - 1 + 6);
    m_pPopUp->show();
}

void DeviceExceptionAlarmConfigDlg::slot_getAlarmOut()
{
    // Emptied first, so no entry of the earlier choice can remain beside the new ones. The
    // document gets the new mask later, in SetOtherAlarmRes.
    m_AlarmOutList.clear();
    m_pPopUp->GetAlarmOut(m_AlarmOutList);
}

void DeviceExceptionAlarmConfigDlg::slot_Enter()
{
    // Kinds left earlier were stored by slot_changeItem; the one on screen has not been, so it is
    // written now.
    SetOtherAlarmRes(m_nCurKind);
    // The loaded document itself is sent back, so for type 2 its url has to name the edit command
    // instead of the query.
    if (m_nDeviceType == 2)
        m_XmlParse.SetUrl(QString::fromLatin1(CFG_CMD_DEFINE::HTTP_CMD_EDIT_ABNORMAL_TRIGGER));
    SaveEdits();
}
