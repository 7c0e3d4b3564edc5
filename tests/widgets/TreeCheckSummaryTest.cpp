// The navigation tree's remembered check states: whatever is done to the tree, each state read
// back equals the one the plain rule gives (the multi-column tree runs it without a summary).
#include "WidgetTestSupport.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/VistaTreeWidget.h"

#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// The same tree twice: the navigation tree and the reference. Items are kept in pairs so that
// each step is done to both at once.
struct TwinTrees
{
    std::unique_ptr<QTreeWidget> ours{new CheckBoxTreeWidget};
    std::unique_ptr<QTreeWidget> plain{new VistaTreeWidget};
    std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> items;
    int made = 0;

    // A new item in both trees: under the pair `parent` (-1: top level), with a check state or
    // without one (-1), given inside the tree or before it joins.
    void add(int parent, int state, bool stateInside)
    {
        const QString text = QStringLiteral("item %1").arg(++made);
        auto make = [&](QTreeWidget* tree, QTreeWidgetItem* under) {
            auto* item = new QTreeWidgetItem({text});
            if (state >= 0 && !stateInside)
                item->setCheckState(0, Qt::CheckState(state));
            if (under)
                under->addChild(item);
            else
                tree->addTopLevelItem(item);
            if (state >= 0 && stateInside)
                item->setCheckState(0, Qt::CheckState(state));
            return item;
        };
        const auto* p = parent >= 0 ? &items[size_t(parent)] : nullptr;
        items.emplace_back(make(ours.get(), p ? p->first : nullptr),
                           make(plain.get(), p ? p->second : nullptr));
    }

    void forBoth(size_t i, const std::function<void(QTreeWidgetItem*)>& step)
    {
        step(items[i].first);
        step(items[i].second);
    }

    // Deletes the pair and every pair below it.
    void remove(size_t i)
    {
        std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> kept;
        for (const auto& pair : items) {
            bool below = false;
            for (QTreeWidgetItem* up = pair.first; up && !below; up = up->parent())
                below = up == items[i].first;
            if (!below)
                kept.push_back(pair);
        }
        delete items[i].first;
        delete items[i].second;
        items = kept;
    }

    static QString states(QTreeWidget* tree)
    {
        QString out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QVariant v = (*it)->data(0, Qt::CheckStateRole);
            out += v.isValid() ? QString::number(v.toInt()) : QStringLiteral("-");
        }
        return out;
    }
};

} // namespace

TEST(TreeCheckSummary, StatesEqualThePlainRulesThroughEveryKindOfChange)
{
    widgetTestApp();
    enum Step
    {
        SetState, ClearState, AddInside, AddBuilt, Remove, TakeAndPutBack, Rename, Sort, Steps
    };
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        TwinTrees t;
        // A receiver that changes another item while the tree is still announcing a change:
        // the rule runs again inside it.
        for (QTreeWidget* tree : {t.ours.get(), t.plain.get()}) {
            const bool isOurs = tree == t.ours.get();
            auto nested = [&t, isOurs](QTreeWidgetItem* item) {
                if (!item->text(0).endsWith(QLatin1Char('7')) || item->checkState(0) != Qt::Checked
                    || t.items.size() <= 3)
                    return;
                QTreeWidgetItem* other = isOurs ? t.items[3].first : t.items[3].second;
                if (other != item)
                    other->setCheckState(0, Qt::Unchecked);
            };
            QObject::connect(tree, &QTreeWidget::itemChanged, tree, nested);
        }
        std::mt19937 random(seed);
        auto pick = [&random](size_t n) { return size_t(random() % n); };
        t.add(-1, 0, false);
        for (int i = 0; i < 5; ++i)
            t.add(int(pick(t.items.size())), 0, false);
        for (int n = 0; n < 1500; ++n) {
            // A removal can empty the tree; it grows again from the top level.
            if (t.items.empty())
                t.add(-1, 0, true);
            const Step step = t.items.size() < 4 ? AddInside : Step(pick(Steps));
            const size_t i = pick(t.items.size());
            // -1 is no state where one may be left out.
            const int state = int(pick(4)) - 1;
            switch (step) {
            case SetState:
                t.forBoth(i, [&](QTreeWidgetItem* it) {
                    it->setCheckState(0, Qt::CheckState(std::max(state, 0)));
                });
                break;
            case ClearState:
                t.forBoth(i, [](QTreeWidgetItem* it) {
                    it->setData(0, Qt::CheckStateRole, QVariant());
                });
                break;
            case AddInside:
            case AddBuilt:
                if (t.items.size() < 60)
                    t.add(pick(5) == 0 ? -1 : int(i), state, step == AddInside);
                break;
            case Remove:
                if (t.items.size() > 8)
                    t.remove(i);
                break;
            case TakeAndPutBack:
                t.forBoth(i, [](QTreeWidgetItem* it) {
                    if (QTreeWidgetItem* parent = it->parent()) {
                        parent->removeChild(it);
                        it->setCheckState(0, Qt::Checked);
                        parent->insertChild(0, it);
                    }
                });
                break;
            case Rename:
                t.forBoth(i, [n](QTreeWidgetItem* it) {
                    it->setText(0, QStringLiteral("renamed %1").arg(n));
                });
                break;
            case Sort:
                t.forBoth(i, [](QTreeWidgetItem* it) { it->sortChildren(0, Qt::DescendingOrder); });
                break;
            case Steps:
                break;
            }
            ASSERT_EQ(TwinTrees::states(t.plain.get()).toStdString(),
                      TwinTrees::states(t.ours.get()).toStdString())
                << "after step " << n << " (kind " << int(step) << ")";
        }
    }
}
