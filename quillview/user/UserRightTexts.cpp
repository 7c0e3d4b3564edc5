/*
 * Turns right masks into texts and checkable trees, and trees back into masks. The row tables pair
 * a text id with a bit; BuildRightItems stores each bit in its item, and CheckedMask reads the
 * bits back from there, so neither depends on the order of the rows. The class keeps no state
 * besides these constant tables.
 */
#include "UserRightTexts.h"

#include "widgets/UiText.h"

#include "RIGHT_TYPE_DEF.h"

#include "Lexa.h"

#include <QStringList>
#include <QTreeWidget>

using UiText::Text;

using namespace RIGHT_TYPE_DEF;

namespace {

// This order is for running text and differs from the trees, where camera configuration stands
// before playback. RightText does not read adminOnly, so it is false throughout. Monitor-spot and
// device bits share the table, so a bit value used by both would bring up both names.
const UserRightTexts::Row kMaskTextOrder[] = {
    {"IDCS_LIVE_PREVIEW", MONITOR_SPOT_RIGHT_LIVE, false},
    {"IDCS_RECORD", MONITOR_SPOT_RIGHT_RECORD, false},
    {"IDCS_PTZ_CTRL", MONITOR_SPOT_RIGHT_PTZ, false},
    {"IDCS_PLAYBACK", MONITOR_SPOT_RIGHT_PLAYBACK, false},
    {"IDCS_BACKUP", MONITOR_SPOT_RIGHT_BACKUP, false},
    {"IDCS_CAMERA_CONFIG", MONITOR_SPOT_RIGHT_CONFIG, false},
    {"IDCS_DEVICE_TALKBACK", DEVICE_RIGHT_TALKBACK, false},
    {"IDCS_DEVICE_CONFIG", DEVICE_RIGHT_CONFIG, false},
    {"IDCS_DEVICE_LOG_VIEW", DEVICE_RIGHT_LOG, false},
};

} // namespace

const std::vector<UserRightTexts::Row>& UserRightTexts::SystemRows()
{
    // The table is built once, on the first call, and holds text ids rather than texts; they are
    // looked up whenever items are built. The first two rows are for everyone, the other six for
    // administrators.
    static const std::vector<Row> rows = {
        {"IDCS_BROADCAST", SYSTEM_RIGHT_BROADCAST, false},
        {"IDCS_LOCAL_LOG_SEARCH_AND_EXPORT", SYSTEM_RIGHT_LOG, false},
        {"IDCS_DEVICE_MANAGER", SYSTEM_RIGHT_DEVICE_MANAGE, true},
        {"IDCS_SCHEDULE_MANAGER", SYSTEM_RIGHT_SCHEDULE_MANAGE, true},
        {"IDCS_MP_MANAGER", SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, true},
        {"IDCS_VIRTUAL_MATRIX_EDITOR", SYSTEM_RIGHT_VIRTUAL_MATRIX, true},
        {"IDCS_BASIC_CONFIG", SYSTEM_RIGHT_CONFIG, true},
        {"IDCS_ALARM_MANAGER", SYSTEM_RIGHT_ALARM_MANAGE, true},
    };
    return rows;
}

const std::vector<UserRightTexts::Row>& UserRightTexts::MonitorSpotRows()
{
    static const std::vector<Row> rows = {
        {"IDCS_LIVE_PREVIEW", MONITOR_SPOT_RIGHT_LIVE, false},
        {"IDCS_RECORD", MONITOR_SPOT_RIGHT_RECORD, false},
        {"IDCS_PTZ_CTRL", MONITOR_SPOT_RIGHT_PTZ, false},
        {"IDCS_CAMERA_CONFIG", MONITOR_SPOT_RIGHT_CONFIG, true},
        {"IDCS_PLAYBACK", MONITOR_SPOT_RIGHT_PLAYBACK, false},
        {"IDCS_BACKUP", MONITOR_SPOT_RIGHT_BACKUP, false},
    };
    return rows;
}

const std::vector<UserRightTexts::Row>& UserRightTexts::DeviceRows()
{
    static const std::vector<Row> rows = {
        {"IDCS_DEVICE_TALKBACK", DEVICE_RIGHT_TALKBACK, false},
        {"IDCS_DEVICE_LOG_VIEW", DEVICE_RIGHT_LOG, false},
        {"IDCS_DEVICE_CONFIG", DEVICE_RIGHT_CONFIG, true},
    };
    return rows;
}

// Bits without a row in the table, such as those listed only in SystemRows, add no name of their
// own.
QString UserRightTexts::RightText(unsigned long long mask)
{
    QStringList names;
    for (const Row& row : kMaskTextOrder)
        if (mask & row.bit)
            names << Text(row.textId);
    return names.join(QStringLiteral("; "));
}

QString UserRightTexts::DeviceRightText(unsigned long long mask)
{
    // The mask is cut to the three device bits first, so a mask with none of them gives the
    // no-permission text, whatever else it holds.
    const QString text =
        RightText(mask & (DEVICE_RIGHT_TALKBACK | DEVICE_RIGHT_CONFIG | DEVICE_RIGHT_LOG));
    return text.isEmpty() ? Text("IDCS_NO_ANY_PERMISSION") : text;
}

QString UserRightTexts::DeviceTypeText(unsigned int type, bool withBrenna)
{
    switch (type) {
    case 0x102: return Text("IDCS_QLU_DVR");
    case 0x109: return Text("IDCS_QLU_CORVALE");
    case 0x103: return Text("IDCS_QLU_IPC");
    case 0x105: return Text("IDCS_HIKVISION_DVR");
    case 0x107: return withBrenna ? Text("IDCS_BRENNA_DVR") : QString();
    default: return QString();
    }
}

// The caller owns the returned root until it is put into a tree; the children belong to the root.
QTreeWidgetItem* UserRightTexts::BuildRightItems(const char* rootTextId,
                                                const std::vector<Row>& rows,
                                                bool isAdministrator, unsigned long long mask)
{
    auto* root = new QTreeWidgetItem(QStringList(Text(rootTextId)));
    // The root stands for no right of its own, hence the bit value 0.
    root->setData(0, Qt::UserRole, 0ULL);
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    root->setCheckState(0, Qt::Unchecked);
    int checked = 0;
    for (const Row& row : rows) {
        // A skipped row leaves no trace in the tree: even if its bit is set in mask, CheckedMask
        // of this tree will not return it. A caller that writes the result back must keep such
        // bits itself.
        if (row.adminOnly && !isAdministrator)
            continue;
        auto* item = new QTreeWidgetItem(root, QStringList(Text(row.textId)));
        item->setData(0, Qt::UserRole, row.bit);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = (mask & row.bit) != 0;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        checked += on ? 1 : 0;
    }
    // The count is compared with the rows really made. Of an administrator's six monitor-spot
    // rows, two set give a partial root and six a checked one; for other users five are enough.
    // With none set, the root stays unchecked.
    if (checked > 0)
        root->setCheckState(0, checked == root->childCount() ? Qt::Checked : Qt::PartiallyChecked);
    return root;
}

unsigned long long UserRightTexts::CheckedMask(const QTreeWidgetItem* root)
{
    unsigned long long mask = 0;
    // A missing root counts as no right checked.
    if (!root)
        return mask;
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* item = root->child(i);
        // Only the direct children are visited, which is enough for the one-level trees of
        // BuildRightItems. The root's own check state is not consulted.
        if (item->checkState(0) == Qt::Checked)
            mask |= item->data(0, Qt::UserRole).toULongLong();
    }
    return mask;
}

void UserRightTexts::SetupResourceList(QTreeWidget* list, int nameWidth, int typeWidth)
{
    list->setColumnCount(3);
    list->setHeaderLabels({Text("IDCS_NAME"), Text("IDCS_TYPE"), Text("IDCS_PERMISSION")});
    list->setColumnWidth(0, nameWidth);
    list->setColumnWidth(1, typeWidth);
    list->setColumnWidth(2, 300);
    // The rows have no children, so the space for expand arrows is not needed.
    list->setRootIsDecorated(false);
    list->setFrameShape(QFrame::StyledPanel);
    list->setProperty("framedList", true);
}

QTreeWidgetItem* UserRightTexts::NewResourceRow(const QString& name, const QString& type,
                                                const QString& rights, unsigned int nodeId)
{
    // The row has no parent yet; the caller owns it until it is added to a list.
    auto* row = new QTreeWidgetItem(QStringList{name, type, rights});
    // The id sits on column 0 only, so it must be read back from there.
    row->setData(0, Qt::UserRole, nodeId);
    // The three columns match those set up by SetupResourceList.
    for (int column = 0; column < 3; ++column)
        row->setTextAlignment(column, Qt::AlignCenter);
    return row;
}
