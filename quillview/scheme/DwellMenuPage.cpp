/*
 * Shows four links for one stored item and turns each click into a page jump. The constructor
 * pairs texts.links[i] with handlers[i], and each handler calls Open with that same index, which
 * picks the command to run. SetExeParam stores the id that Open passes on and ShowName looks up.
 */
#include "DwellMenuPage.h"

#include "CDwellStore.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/LinkButton.h"

#include <Lexa.h>

DwellMenuPage::DwellMenuPage(const Texts& texts, QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent), m_Texts(texts),
      m_dwItemID(0)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString(texts.title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(texts.subtitle));
    m_pDescription->setIcon(QLatin1String(texts.icon));
    // The order must match texts.links: entry i here is the slot for link i, and that slot passes
    // i to Open.
    void (DwellMenuPage::*handlers[4])() = {
        &DwellMenuPage::slot_goChangeNamePage, &DwellMenuPage::slot_goChangeDwellTimePage,
        &DwellMenuPage::slot_goMemberPage, &DwellMenuPage::slot_goOtherPage};
    for (int i = 0; i < 4; ++i) {
        const Link& spec = texts.links[i];
        auto* link = new LinkButton(LANGUAGE_SRC_GetResourceString(spec.text), QString(),
                                    m_pContentWidget);
        link->setObjectName(QLatin1String(spec.name));
        link->setLinkLook("menu");
        connect(link, &LinkButton::clicked, this, handlers[i]);
        m_Links << link;
    }
}

bool DwellMenuPage::SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(id, param);
    m_dwItemID = id;
    // Also done here, not just in showEvent, so that a new id given to a page already on screen
    // changes the name.
    ShowName();
    return true;
}

// When the item is not found the description keeps the text it had.
void DwellMenuPage::ShowName()
{
    CDwellStore::Item item;
    if (CDwellStore::Find(m_Texts.type, m_dwItemID, item))
        m_pDescription->setText(item.m_strItemName);
}

void DwellMenuPage::Open(int link)
{
    const Link& spec = m_Texts.links[link];
    // A link without withItem sends 0 in place of the id, for a target that is not about this
    // item.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        spec.command, spec.withItem ? m_dwItemID : 0, _tagFunc_Page_Jump_Param());
}

void DwellMenuPage::slot_goChangeNamePage() { Open(0); }
void DwellMenuPage::slot_goChangeDwellTimePage() { Open(1); }
void DwellMenuPage::slot_goMemberPage() { Open(2); }
void DwellMenuPage::slot_goOtherPage() { Open(3); }

void DwellMenuPage::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    ShowName();
}

void DwellMenuPage::resizeEvent(QResizeEvent* event)
{
    TaskBlackViewBase::resizeEvent(event);
    // One y per link, so this table has to grow with m_Links. The fourth link stands apart from
    // the first three and is wider, 400 against 300.
    const int ys[4] = {20, 50, 80, 160};
    for (int i = 0; i < m_Links.size(); ++i)
        m_Links[i]->setGeometry(50, ys[i], i == 3 ? 400 : 300, 20);
    // Right of the links, whose texts run longer in some languages.
    m_pDescription->setGeometry(380, 40, 300, m_pDescription->boxHeight());
    m_pContentWidget->setMinimumSize(800, 160);
}
