// The check-box trees: the tri-state rule in both tree widgets (one itemChanged per change,
// receivers see the finished tree, the caller's signal blocking survives, parents follow their
// children when items join the tree), the navigation tree's sizing and expansion at 64 and 65
// items, the header's section widgets, double clicks of other buttons, the selection picture
// under the indentation, the whole text of a cut cell as its tooltip and the combo box's tree.
#include "WidgetTestSupport.h"

#include "widgets/CheckBoxHeaderView.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/VistaDelegate.h"
#include "widgets/VistaTreeWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Both tree widgets carry the same rule.
using TreeFactory = std::function<QTreeWidget*()>;
// The tests loop over this table, so a new tree class with the same rule is covered by adding one
// row. Each call of make returns a new widget without a parent, which the caller has to own.
const struct
{
    const char* name;
    TreeFactory make;
} kTrees[] = {
    {"VistaTreeWidget", [] { return new VistaTreeWidget; }},
    {"CheckBoxTreeWidget", [] { return new CheckBoxTreeWidget; }},
};

// R (A (a1 a2) B (b1 b2 (x y))), in pre-order.
const char* const kNames[] = {"R", "A", "a1", "a2", "B", "b1", "b2", "x", "y"};

// Nine items addressed by name, built either inside a tree or as a loose branch. In the loose form
// tree stays null, so a test may use only the items and states() and must not dereference tree.
// The item pointers are plain and stay valid only as long as whoever owns the items keeps them.
struct SmallTree
{
    std::unique_ptr<QTreeWidget> tree;
    // Keyed by the name given in build(), not by the current text: after a case renames B to "B
    // renamed" the item is still found under "B".
    QMap<QString, QTreeWidgetItem*> items;

    // The items join the tree as they are made and get a text but no check state, so states()
    // gives nine dashes until load() has run.
    explicit SmallTree(const TreeFactory& make)
        : tree(make())
    {
        build([this](QTreeWidgetItem* parent, const char* name) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree.get());
            item->setText(0, QString::fromLatin1(name));
            return item;
        });
    }

    // The same branch built apart from any tree, each item given its state ('-' for none)
    // before it joins its parent; ["R"] then joins a tree, which owns it from then on.
    explicit SmallTree(const char* given)
    {
        // Moves in step with the calls build() makes, so given[0] belongs to R, given[4] to B and
        // given[8] to y.
        int at = 0;
        build([&](QTreeWidgetItem* parent, const char* name) {
            auto* item = new QTreeWidgetItem({QString::fromLatin1(name)});
            // The digit is the enum's value: '2' - '0' is 2, Qt::Checked, 1 is partially checked
            // and 0 unchecked. A dash skips the call, because even setting Unchecked would give
            // the item a check state.
            if (given[at] != '-')
                item->setCheckState(0, Qt::CheckState(given[at] - '0'));
            ++at;
            // R has no parent and stays loose here. As no tree is involved yet, the states remain
            // exactly as given, even where parent and children contradict each other.
            if (parent)
                parent->addChild(item);
            return item;
        });
    }

    // Fixes the shape and order for both constructors, while make decides how an item is created
    // and attached. The calls run in pre-order and must stay in the order of kNames, since the
    // state strings are read by position.
    void build(const std::function<QTreeWidgetItem*(QTreeWidgetItem*, const char*)>& make)
    {
        auto add = [&](QTreeWidgetItem* parent, const char* name) {
            QTreeWidgetItem* item = make(parent, name);
            items.insert(QString::fromLatin1(name), item);
            return item;
        };
        QTreeWidgetItem* r = add(nullptr, "R");
        QTreeWidgetItem* a = add(r, "A");
        add(a, "a1");
        add(a, "a2");
        QTreeWidgetItem* b = add(r, "B");
        add(b, "b1");
        QTreeWidgetItem* b2 = add(b, "b2");
        add(b2, "x");
        add(b2, "y");
    }

    // An unknown name gives a null pointer, which the tests would dereference, so the names in the
    // case tables must match kNames exactly.
    QTreeWidgetItem* operator[](const char* name) const { return items.value(QString::fromLatin1(name)); }

    // One character per item in pre-order: the state 0, 1 or 2, or '-' without a check state.
    QString states() const
    {
        QString out;
        for (const char* name : kNames) {
            // The raw role data is read because checkState() returns Unchecked for an item without
            // a state too, and the dash could then not be told from 0.
            const QVariant v = (*this)[name]->data(0, Qt::CheckStateRole);
            out += v.isValid() ? QString::number(v.toInt()) : QStringLiteral("-");
        }
        return out;
    }

    // Sets the states without running the rule.
    void load(const char* states)
    {
        // The rule is started by itemChanged, so with signals on, each state written would change
        // the ones written before it. Blocking allows contradictory starting points such as
        // "000020000", a checked B over unchecked children. The blocker puts the earlier blocking
        // back when load() returns.
        const QSignalBlocker quiet(tree.get());
        // Nine is the length of kNames; each state string must have as many characters.
        for (int i = 0; i < 9; ++i) {
            QTreeWidgetItem* item = (*this)[kNames[i]];
            if (states[i] == '-')
                item->setData(0, Qt::CheckStateRole, QVariant());
            else
                item->setCheckState(0, Qt::CheckState(states[i] - '0'));
        }
    }
};

} // namespace

// Each case loads a state, makes one change and compares the whole tree. Checking x in "000000000"
// makes b2 partial, as y is still unchecked, then B and R in turn; A's branch is not touched,
// which gives "100010120".
TEST(CheckBoxTrees, CheckStatesSpreadDownAndUpWithOneItemChanged)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        const char* before; // R A a1 a2 B b1 b2 x y
        const char* item;
        // Any setter that emits itemChanged can start the rule, because the signal does not say
        // what changed. So renaming B in "000020000" pushes its state 2 down to b1, b2, x and y
        // and makes R partial: "100022222".
        std::function<void(QTreeWidgetItem*)> change;
        const char* after;
    } cases[] = {
        {"a checked leaf makes every ancestor partial", "000000000", "x",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "100010120"},
        {"the last unchecked sibling checks its parent and grandparent", "100012120", "y",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "100022222"},
        {"the last checked leaf unchecked clears its ancestors", "100010120", "x",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Unchecked); }, "000000000"},
        {"a checked parent checks all its descendants", "000000000", "B",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "100022222"},
        {"an unchecked parent unchecks them", "222222222", "B",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Unchecked); }, "122200000"},
        {"checking the root checks everything", "100010120", "R",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "222222222"},
        {"unchecking the root clears everything", "222222222", "R",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Unchecked); }, "000000000"},
        {"partially checked by program changes nothing else", "000000000", "b2",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::PartiallyChecked); }, "000000100"},
        {"a rename re-applies the item's state", "000020000", "B",
         [](QTreeWidgetItem* i) { i->setText(0, QStringLiteral("B renamed")); }, "100022222"},
        {"an item without a check state leaves the tree alone", "0-0000000", "A",
         [](QTreeWidgetItem* i) { i->setText(0, QStringLiteral("A renamed")); }, "0-0000000"},
        {"a child without a check state counts as unchecked", "000-00000", "a1",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "112-00000"},
        {"states are written into items that had none", "-0000-000", "B",
         [](QTreeWidgetItem* i) { i->setCheckState(0, Qt::Checked); }, "100022222"},
    };
    for (const auto& tree : kTrees) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tree.name) + ": " + c.name);
            SmallTree t(tree.make);
            t.load(c.before);
            // Shows that load() did not start the rule; otherwise the case would begin from a
            // different tree than its row says.
            ASSERT_EQ(QString::fromLatin1(c.before), t.states());
            // A receiver connected after the tree's own handler sees the finished tree.
            QStringList seen;
            QList<QTreeWidgetItem*> changed;
            // Qt calls receivers in the order they were connected, and the tree's own handler
            // comes first. A handler that was connected later, or ran queued, would leave an
            // unfinished tree in seen.
            QObject::connect(t.tree.get(), &QTreeWidget::itemChanged, t.tree.get(),
                             [&](QTreeWidgetItem* item, int) {
                                 changed << item;
                                 seen << t.states();
                             });
            c.change(t[c.item]);
            EXPECT_EQ(QString::fromLatin1(c.after), t.states());
            // The handler has to write the other items without announcing them, so one change by
            // the caller gives one signal, however many items follow. ASSERT stops here on an
            // empty list, before first() is called on it.
            ASSERT_EQ(1, changed.size());
            EXPECT_EQ(t[c.item], changed.first());
            EXPECT_EQ(QString::fromLatin1(c.after), seen.first());
            // The handler's own blocking must have ended by now, or the tree would stay silent
            // after its first change.
            EXPECT_FALSE(t.tree->signalsBlocked());
        }
    }
}

// When a branch joins a tree the rule runs from the leaves upwards: the children decide and the
// parents' given states give way. In "002202022" x and y are 2, so b2 becomes 2, then B with b1
// and b2 both 2, then R with A and B both 2, giving "222222222".
TEST(CheckBoxTrees, AParentFollowsItsChildrenWhenTheTreeIsFilled)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        const char* built; // R A a1 a2 B b1 b2 x y
        const char* shown;
    } cases[] = {
        {"ticked parents over unticked children", "220020200", "000000000"},
        {"unticked parents over ticked leaves", "002202022", "222222222"},
        {"mixed leaves make their ancestors partial", "000020022", "100010222"},
        {"a consistent branch stays as built", "100010120", "100010120"},
        {"a child without a check state counts as unticked", "022-00000", "112-00000"},
        {"a parent without a check state keeps none", "-022-0-22", "-222-0-22"},
        {"a parent none of whose children has a check state keeps its own", "0000222--", "1000222--"},
    };
    for (const auto& tree : kTrees) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tree.name) + ": " + c.name);
            std::unique_ptr<QTreeWidget> t(tree.make());
            SmallTree branch(c.built);
            // Confirms that building the branch outside a tree corrected nothing, so the change
            // seen below comes from joining.
            EXPECT_EQ(c.built, branch.states().toStdString());
            // The spy must exist before the branch is added, or signals sent while it joins would
            // be missed.
            QSignalSpy changed(t.get(), &QTreeWidget::itemChanged);
            t->addTopLevelItem(branch["R"]);
            EXPECT_EQ(c.shown, branch.states().toStdString());
            // As loading: no item is announced as changed by the operator.
            EXPECT_EQ(0, changed.count());
            EXPECT_FALSE(t->signalsBlocked());
        }
    }
    // An item that joins a parent already in the tree: the parent and its ancestors follow.
    for (const auto& tree : kTrees) {
        SCOPED_TRACE(tree.name);
        SmallTree t(tree.make);
        t.load("000000000");
        auto* ticked = new QTreeWidgetItem({QStringLiteral("z")});
        ticked->setCheckState(0, Qt::Checked);
        // The new item z is not in kNames, so states() does not show it, only its effect: b2 now
        // has x and y at 0 and z at 2 and becomes partial, as do B and R.
        t["b2"]->addChild(ticked);
        EXPECT_EQ("100010100", t.states().toStdString());
        // Its siblings ticked too: their parent is ticked, the ancestors stay partial.
        t["x"]->setCheckState(0, Qt::Checked);
        // With x, y and z all checked b2 becomes 2. B stays partial because b1 is still unchecked,
        // and so does R: "100010222".
        t["y"]->setCheckState(0, Qt::Checked);
        EXPECT_EQ("100010222", t.states().toStdString());
        // An item made inside the tree joins without a state and gets one with the signals
        // blocked (a page loading its states): its parent keeps the state it was given.
        const QSignalBlocker quiet(t.tree.get());
        auto* late = new QTreeWidgetItem(t["b2"], {QStringLiteral("w")});
        late->setCheckState(0, Qt::Checked);
        EXPECT_EQ("100010222", t.states().toStdString());
    }
}

TEST(CheckBoxTrees, TheRuleKeepsTheCallersSignalBlocking)
{
    widgetTestApp();
    for (const auto& tree : kTrees) {
        SCOPED_TRACE(tree.name);
        SmallTree t(tree.make);
        t.load("000000000");
        t.tree->blockSignals(true);
        // With the signals blocked this changes B alone, leaving "000020000". The handler is then
        // called by name, so its name and parameter types are part of what the test relies on; a
        // mismatch shows only at run time, as a false return.
        t["B"]->setCheckState(0, Qt::Checked);
        // Run the handler as a derived tree does while it keeps its signals blocked.
        ASSERT_TRUE(QMetaObject::invokeMethod(t.tree.get(), "slot_itemChanged",
                                              Q_ARG(QTreeWidgetItem*, t["B"]), Q_ARG(int, 0)));
        EXPECT_EQ(QStringLiteral("100022222"), t.states());
        // The handler must restore the blocking it found. Simply unblocking at its end would pass
        // the earlier test but switch on signals that this caller wanted off.
        EXPECT_TRUE(t.tree->signalsBlocked());
    }
}

// The function answers whether some direct child has a state other than the one given, so true
// means that the children do not all agree with it. A null item or one without children gives
// false. In "000020022" B's children are 0 although its grandchildren are 2, so B differs from
// Checked while b2 does not.
TEST(CheckBoxTrees, SearchChildStateComparesDirectChildrenOnly)
{
    widgetTestApp();
    SmallTree t([] { return new VistaTreeWidget; });
    t.load("000020022");
    auto* tree = static_cast<VistaTreeWidget*>(t.tree.get());
    EXPECT_FALSE(tree->searchChildState(nullptr, 0, Qt::Checked));
    EXPECT_FALSE(tree->searchChildState(t["x"], 0, Qt::Checked)) << "no children";
    EXPECT_TRUE(tree->searchChildState(t["B"], 0, Qt::Checked)) << "b1 and b2 are unchecked";
    EXPECT_FALSE(tree->searchChildState(t["b2"], 0, Qt::Checked));
    {
        // Without this, changes written to the children could start the rule through itemChanged
        // and turn R partial, hiding what setChildState does by itself.
        const QSignalBlocker quiet(tree);
        tree->setChildState(t["B"], 0, Qt::Checked);
    }
    EXPECT_FALSE(tree->searchChildState(t["B"], 0, Qt::Checked));
    EXPECT_EQ(QStringLiteral("000022222"), t.states()) << "setChildState leaves the ancestors";
}

namespace {

// A with 31 children; B with `bChildren` children, the first of which has `grandchildren`.
struct NavigationTree
{
    // Owns the tree, which is its child, so the item pointers below are valid only while the
    // window lives and the tree is not cleared.
    QWidget window;
    CheckBoxTreeWidget* tree;
    QTreeWidgetItem* a;
    QTreeWidgetItem* b;
    QTreeWidgetItem* b0;
    // Ends up as the last grandchild, and stays null when none are asked for.
    QTreeWidgetItem* deepest = nullptr;

    // The total is 33 + bChildren + grandchildren: A, its 31 children and B make 33. With 30 and 1
    // that is 64, with 30 and 2 it is 65, the two sides of the limit.
    NavigationTree(int bChildren, int grandchildren)
    {
        tree = new CheckBoxTreeWidget(&window);
        tree->setGeometry(0, 0, 200, 400);
        a = new QTreeWidgetItem(tree, {QStringLiteral("Area A")});
        for (int i = 0; i < 31; ++i)
            new QTreeWidgetItem(a, {QStringLiteral("Camera %1").arg(i)});
        b = new QTreeWidgetItem(tree, {QStringLiteral("Area B")});
        b0 = new QTreeWidgetItem(b, {QStringLiteral("Recorder")});
        // Starts at 1 because b0 already counts as the first child of B.
        for (int i = 1; i < bChildren; ++i)
            new QTreeWidgetItem(b, {QStringLiteral("Camera B%1").arg(i)});
        for (int i = 0; i < grandchildren; ++i)
            deepest = new QTreeWidgetItem(b0, {QStringLiteral("A channel with a long name %1").arg(i)});
    }

    // Counts the items at every level, including those inside collapsed branches, so the result
    // does not depend on the expansion under test.
    int count() const
    {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++n;
        return n;
    }
};

} // namespace

TEST(CheckBoxTreeWidget, ExpandsFullyUpTo64ItemsElseOnlyTheFirstTopLevelItem)
{
    widgetTestApp();
    const struct
    {
        int grandchildren;
        int items;
        bool bExpanded;
    } cases[] = {{1, 64, true}, {2, 65, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        NavigationTree t(30, c.grandchildren);
        // Guards the boundary: if the fixture's item counts are changed, the test fails here
        // instead of quietly testing some other size.
        ASSERT_EQ(c.items, t.count());
        t.window.show();
        EXPECT_TRUE(t.a->isExpanded());
        EXPECT_EQ(c.bExpanded, t.b->isExpanded());
        EXPECT_EQ(c.bExpanded, t.b0->isExpanded());

        // Every show resets the expansion.
        t.a->setExpanded(false);
        // Turns B to the opposite of what is expected, so the next show has real work in both
        // cases: at 64 items B must open again, at 65 it must close again.
        t.b->setExpanded(!c.bExpanded);
        t.window.hide();
        t.window.show();
        EXPECT_TRUE(t.a->isExpanded());
        EXPECT_EQ(c.bExpanded, t.b->isExpanded());
    }
}

TEST(CheckBoxTreeWidget, SizesItsHeaderToTheWidestItemOnlyWhenVisible)
{
    widgetTestApp();
    NavigationTree t(30, 1);
    // Opened by hand while the window is hidden, to show that resizeToContents() neither sets a
    // width nor resets the expansion on a hidden tree.
    t.b->setExpanded(true);
    t.tree->resizeToContents();
    EXPECT_EQ(0, t.tree->header()->minimumWidth()) << "a hidden tree ignores it";
    EXPECT_TRUE(t.b->isExpanded());

    // Showing is enough to set the width; the test does not call resizeToContents() again before
    // checking it.
    t.window.show();
    // The deepest item (third level, root decorated) is the widest.
    const int indentation = t.tree->itemIndentation(t.deepest);
    // A top-level item is one step in because the root is decorated, and each further level adds
    // one, so a grandchild is at three.
    EXPECT_EQ(3 * t.tree->indentation(), indentation);
    EXPECT_EQ(t.tree->indentation(), t.tree->itemIndentation(t.a));
    EXPECT_EQ(0, t.tree->itemIndentation(nullptr));
    const int text = t.tree->fontMetrics().horizontalAdvance(t.deepest->text(0));
    // Text and indentation are measured with the tree's own values, as fonts and styles differ
    // between machines. The width may lie from 20 up to, but not including, 80 pixels above their
    // sum.
    EXPECT_GE(t.tree->header()->minimumWidth(), text + indentation + 20);
    EXPECT_LT(t.tree->header()->minimumWidth(), text + indentation + 20 + 60);
    EXPECT_TRUE(t.tree->header()->stretchLastSection());
    EXPECT_GE(t.tree->header()->width(), t.tree->header()->minimumWidth());

    // An empty tree gets no minimum.
    t.tree->clear();
    // The items are deleted by now, so a, b, b0 and deepest point nowhere and must not be used
    // from here on. The minimum left over from the filled tree has to be taken back to 0.
    t.tree->resizeToContents();
    EXPECT_EQ(0, t.tree->header()->minimumWidth());
}

TEST(CheckBoxTrees, OnlyTheLeftButtonsDoubleClickReachesTheTree)
{
    widgetTestApp();
    for (const auto& tree : kTrees) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
            SCOPED_TRACE(std::string(tree.name) + " button " + std::to_string(int(button)));
            // Declared before t so that t is destroyed first: deleting the tree removes it from
            // the window's children. In the opposite order the window would delete the tree and
            // the unique_ptr would delete it a second time.
            QWidget window;
            SmallTree t(tree.make);
            t.tree->setParent(&window);
            t.tree->setGeometry(0, 0, 300, 300);
            window.show();
            // A CheckBoxTreeWidget of nine items expands itself when shown. Both trees must start
            // collapsed, so that R being expanded at the end can only come from the double click.
            t.tree->collapseAll();
            int doubleClicked = 0;
            QObject::connect(t.tree.get(), &QTreeWidget::itemDoubleClicked, t.tree.get(),
                             [&] { ++doubleClicked; });
            // The item's rectangle begins after the indentation, so its centre is on the item and
            // not on the expand indicator, where a single click would already toggle the branch.
            const QPoint centre = t.tree->visualItemRect(t["R"]).center();
            // As the window system delivers it: press, release, double click, release.
            QTest::mouseClick(t.tree->viewport(), button, Qt::NoModifier, centre);
            sendMouse(t.tree->viewport(), QEvent::MouseButtonDblClick, centre, button, button);
            sendMouse(t.tree->viewport(), QEvent::MouseButtonRelease, centre, button, Qt::NoButton);
            const bool left = button == Qt::LeftButton;
            EXPECT_EQ(left ? 1 : 0, doubleClicked);
            EXPECT_EQ(left, t["R"]->isExpanded());
        }
    }
}

namespace {

struct HeaderFixture
{
    QWidget window;
    VistaTreeWidget* tree;
    CheckBoxHeaderView* header;

    HeaderFixture()
    {
        // The window is the parent of tree and header, so the fixture needs no deletes of its own.
        tree = new VistaTreeWidget(&window);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        header = new CheckBoxHeaderView(Qt::Horizontal, &window);
        // The header has to be in place before the columns are sized, because the widths are kept
        // by the header and would be lost with the one it replaces.
        tree->setHeader(header);
        tree->setColumnCount(3);
        tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Port")});
        for (int i = 0; i < 30; ++i)
            new QTreeWidgetItem(tree, {QStringLiteral("Device %1").arg(i), QStringLiteral("10.0.0.%1").arg(i),
                                       QStringLiteral("6036")});
        // Three columns of 150 make 450 pixels in a tree 300 wide, which leaves the horizontal
        // scroll bar room for the sideways scrolling the test does.
        for (int c = 0; c < 3; ++c)
            tree->setColumnWidth(c, 150);
        tree->setGeometry(0, 0, 300, 200);
    }

    QWidget* box()
    {
        auto* b = new QluCheckBox(header);
        b->setStyleSheet(QStringLiteral("QluCheckBox::indicator { width: 15px; height: 15px; }"));
        return b;
    }

    // The place a section's widget should have: the whole header height and the section's width
    // less 5 pixels on the right, so 145 for a column of 150. The position already includes the
    // scroll offset and turns negative when the section is scrolled out to the left.
    QRect expected(int section) const
    {
        return QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section) - 5,
                     header->height());
    }
};

} // namespace

TEST(CheckBoxHeaderView, KeepsTheFirstWidgetOfASectionOverIt)
{
    widgetTestApp();
    HeaderFixture f;
    QWidget* first = f.box();
    QWidget* second = f.box();
    QWidget* beyond = f.box();
    QWidget* negative = f.box();
    QWidget* last = f.box();
    // count() is 3 here, with sections 0 to 2. The widgets are set before the window is shown, so
    // the header must place them once it appears.
    f.header->setSectionWidget(0, first);
    f.header->setSectionWidget(0, second);   // the first stays
    f.header->setSectionWidget(-1, negative); // ignored
    f.header->setSectionWidget(4, beyond);    // past count(): ignored
    f.header->setSectionWidget(3, nullptr);   // ignored
    f.header->setSectionWidget(2, last);
    f.header->setSectionWidget(3, f.box());   // count() itself is accepted
    f.window.show();

    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(f.expected(0), first->geometry());
    EXPECT_EQ(f.expected(2), last->geometry());
    // The refused widgets must not be laid over section 0, where they would cover the one that was
    // accepted.
    for (QWidget* ignored : {second, beyond, negative})
        EXPECT_NE(f.expected(0), ignored->geometry());

    // Widening a column moves the widgets right of it.
    f.tree->setColumnWidth(0, 190);
    EXPECT_EQ(f.expected(0), first->geometry());
    // 190 - 5 = 185 for the widened section; section 2 now begins at 190 + 150 = 340.
    EXPECT_EQ(185, first->width());
    EXPECT_EQ(f.expected(2), last->geometry());
    EXPECT_EQ(340, last->x());

    // Scrolling sideways keeps them over their sections.
    f.tree->horizontalScrollBar()->setValue(60);
    EXPECT_EQ(-60, f.header->sectionViewportPosition(0));
    EXPECT_EQ(f.expected(0), first->geometry());
    // Section 2 has moved from 340 to 340 - 60 = 280.
    EXPECT_EQ(f.expected(2), last->geometry());

    // A widget its page deleted is passed over.
    delete last;
    // The header still has an entry for section 2, whose widget is gone. Nothing is compared here:
    // the check is that placing the widgets, directly and again after the column change below,
    // does not touch the deleted one.
    f.header->fixComboPositions();
    f.tree->setColumnWidth(1, 100);
}

TEST(VistaDelegate, SelectionPiecesSpanTheRowFromUnderTheIndentation)
{
    using D = VistaDelegate;
    const QRect cell(40, 10, 200, 28); // left 40, right 239
    // The left piece is 25 wide, the right one 32, and the middle fills what is between. A whole
    // row with indentation 40 runs from 0 to 240, so the middle gets 240 - 25 - 32 = 183; the
    // first column has no right piece and gets 215. The last column ignores the indentation and
    // gets 200 - 32 = 168. A cell with no room for a middle piece yields just its end piece,
    // without an empty rectangle.
    const struct
    {
        const char* name;
        D::Span span;
        QRect cell;
        int indentation;
        QVector<D::PiecePlace> pieces;
    } cases[] = {
        {"whole row", D::WholeRow, cell, 40,
         {{D::LeftPiece, {0, 10, 25, 28}}, {D::MiddlePiece, {25, 10, 183, 28}}, {D::RightPiece, {208, 10, 32, 28}}}},
        {"first column", D::FirstColumn, cell, 40,
         {{D::LeftPiece, {0, 10, 25, 28}}, {D::MiddlePiece, {25, 10, 215, 28}}}},
        {"narrow first column", D::FirstColumn, QRect(40, 10, 5, 28), 20, {{D::LeftPiece, {40, 10, 5, 28}}}},
        {"last column", D::LastColumn, cell, 40,
         {{D::MiddlePiece, {40, 10, 168, 28}}, {D::RightPiece, {208, 10, 32, 28}}}},
        {"narrow last column", D::LastColumn, QRect(40, 10, 32, 28), 0, {{D::RightPiece, {40, 10, 32, 28}}}},
        {"inner column", D::InnerCell, cell, 40, {{D::MiddlePiece, cell}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<D::PiecePlace> got = D::pieces(c.span, c.cell, c.indentation);
        // Stops before the loop, which indexes both lists by the same counter.
        ASSERT_EQ(c.pieces.size(), got.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.pieces[i].piece, got[i].piece);
            EXPECT_EQ(c.pieces[i].rect, got[i].rect);
        }
        // Whole row and first column: the picture reaches back to the row's left edge.
        if (c.indentation > 0 && (c.span == D::WholeRow || (c.span == D::FirstColumn && got.size() == 2))) {
            // The narrow first column is left out by the size check above: its single piece stays
            // within the cell, at 40, and does not reach back.
            EXPECT_EQ(c.cell.left() - c.indentation, got.first().rect.left());
        }
    }
}

// A cell too narrow for its text shows it shortened and whole as its tooltip; a cell with room
// shows no tooltip, and a tooltip of the item's own stays.
TEST(VistaDelegate, ACutCellShowsItsWholeTextAsTooltip)
{
    widgetTestApp();
    VistaTreeWidget list;
    list.setColumnCount(3);
    // Without the root decoration the first column has no indentation, so its cell has the full 80
    // pixels like the others.
    list.setRootIsDecorated(false);
    for (int column = 0; column < 3; ++column)
        list.setColumnWidth(column, 80);
    auto* row = new QTreeWidgetItem(&list, {QStringLiteral("Super Administrator"), QStringLiteral("No"),
                                            QStringLiteral("A description longer than the cell")});
    row->setToolTip(2, QStringLiteral("own tooltip"));
    list.resize(400, 200);
    list.show();
    QApplication::setActiveWindow(&list);
    const struct
    {
        int column;
        const char* tooltip; // null: none
    } cases[] = {
        {0, "Super Administrator"},
        {1, nullptr},
        {2, "own tooltip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Clears the tip of the case before, so a text found below was set by this event.
        QToolTip::hideText();
        // A point 40 pixels into the column and 5 below the row's top, in viewport coordinates,
        // which is what the event needs as its local position.
        const QPoint at = list.visualItemRect(row).topLeft()
                          + QPoint(list.header()->sectionViewportPosition(c.column) + 40, 5);
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        // A new event counts as accepted, so for the cell with room the flag shows that it was
        // actively ignored and no tip was offered.
        EXPECT_EQ(c.tooltip != nullptr, help.isAccepted());
        if (c.tooltip) {
            EXPECT_EQ(std::string(c.tooltip), QToolTip::text().toStdString());
        }
    }
    QToolTip::hideText();
}

TEST(CheckBoxTrees, ASelectedChildRowIsPaintedFromTheLeftEdge)
{
    widgetTestApp();
    for (const auto& tree : kTrees) {
        SCOPED_TRACE(tree.name);
        QWidget window;
        SmallTree t(tree.make);
        t.tree->setParent(&window);
        t.tree->setGeometry(0, 0, 300, 300);
        t.tree->setHeaderHidden(true);
        window.show();
        // Opens the branch in both trees alike, so that A, B and b1 have visible rows whatever a
        // tree does when it is shown.
        t.tree->expandAll();
        // The child's cell starts two indentations in; its picture starts at the left edge.
        EXPECT_EQ(2 * t.tree->indentation(), t.tree->visualItemRect(t["A"]).left());
        // The cast gives null for the other tree class, which skips the delegate checks; the
        // painting checks below apply to both. The nested index is row 0 under R, which is A, two
        // steps in.
        if (auto* vista = qobject_cast<VistaTreeWidget*>(t.tree.get())) {
            auto* delegate = qobject_cast<VistaDelegate*>(vista->itemDelegate());
            ASSERT_NE(nullptr, delegate);
            EXPECT_EQ(2 * vista->indentation(), 
                      delegate->indentation(vista->model()->index(0, 0, vista->model()->index(0, 0))));
        }
        const QRect row = t.tree->visualItemRect(t["b1"]);
        // Three pixels from the edge lies in the indentation, well before b1's own cell, so a
        // picture limited to the cell would leave this pixel unchanged.
        const QPoint probe(3, row.center().y());
        // Taken before anything is selected, as the reference for both selections below.
        const QImage plain = t.tree->viewport()->grab().toImage();
        t.tree->setCurrentItem(t["b1"]);
        const QImage selected = t.tree->viewport()->grab().toImage();
        EXPECT_NE(plain.pixel(probe), selected.pixel(probe));
        EXPECT_NE(t.tree->palette().color(QPalette::Highlight), QColor(selected.pixel(probe)))
            << "the skin's picture, not the style's highlight";
        // The row above is untouched.
        const QPoint above(3, t.tree->visualItemRect(t["B"]).center().y());
        EXPECT_EQ(plain.pixel(above), selected.pixel(above));
        // A selected parent row too, with its expand indicator drawn again on top.
        t.tree->setCurrentItem(t["B"]);
        // The selection has moved from b1 to B, so the pixel that had to stay the same a moment
        // ago must now differ from the reference.
        const QImage parent = t.tree->viewport()->grab().toImage();
        EXPECT_NE(t.tree->palette().color(QPalette::Highlight), QColor(parent.pixel(above)));
        EXPECT_NE(plain.pixel(above), parent.pixel(above));
    }
}

namespace {

// A visible window with a combo box whose tree has two areas. The items belong to the model once
// appended, and the two pointers kept here are for finding their indexes and comparing with the
// current item.
struct ComboTreeFixture
{
    QWidget window;
    QluComboBoxTree* combo;
    QStandardItem* areaA;
    QStandardItem* cam3;

    ComboTreeFixture()
    {
        combo = new QluComboBoxTree(&window);
        combo->setGeometry(10, 10, 220, 26);
        areaA = new QStandardItem(QStringLiteral("Area A"));
        areaA->appendRow(new QStandardItem(QStringLiteral("Camera 1")));
        areaA->appendRow(new QStandardItem(QStringLiteral("Camera 2")));
        auto* areaB = new QStandardItem(QStringLiteral("Area B"));
        cam3 = new QStandardItem(QStringLiteral("Camera 3"));
        areaB->appendRow(cam3);
        combo->model()->appendRow(areaA);
        combo->model()->appendRow(areaB);
        window.resize(300, 100);
        window.show();
    }

    // The cast is unchecked and relies on the combo box using a QTreeView for its drop-down.
    QTreeView* view() const { return static_cast<QTreeView*>(combo->treeView()); }
};

} // namespace

TEST(QluComboBoxTree, AClickOnAnExpandIndicatorTogglesTheBranchAndKeepsTheDropDownOpen)
{
    widgetTestApp();
    ComboTreeFixture f;
    f.combo->showPopup();
    // The drop-down may take a few turns of the event loop to appear, and the rows' rectangles are
    // of use only once it is laid out.
    ASSERT_TRUE(waitFor([&] { return f.view()->isVisible(); }));
    const QModelIndex a = f.areaA->index();
    EXPECT_TRUE(f.view()->isExpanded(a)) << "the drop-down opens fully expanded";
    EXPECT_TRUE(f.view()->isExpanded(f.cam3->parent()->index()));

    // The row's rectangle starts to the right of its indicator, so half a row height further left
    // hits the indicator. Collapsing the branch does not move its own row, so the same point
    // serves for the second click.
    const QRect rect = f.view()->visualRect(a);
    const QPoint indicator(rect.left() - rect.height() / 2, rect.center().y());
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    EXPECT_FALSE(f.view()->isExpanded(a));
    EXPECT_TRUE(f.view()->isVisible()) << "the drop-down stays open";
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    EXPECT_TRUE(f.view()->isExpanded(a));
    EXPECT_TRUE(f.view()->isVisible());

    // A click elsewhere on a row picks the item as a combo box does.
    const QPoint onText = f.view()->visualRect(f.cam3->index()).center();
    // The point was taken after Area A had been opened again, since Camera 3's row lies below it
    // and would sit higher with the branch closed.
    QTest::mouseMove(f.view()->viewport(), onText);
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_TRUE(waitFor([&] { return !f.view()->isVisible(); }));
    // Compares the item itself; the text alone could also match another item of the same name.
    EXPECT_EQ(f.cam3, f.combo->currentItem());
    EXPECT_EQ(QStringLiteral("Camera 3"), f.combo->currentText());
}
