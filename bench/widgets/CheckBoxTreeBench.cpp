// widgets_bench: a navigation tree of one site with 256 devices of 64 channels (16,641 items,
// each with a check box): fill it, check the root, uncheck it and show it, hidden and shown.
// Each step is the median of several rounds, printed beside the same step on a plain
// QTreeWidget as the reference (no check rule: "checking" sets every item; "show" fits its
// column to every item with resizeColumnToContents), with the 100 ms target. Two further rows: checking with the whole tree expanded on screen, and a fill
// that gives each item its state inside the tree.
// Usage: widgets_bench [rounds]; without a display it runs offscreen.
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/SkinStyleSheet.h"

#include "BenchStats.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::Ms;
using bench::Median;

const int kDevices = 256;
const int kChannels = 64;
const double kTargetMs = 100.0;

struct Steps
{
    double fill = 0, check = 0, uncheck = 0, show = 0, checkShown = 0, uncheckShown = 0, fillInside = 0;
};

QTreeWidgetItem* item(QTreeWidgetItem* parent, const QString& text, const QIcon& icon)
{
    auto* it = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem({text});
    it->setIcon(0, icon);
    it->setCheckState(0, Qt::Unchecked);
    return it;
}

// As a page loads a tree: each device's branch gets its states before it joins the tree, so
// that the check rule neither runs per item nor rewrites the states loaded.
QTreeWidgetItem* fill(QTreeWidget* tree)
{
    const QIcon area(QStringLiteral(":/skin/home.png"));
    const QIcon device(QStringLiteral(":/skin/group.png"));
    const QIcon camera(QStringLiteral(":/skin/camera.png"));
    QTreeWidgetItem* root = item(nullptr, QStringLiteral("Site"), area);
    tree->addTopLevelItem(root);
    for (int d = 0; d < kDevices; ++d) {
        QTreeWidgetItem* dev = item(nullptr, QStringLiteral("Recorder %1").arg(d + 1), device);
        for (int c = 0; c < kChannels; ++c)
            item(dev, QStringLiteral("Recorder %1 camera %2").arg(d + 1).arg(c + 1), camera);
        root->addChild(dev);
    }
    return root;
}

// The same with every item given its state inside the tree: the rule runs once per item and
// compares each new item with its siblings and its parent's siblings.
void fillInside(QTreeWidget* tree)
{
    const QIcon icon(QStringLiteral(":/skin/camera.png"));
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Site")});
    root->setCheckState(0, Qt::Unchecked);
    for (int d = 0; d < kDevices; ++d) {
        auto* dev = new QTreeWidgetItem(root, {QStringLiteral("Recorder %1").arg(d + 1)});
        dev->setIcon(0, icon);
        dev->setCheckState(0, Qt::Unchecked);
        for (int c = 0; c < kChannels; ++c) {
            auto* ch = new QTreeWidgetItem(dev, {QStringLiteral("Recorder %1 camera %2").arg(d + 1).arg(c + 1)});
            ch->setIcon(0, icon);
            ch->setCheckState(0, Qt::Unchecked);
        }
    }
}

// What the plain tree does to check everything: every item set with the signals blocked.
void setAll(QTreeWidget* tree, Qt::CheckState state)
{
    const QSignalBlocker quiet(tree);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setCheckState(0, state);
}

Steps round(bool ours)
{
    Steps s;
    QWidget window;
    window.resize(320, 900);
    std::unique_ptr<QTreeWidget> owned(ours ? new CheckBoxTreeWidget : new QTreeWidget);
    QTreeWidget* tree = owned.get();
    tree->setParent(&window);
    tree->setGeometry(0, 0, 320, 900);
    QTreeWidgetItem* root = nullptr;
    s.fill = Ms([&] { root = fill(tree); });
    auto check = [&](Qt::CheckState state) {
        if (ours)
            root->setCheckState(0, state);
        else
            setAll(tree, state);
    };
    s.check = Ms([&] { check(Qt::Checked); });
    s.uncheck = Ms([&] { check(Qt::Unchecked); });
    s.show = Ms([&] {
        window.show();
        if (!ours) {
            // Stock Qt's way to fit a column to every item (all rows, not a sample), the same
            // expansion after it.
            tree->header()->setResizeContentsPrecision(-1);
            tree->expandAll();
            tree->resizeColumnToContents(0);
            tree->collapseAll();
            root->setExpanded(true);
        }
        tree->repaint();
    });
    QApplication::processEvents();
    // The same with the tree on screen, where every changed item asks for a repaint.
    tree->expandAll();
    QApplication::processEvents();
    s.checkShown = Ms([&] {
        check(Qt::Checked);
        tree->repaint();
    });
    s.uncheckShown = Ms([&] {
        check(Qt::Unchecked);
        tree->repaint();
    });
    std::unique_ptr<QTreeWidget> other(ours ? new CheckBoxTreeWidget : new QTreeWidget);
    s.fillInside = Ms([&] { fillInside(other.get()); });
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    SkinStyleSheet::apply(&app);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    std::vector<Steps> ours, plain;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(round(true));
        plain.push_back(round(false));
    }
    // The first four have the target; the others show what the tree costs in other uses.
    const struct
    {
        const char* name;
        double Steps::*field;
        bool target;
    } rows[] = {{"fill", &Steps::fill, true},
                {"check root", &Steps::check, true},
                {"uncheck root", &Steps::uncheck, true},
                {"show", &Steps::show, true},
                {"check root, expanded on screen", &Steps::checkShown, false},
                {"uncheck root, expanded on screen", &Steps::uncheckShown, false},
                {"fill, states set inside the tree", &Steps::fillInside, false}};
    std::printf("check-box tree of %d items (%d devices x %d channels), median of %d rounds\n",
                1 + kDevices * (1 + kChannels), kDevices, kChannels, rounds);
    std::printf("%-34s %12s %16s %10s\n", "step", "tree ms", "QTreeWidget ms", "target ms");
    for (const auto& r : rows) {
        std::vector<double> a, b;
        for (const Steps& s : ours)
            a.push_back(s.*r.field);
        for (const Steps& s : plain)
            b.push_back(s.*r.field);
        const double m = Median(a);
        if (r.target)
            std::printf("%-34s %12.1f %16.1f %10.0f%s\n", r.name, m, Median(b), kTargetMs,
                        m < kTargetMs ? "" : "  over target");
        else
            std::printf("%-34s %12.1f %16.1f %10s\n", r.name, m, Median(b), "-");
    }
    return 0;
}
