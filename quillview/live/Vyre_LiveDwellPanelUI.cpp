/*
 * Shows the entries of one kind of dwell item in an upper list and the members of the pressed
 * entry in a lower one, and opens an entry in the view. A flag fixed at construction picks the
 * kind, and with it the iterator, the headers, the drop format and the call that opens. The lists
 * hold ids, not entries: a press, double-click or drop looks the id up again in the settings, so a
 * stale one finds nothing. A change notice for the dwell settings rebuilds the upper list.
 */
#include "Vyre_LiveDwellPanelUI.h"

#include "skin/SkinPictures.h"
#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CVideoDisplayWndManager.h"
#include "LiveChannelGroupTreeWidget.h"
#include "LiveSchemeTreeWidget.h"
#include "Vyre_LiveChannelUI.h"
#include "widgets/QluSplitter.h"
#include "widgets/VistaTreeWidget.h"

#include "CCfgItem_DWellSolution.h"
#include "CIteratorBase.h"
#include "CLocalConfigManager.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Lexa.h"

#include <QDomDocument>
#include <QHeaderView>

namespace {

QString NodeName(CLocalNode* node)
{
    char name[128] = {0};
    node->GetNodeFullName(name, sizeof(name));
    // The length is bounded by the buffer, so a name that fills all 128 bytes without a closing
    // zero is not read past its end.
    return QString::fromUtf8(name, static_cast<int>(qstrnlen(name, sizeof(name))));
}

} // namespace

Vyre_LiveDwellPanelUI::Vyre_LiveDwellPanelUI(bool scheme, unsigned int viewId, QWidget* parent)
    : QFrame(parent), m_bScheme(scheme), m_pEntryList(nullptr), m_pMemberList(nullptr),
      m_pSplitter(nullptr), m_dwLastPressed(NO_ENTRY), m_dwViewID(viewId)
{
    m_pSplitter = new QluSplitter(Qt::Vertical, this);
    if (scheme)
        m_pEntryList = new LiveSchemeTreeWidget(m_pSplitter);
    else
        m_pEntryList = new LiveChannelGroupTreeWidget(m_pSplitter);
    m_pMemberList = new VistaTreeWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pEntryList);
    m_pSplitter->addWidget(m_pMemberList);
    m_pSplitter->setSizes({200, 200});
    m_pMemberList->setColumnCount(2);
    m_pMemberList->setHeaderLabels(
        {LANGUAGE_SRC_GetResourceString(scheme ? "IDCS_GROUP_NAME" : "IDCS_MP_NAME"),
         LANGUAGE_SRC_GetResourceString(scheme ? "IDCS_GROUP_NUMBER" : "IDCS_BELONG_AREA")});
    m_pMemberList->setColumnWidth(0, 100);
    m_pMemberList->setColumnWidth(1, 150);
    m_pMemberList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    m_pMemberList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The lists have to exist before this first fill; later changes come through Update, once the
    // observer is added.
    Refill();
    CLocalConfigManager::GetInstance()->AddObserver(this);
    connect(m_pEntryList, &QTreeWidget::itemPressed, this, &Vyre_LiveDwellPanelUI::slot_itemPressed,
            Qt::DirectConnection);
    connect(m_pEntryList, &QTreeWidget::itemDoubleClicked, this,
            &Vyre_LiveDwellPanelUI::slot_itemDoubleClicked, Qt::DirectConnection);
}

Vyre_LiveDwellPanelUI::~Vyre_LiveDwellPanelUI()
{
    CLocalConfigManager::GetInstance()->DeleteObserver(this);
}

CLivePreviewOPCtrl* Vyre_LiveDwellPanelUI::GetViewOPCtrl() const
{
    return CLiveProgramServices::LiveController(m_dwViewID);
}

QString Vyre_LiveDwellPanelUI::Mime() const
{
    return QString::fromLatin1(m_bScheme ? LiveSchemeTreeWidget::MIME_SCHEME
                                         : LiveChannelGroupTreeWidget::MIME_GROUP);
}

// Entries are copied out first, so the iterator is gone before any item is built. The pressed id
// outlives the rebuild: if 4 was pressed and is still listed, its new item becomes current; if it
// is gone, the id falls back to NO_ENTRY.
void Vyre_LiveDwellPanelUI::Refill()
{
    m_pEntryList->clear();
    m_pMemberList->clear();
    std::vector<CCfgItem_DWellSolution::CItemInfo> entries;
    if (m_bScheme) {
        CCfgItem_DWellSolution::CDWellSolutionIter it;
        while (it.HasNext())
            entries.push_back(it.GetNext());
    } else {
        CCfgItem_DWellSolution::CDWellCHGroupIter it;
        while (it.HasNext())
            entries.push_back(it.GetNext());
    }
    QTreeWidgetItem* current = nullptr;
    const QIcon icon(m_bScheme ? SkinPicture::scheme : SkinPicture::group);
    for (const auto& entry : entries) {
        QTreeWidgetItem* item = new QTreeWidgetItem(m_pEntryList);
        item->setText(0, entry.m_strItemName);
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, entry.m_dwItemID);
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        if (entry.m_dwItemID == m_dwLastPressed)
            current = item;
    }
    if (current)
        m_pEntryList->setCurrentItem(current);
    else
        m_dwLastPressed = NO_ENTRY;
    m_pEntryList->resizeToContents();
}

void Vyre_LiveDwellPanelUI::Update(QDomDocument& document, CSyncObservable<QDomDocument&>*)
{
    // Notices about other settings, and documents without this element, are passed over.
    const QDomElement type = document.documentElement().firstChildElement(QStringLiteral("Info_Type"));
    if (!type.isNull() && type.text() == QLatin1String("DWell_Solution"))
        Refill();
}

// Reads the members afresh by the entry's id; an entry gone in the meantime leaves the lower list
// empty. Members that no longer resolve are skipped rather than shown blank: a scheme's member
// must be an existing group, a group's member a channel lying in an area. A group of channels 7
// and 8, where 8 is in no area, shows one row.
void Vyre_LiveDwellPanelUI::slot_itemPressed(QTreeWidgetItem* item, int)
{
    m_pMemberList->clear();
    if (!item)
        return;
    m_dwLastPressed = item->data(0, Qt::UserRole).toUInt();
    std::list<tuint32> members;
    if (m_bScheme) {
        CCfgItem_DWellSolution::CDWellSolutionIter it(m_dwLastPressed);
        if (it.HasNext())
            members = it.GetNext().m_ItemList;
    } else {
        CCfgItem_DWellSolution::CDWellCHGroupIter it(m_dwLastPressed);
        if (it.HasNext())
            members = it.GetNext().m_ItemList;
    }
    for (tuint32 member : members) {
        QStringList row;
        if (m_bScheme) {
            CCfgItem_DWellSolution::CDWellCHGroupIter group(member);
            if (!group.HasNext())
                continue;
            row << group.GetNext().m_strItemName << QString::number(member);
        } else {
            COneNodeIterator channels(member);
            CLocalNode* channel = channels.GetNode();
            if (!channel || !CTypeCheck::IsChannel_s(channel->GetNodeType()))
                continue;
            COneNodeIterator areas(channel->GetAreaParentNodeID());
            CLocalNode* area = areas.GetNode();
            if (!area || !CTypeCheck::IsArea_s(area->GetNodeType()))
                continue;
            row << NodeName(channel) << NodeName(area);
        }
        QTreeWidgetItem* line = new QTreeWidgetItem(m_pMemberList, row);
        line->setTextAlignment(0, Qt::AlignCenter);
        line->setTextAlignment(1, Qt::AlignCenter);
    }
}

// An iterator made for one id has a next element only if that entry exists, so HasNext alone
// answers the question.
bool Vyre_LiveDwellPanelUI::IsOwnEntry(unsigned int id) const
{
    if (m_bScheme)
        return CCfgItem_DWellSolution::CDWellSolutionIter(id).HasNext();
    return CCfgItem_DWellSolution::CDWellCHGroupIter(id).HasNext();
}

// Double-click and drop both end here. The cell must not be negative for either kind, although
// only a group is opened at it; a scheme is opened by its id alone.
void Vyre_LiveDwellPanelUI::Open(unsigned int id, int cell)
{
    CLivePreviewOPCtrl* ctrl = GetViewOPCtrl();
    // An id of no entry of this kind opens nothing.
    if (!ctrl || cell < 0 || !IsOwnEntry(id))
        return;
    if (m_bScheme)
        ctrl->OpenCHGroupSchemeDwell(id);
    else
        ctrl->OpenCHGroupDwell(id, cell);
}

void Vyre_LiveDwellPanelUI::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    // The controller is needed here already, to read the selected cell; Open tests it again for
    // the drop path.
    CLivePreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!item || !ctrl)
        return;
    Open(item->data(0, Qt::UserRole).toUInt(), ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

bool Vyre_LiveDwellPanelUI::eventFilter(QObject* watched, QEvent* event)
{
    // The drop rules are those of the channel panel; only the format and the way of opening
    // differ. The base filter is asked only when the drop was not taken.
    return Vyre_LiveChannelUI::FilterDrop(watched, event, Mime(), GetViewOPCtrl(),
                                          [this](int value, int cell) {
                                              Open(static_cast<unsigned int>(value), cell);
                                          }) ||
           QFrame::eventFilter(watched, event);
}

void Vyre_LiveDwellPanelUI::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
}
