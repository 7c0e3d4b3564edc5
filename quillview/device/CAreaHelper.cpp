/*
 * Answers questions about areas by walking the node tree afresh on each call, so no result is
 * cached and a later call can see a changed tree. Name entry runs through AcceptAreaName, which
 * lets CheckAreaName normalise the text and pick a refusal id, then shows that refusal. The combo
 * box filling depends on tree order, because a row can only be hung under a parent that was met
 * earlier in the same walk. Node texts are read into zeroed local buffers and copied to QString
 * before the iterator goes out of scope.
 */
#include "CAreaHelper.h"

#include "skin/SkinPictures.h"
#include "config/CAppHelper.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"

#include <QIcon>
#include <QStandardItemModel>

namespace {

QString ReadName(unsigned int nodeID, bool full)
{
    COneNodeIterator it(nodeID);
    return it.GetNode() ? CAreaHelper::NodeText(it.GetNode(), full) : QString();
}

} // namespace

QString CAreaHelper::NodeText(const CLocalNode* node, bool full)
{
    char name[128] = {};
    if (full)
        node->GetNodeFullName(name, sizeof(name));
    else
        node->GetNodeName(name, sizeof(name));
    return QString::fromUtf8(name);
}

QString CAreaHelper::NodeFullName(unsigned int nodeID)
{
    return ReadName(nodeID, true);
}

QString CAreaHelper::NodeName(unsigned int nodeID)
{
    return ReadName(nodeID, false);
}

// The walk can deliver the area itself, so its own id is skipped and the first other node settles
// the answer. A walk that delivers nothing also ends in true.
bool CAreaHelper::IsEmptyArea(unsigned int areaID)
{
    CAreaTreeNLRIterator nodes(areaID);
    while (nodes.HasNext()) {
        if (nodes.GetNext()->GetNodeID() != areaID)
            return false;
    }
    return true;
}

QString CAreaHelper::CheckAreaName(QString& name)
{
    name = name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("IDCS_PROMPT_NAME_EMPTY");
    // The cut comes before the comparison, so the duplicate test sees the text that would be
    // stored: 70 ASCII letters are compared as their first 60. The caller's string keeps the
    // trimmed and cut form even when the name is refused.
    CAppHelper::StringCutBytesByUTF8(name, AREA_NAME_BYTES);
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (!node->IsArea())
            continue;
        char text[64] = {};
        node->GetNodeName(text, sizeof(text));
        if (QString::fromUtf8(text).compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("IDCS_PROMPT_NAME_EXIST");
    }
    return QString();
}

bool CAreaHelper::AcceptAreaName(QString& name, QWidget* page, QWidget* edit)
{
    const QString refusal = CheckAreaName(name);
    if (refusal.isEmpty())
        return true;
    Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString(refusal.toLatin1().constData()), page);
    if (refusal != QLatin1String("IDCS_PROMPT_NAME_EMPTY"))
        edit->setFocus();
    return false;
}

bool CAreaHelper::FindInAreaTree(unsigned int nodeID, QString& fullName, unsigned int* parentID)
{
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (node->GetNodeID() != nodeID)
            continue;
        char name[128] = {};
        node->GetNodeFullName(name, sizeof(name));
        fullName = QString::fromUtf8(name);
        if (parentID)
            *parentID = node->GetAreaParentNodeID();
        return true;
    }
    return false;
}

void CAreaHelper::ChooseComboItem(QluComboBoxTree* combo, const QModelIndex& index)
{
    combo->selectIndex(index);
}

QHash<unsigned int, QStandardItem*> CAreaHelper::AppendAreaItems(QluComboBoxTree* combo, int idRole)
{
    QHash<unsigned int, QStandardItem*> items;
    const QIcon home(SkinPicture::home);
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (!node->IsArea())
            continue;
        char name[128] = {};
        node->GetNodeName(name, sizeof(name));
        auto* item = new QStandardItem(home, QString::fromUtf8(name));
        item->setData(node->GetNodeID(), idRole);
        // A parent that has not been met yields null here and the area goes to the top level, so
        // parents must precede their children in the walk. The model owns the appended items; the
        // returned pointers die with their rows.
        if (QStandardItem* parent = items.value(node->GetAreaParentNodeID()))
            parent->appendRow(item);
        else
            combo->model()->appendRow(item);
        items.insert(node->GetNodeID(), item);
    }
    return items;
}
