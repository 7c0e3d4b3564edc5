// The tab bar: which tabs show at a given width and when the list button appears, the signals
// of clicks, closes, adds and the list menu.
#include "WidgetTestSupport.h"

#include "widgets/UiText.h"

#include "shell/CFrameTabCtrl.h"
#include "shell/CTabButton.h"
#include "widgets/QluButton.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Positions of the shown tabs, in order.
std::vector<int> Shown(const CFrameTabCtrl& bar)
{
    std::vector<int> shown;
    for (int i = 0; i < bar.Count(); ++i)
        if (bar.TabAt(i)->isVisibleTo(const_cast<CFrameTabCtrl*>(&bar)))
            shown.push_back(i);
    return shown;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

} // namespace

TEST(TabBar, TabsFitTheWidthAndTheListButtonShowsTheRest)
{
    widgetTestApp();
    CFrameTabCtrl bar(nullptr);
    bar.resize(1280, 55);
    bar.show();
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::vector<int> shown;
        bool listButton;
        quint32 current;
    } steps[] = {
        {"seven tabs fit in 1030 pixels", [&] {
             for (quint32 v = 1; v <= 7; ++v)
                 bar.InsertItem(v, QStringLiteral("View %1").arg(v), QIcon());
         }, Range(0, 6), false, 7},
        {"the eighth becomes current and pushes the first out", [&] {
             bar.InsertItem(8, QStringLiteral("View 8"), QIcon());
         }, Range(1, 7), true, 8},
        {"selecting the first brings it back at the left", [&] { bar.SelectItem(1); },
         Range(0, 6), true, 1},
        {"selecting the last again", [&] { bar.SelectItem(8); }, Range(1, 7), true, 8},
        {"removing tabs at the right slides the window left", [&] {
             bar.DeleteItem(8);
             bar.SelectItem(7);
         }, Range(0, 6), false, 7},
        {"a narrower bar shows fewer", [&] { bar.resize(800, 55); }, Range(4, 6), true, 7},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(s.shown, Shown(bar));
        EXPECT_EQ(s.listButton, bar.listButton()->isVisibleTo(&bar));
        EXPECT_EQ(s.current, bar.CurrentValue());
        EXPECT_EQ(bar.Count(), bar.listMenu()->actions().size());
    }
    // The add button sits where the next tab would go.
    bar.resize(1280, 55);
    const int lastShown = Shown(bar).back();
    EXPECT_EQ(bar.TabAt(lastShown)->x() + 143, bar.addButton()->x());
}

TEST(TabBar, ClicksClosesAndTheMenuTellTheWindow)
{
    widgetTestApp();
    CFrameTabCtrl bar(nullptr);
    bar.resize(1280, 55);
    bar.show();
    QSignalSpy changed(&bar, &CFrameTabCtrl::sgTabChanged);
    QSignalSpy closed(&bar, &CFrameTabCtrl::sgCloseTab);
    QSignalSpy added(&bar, &CFrameTabCtrl::sgAddTab);
    for (quint32 v : {11u, 12u, 13u})
        bar.InsertItem(v, QStringLiteral("V%1").arg(v), QIcon());
    EXPECT_EQ(0, changed.size()) << "inserting selects without a signal";

    QTest::mouseClick(bar.FindTab(13), Qt::LeftButton);
    ASSERT_EQ(1, changed.size());
    EXPECT_EQ(13u, changed.takeFirst().at(1).toUInt()) << "the current tab clicked again";

    QTest::mouseClick(bar.FindTab(11), Qt::LeftButton);
    ASSERT_EQ(1, changed.size());
    const QList<QVariant> args = changed.takeFirst();
    EXPECT_EQ(13u, args.at(0).toUInt());
    EXPECT_EQ(11u, args.at(1).toUInt());
    EXPECT_TRUE(bar.FindTab(11)->IsSelected());
    EXPECT_FALSE(bar.FindTab(13)->IsSelected());

    bar.listMenu()->actions().at(1)->trigger();
    ASSERT_EQ(1, changed.size());
    EXPECT_EQ(12u, changed.takeFirst().at(1).toUInt());

    QTest::mouseClick(bar.FindTab(12)->closeButton(), Qt::LeftButton);
    ASSERT_EQ(1, closed.size());
    EXPECT_EQ(12u, closed.takeFirst().at(0).toUInt());
    EXPECT_TRUE(bar.FindItem(12)) << "the window removes the tab, not the bar";
    EXPECT_EQ(12u, bar.CurrentValue()) << "closing selects nothing by itself";

    QTest::mouseClick(bar.addButton(), Qt::LeftButton);
    EXPECT_EQ(1, added.size());

    bar.SetTabWindowText(11, QStringLiteral("Renamed"));
    EXPECT_EQ(QStringLiteral("Renamed"), bar.listMenu()->actions().at(0)->text());
    EXPECT_EQ(0u, CFrameTabCtrl(nullptr).SelectLastItem()) << "no tabs";
}

// A view name longer than the tab is cut at its end (never at both ends) and kept whole in the
// tooltip; the text stays clear of the close cross.
TEST(TabBar, LongNamesAreElidedAtTheEndWithTheFullNameAsTooltip)
{
    widgetTestApp();
    CFrameTabCtrl bar(nullptr);
    bar.resize(1280, 55);
    bar.show();
    const struct
    {
        QString name;
        bool whole;
    } cases[] = {
        {QStringLiteral("Live 1"), true},
        {QStringLiteral("Synchronous Playback"), false},
        {QStringLiteral("Playback of the recorder in the north wing"), false},
    };
    quint32 value = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        bar.InsertItem(value, c.name, QIcon());
        CTabButton* tab = bar.TabAt(bar.Count() - 1);
        EXPECT_EQ(c.name, tab->toolTip());
        const QString shown = tab->shownText();
        if (c.whole) {
            EXPECT_EQ(c.name, shown);
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(c.name.startsWith(shown.left(shown.size() - 1))) << shown.toStdString();
        }
        EXPECT_LE(tab->fontMetrics().horizontalAdvance(shown), tab->contentsRect().width());
        EXPECT_GE(tab->contentsRect().left(), tab->closeButton()->geometry().right());
        // Renaming the view renames the tab and its tooltip.
        bar.SetTabWindowText(value, c.name + QStringLiteral(" 2"));
        EXPECT_EQ(c.name + QStringLiteral(" 2"), tab->toolTip());
        ++value;
    }
}

// The room kept for the close cross is the cross's only while it shows: a tab that is neither
// selected nor under the mouse shows the names of the program's views whole, and the text
// makes way for the cross on the mouse's entry. A name longer than the fixed tab is still cut.
TEST(TabBar, TheTextTakesTheCrossesRoomOnlyWhileTheCrossShows)
{
    widgetTestApp();
    CFrameTabCtrl bar(nullptr);
    bar.resize(1280, 55);
    bar.show();
    const struct
    {
        const char* id;
        bool wholeWithoutCross;
    } cases[] = {
        {"IDCS_FUNCTION_PANEL", true},
        {"IDCS_ALARM_PREVIEW", true},
        {"IDCS_LIVE_PREVIEW", true},
        {"IDCS_LOCAL_LOG", true},
        {"IDCS_DEVSYN_PLAYBACK_RECORD_TAB", false},
    };
    quint32 value = 1;
    for (const auto& c : cases)
        bar.InsertItem(value++, UiText::Text(c.id), QIcon());
    bar.SelectItem(value); // a tab of its own, selected: none of the others is
    bar.InsertItem(value, QStringLiteral("Live"), QIcon());
    for (int i = 0; i < 5; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.id);
        CTabButton* tab = bar.TabAt(i);
        ASSERT_FALSE(tab->IsSelected());
        EXPECT_FALSE(tab->closeButton()->isVisible());
        EXPECT_EQ(c.wholeWithoutCross, tab->shownText() == tab->text())
            << tab->shownText().toStdString();
        EXPECT_EQ(tab->text(), tab->toolTip());
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(tab, &enter);
        EXPECT_TRUE(tab->closeButton()->isVisible());
        EXPECT_GE(tab->contentsRect().left(), tab->closeButton()->geometry().right());
        EXPECT_LE(tab->fontMetrics().horizontalAdvance(tab->shownText()), tab->contentsRect().width());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(tab, &leave);
        EXPECT_FALSE(tab->closeButton()->isVisible());
        EXPECT_EQ(c.wholeWithoutCross, tab->shownText() == tab->text());
        // The text keeps the style sheet's padding above the tab's lower edge.
        EXPECT_LT(tab->contentsRect().height(), tab->height());
    }
}
