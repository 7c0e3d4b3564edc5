// devicecfg_rights_bench: the rights tree of the device users page for 30 rights x 64
// channels (1,951 check-box items): fill it, and change the row (store the ticks into the
// account left, show the next account's rights; on screen). Each step is the median of several
// rounds, printed beside the same items in a plain QTreeWidget (filled with their states; the
// row change reads every item's state and sets it again with the signals off).
// Usage: devicecfg_rights_bench [rounds]; without a display it runs offscreen.
#include "devicecfg/DeviceUserManageDlg.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/SkinStyleSheet.h"

#include "BenchStats.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bench::Median;
using bench::Ms;
using namespace XML_DEVICE_INFO;

const int kRights = 30;
// At most 64: PlainShow keeps one bit per channel in a 64-bit mask, and a higher channel would
// shift past its width.
const int kChannels = 64;

// Ids run from 0 to kRights - 1, the same keys User() gives its ChRightMap entries.
std::list<_RIGHT_ITEM_> Rights()
{
    std::list<_RIGHT_ITEM_> rights;
    for (int i = 0; i < kRights; ++i) {
        _RIGHT_ITEM_ right;
        right.id = i;
        right.name = QStringLiteral("right%1").arg(i);
        right.ch_right = true;
        rights.push_back(right);
    }
    return rights;
}

// An account granted every right on every other channel (from `first`).
_USER_ITEM_INFO_ User(int first)
{
    _USER_ITEM_INFO_ user;
    for (int i = 0; i < kRights; ++i) {
        _USER_ITEM_RIGHT_ entry;
        entry.id = i;
        entry.right = true;
        // Bit c stands for channel index c: 0x5 is binary 0101, so the first mask grants channels
        // 0, 2, 4 and so on, the second 1, 3, 5. Any nonzero `first` selects the odd set.
        entry.chmask = first == 0 ? 0x5555555555555555ull : 0xAAAAAAAAAAAAAAAAull;
        user.ChRightMap[i] = entry;
    }
    return user;
}

void PlainFill(QTreeWidget* tree)
{
    const QSignalBlocker block(tree);
    tree->clear();
    // Built without a parent and added once complete, so the tree takes the whole branch in one
    // insertion.
    auto* top = new QTreeWidgetItem({QStringLiteral("Rights")});
    top->setCheckState(0, Qt::Unchecked);
    for (int r = 0; r < kRights; ++r) {
        auto* right = new QTreeWidgetItem(top, {QStringLiteral("right%1").arg(r)});
        right->setCheckState(0, Qt::Unchecked);
        for (int c = 0; c < kChannels; ++c)
            (new QTreeWidgetItem(right, {QStringLiteral("Channel%1").arg(c + 1)}))->setCheckState(0, Qt::Unchecked);
    }
    tree->addTopLevelItem(top);
    // Must follow addTopLevelItem: expanding an item that belongs to no tree has no effect.
    top->setExpanded(true);
}

// Reads all ticks into `left` before showing `user`, since the second loop overwrites them. The
// row number serves as the right's id, so rows must stay in id order, and at() throws if `user`
// lacks an entry.
void PlainShow(QTreeWidget* tree, _USER_ITEM_INFO_& left, const _USER_ITEM_INFO_& user)
{
    const QSignalBlocker block(tree);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    for (int r = 0; r < top->childCount(); ++r) {
        // Rebuilt from zero, so cleared ticks drop out too. The 1 is widened to quint64 because
        // shifting an int by 32 or more is undefined.
        quint64 mask = 0;
        QTreeWidgetItem* right = top->child(r);
        for (int c = 0; c < right->childCount(); ++c)
            if (right->child(c)->checkState(0) == Qt::Checked)
                mask |= quint64(1) << c;
        left.ChRightMap[r].chmask = mask;
    }
    for (int r = 0; r < top->childCount(); ++r) {
        const quint64 mask = user.ChRightMap.at(r).chmask;
        QTreeWidgetItem* right = top->child(r);
        right->setCheckState(0, Qt::PartiallyChecked);
        for (int c = 0; c < right->childCount(); ++c)
            right->child(c)->setCheckState(0, (mask >> c) & 1u ? Qt::Checked : Qt::Unchecked);
    }
    tree->viewport()->update();
}

// Milliseconds; `change` is the average of one row change.
struct Steps
{
    double fill = 0, change = 0;
};

Steps Round(bool ours)
{
    const std::list<_RIGHT_ITEM_> rights = Rights();
    // Fresh for each round, because storing the ticks overwrites the masks.
    _USER_ITEM_INFO_ users[2] = {User(0), User(1)};
    Steps s;
    if (ours) {
        CheckBoxTreeWidget tree;
        tree.resize(352, 490);
        tree.show();
        s.fill = Ms([&] { DeviceUserManageDlg::FillRightTree(&tree, rights, kChannels); });
        // Handles the pending show and paint events here, outside both timings.
        QApplication::processEvents();
        // Even passes store into users[1] and show users[0], odd passes the reverse. From the
        // second pass on, the ticks therefore go back to the account shown just before.
        s.change = Ms([&] {
            for (int i = 0; i < 10; ++i) {
                DeviceUserManageDlg::StoreRights(&tree, rights, users[(i + 1) % 2], kChannels);
                DeviceUserManageDlg::ShowRights(&tree, rights, users[i % 2], kChannels);
            }
            // Inside the timing, so repainting counts, but once for the ten changes rather than
            // after each.
            QApplication::processEvents();
        }) / 10;
    } else {
        QTreeWidget tree;
        tree.resize(352, 490);
        tree.show();
        s.fill = Ms([&] { PlainFill(&tree); });
        QApplication::processEvents();
        s.change = Ms([&] {
            for (int i = 0; i < 10; ++i)
                PlainShow(&tree, users[(i + 1) % 2], users[i % 2]);
            QApplication::processEvents();
        }) / 10;
    }
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must precede QApplication, whose constructor picks the platform plugin.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SkinStyleSheet::apply(&app);
    // atoi gives 0 for text that is no number, which max raises to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // Index 0 holds the plain QTreeWidget, index 1 the rights tree.
    std::vector<double> fill[2], change[2];
    for (int i = 0; i < rounds; ++i)
        for (int ours = 0; ours < 2; ++ours) {
            // Both trees are measured in turn within a round, so a slow spell of the machine tends
            // to touch both.
            const Steps s = Round(ours == 1);
            fill[ours].push_back(s.fill);
            change[ours].push_back(s.change);
        }
    // The item count is the root plus each right with its channels: 1 + 30 * 65 = 1951.
    std::printf("rights tree of %d items (%d rights x %d channels), median of %d rounds\n",
                1 + kRights * (1 + kChannels), kRights, kChannels, rounds);
    std::printf("%-12s %16s %16s\n", "step", "rights tree ms", "QTreeWidget ms");
    std::printf("%-12s %16.2f %16.2f\n", "fill", Median(fill[1]), Median(fill[0]));
    std::printf("%-12s %16.2f %16.2f\n", "row change", Median(change[1]), Median(change[0]));
    return 0;
}
