/*
 * Shows which area is about to be deleted and, on OK, commits the deletion if the area is still
 * empty. SetExeParam must run first, because it stores the id that slot_Enter tests and deletes.
 */
#include "DeviceAreaDeleteDlg.h"

#include "CAreaHelper.h"

#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QDebug>

using UiText::Text;

DeviceAreaDeleteDlg::DeviceAreaDeleteDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwAreaID(0)
{
    setMainTitle(Text("IDCS_SURE_TO_DELETE_AREA"));
    setChildTitle(Text("IDCS_DELETE_AREA_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(800, 122);
}

bool DeviceAreaDeleteDlg::SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(areaId, param);
    m_dwAreaID = areaId;
    QString name;
    // The title gets the area's name only when the area is found; otherwise the title set before
    // stays, and the page still opens.
    if (CAreaHelper::FindInAreaTree(areaId, name))
        setMainTitle(Text("IDCS_SURE_TO_DELETE_AREA").arg(name));
    return true;
}

void DeviceAreaDeleteDlg::slot_Enter()
{
    qDebug().noquote().nospace() << "DeviceAreaDeleteDlg::slot_Enter Delete Area ID: " << m_dwAreaID;
    if (!CAreaHelper::IsEmptyArea(m_dwAreaID)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"), this);
        return;
    }
    // An area already gone appends nothing: the page goes back.
    Commit("IDCS_DELETING_AREA", [this](CConfigPack& pack) {
        // The id is read from the member when Commit runs this function, not copied when the
        // function is created.
        TESSEL_DeleteArea(pack, m_dwAreaID);
        return true;
    });
}

void DeviceAreaDeleteDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    // The buttons have fixed places at height 200, with Cancel to the left of OK.
    m_pOKBtn->setGeometry(600, 150 + 50, 90, 30);
    m_pCancelBtn->setGeometry(463, 150 + 50, 90, 30);
}
