// The task panel: the word wrap its links and the page titles share, its links read from the
// panel's own "subPage" with the captions their pages were registered with, their places from
// the top and from the bottom edge, and the link home.
#include "FuncPageTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/AdjustText.h"
#include "funcpage/CTaskButton.h"
#include "funcpage/CTaskPanel.h"
#include "funcpage/FuncPageCmdID.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace FUNC_PAGE_CMD_ID;

// The widths are measured with the same font that does the wrapping, not written as pixel numbers,
// so the cases hold whatever font the machine supplies. The blank after the last word on a line
// does not count against the width: "Alpha Beta " passes at exactly the width of "Alpha Beta".
TEST(WordWrap, EveryWordIsFollowedByABlankAndABreakGoesBeforeAWordThatDoesNotFit)
{
    // Font metrics and labels need the application object, so this comes before both.
    widgetTestApp();
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const int alpha = metrics.horizontalAdvance(QStringLiteral("Alpha"));
    const int both = metrics.horizontalAdvance(QStringLiteral("Alpha Beta"));
    struct Case
    {
        const char* name;
        QString text;
        int width;
        QString wrapped;
    };
    // At the width of "Alpha", that word fits exactly and "Beta" does not, so the break lands
    // after Alpha's blank: "Alpha \nBeta ". One pixel less and even the first word gets a break
    // before it, which leaves an empty first line. Breaks and runs of blanks in the input only
    // separate words.
    const Case cases[] = {
        {"empty", QString(), 100, QString()},
        {"both words fit", QStringLiteral("Alpha Beta"), both, QStringLiteral("Alpha Beta ")},
        {"room for one word", QStringLiteral("Alpha Beta"), alpha, QStringLiteral("Alpha \nBeta ")},
        {"a first word wider than the width", QStringLiteral("Alpha"), alpha - 1,
         QStringLiteral("\nAlpha ")},
        {"line breaks and runs of blanks", QStringLiteral("  Alpha\n  Beta  "), both,
         QStringLiteral("Alpha Beta ")},
        {"an earlier wrap is undone", QStringLiteral("Alpha \nBeta "), both,
         QStringLiteral("Alpha Beta ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wrapped = WrapWords(c.text, metrics, c.width);
        EXPECT_EQ(c.wrapped, wrapped);
        // Wrapped text has to be a fixed point, because AdjustText writes its result back into the
        // label and may be given that same text again.
        EXPECT_EQ(wrapped, WrapWords(wrapped, metrics, c.width)) << "wrapping again changes it";
    }

    QLabel label;
    label.setFont(font);
    label.setText(QStringLiteral("Alpha Beta Alpha"));
    // The result is the number of lines: at Alpha's width none of the three words can share a
    // line.
    EXPECT_EQ(3, AdjustText(&label, alpha));
    EXPECT_EQ(QStringLiteral("Alpha \nBeta \nAlpha "), label.text());
    label.setText(QString());
    // Empty text still counts as one line, so a height worked out from the count does not collapse
    // to zero.
    EXPECT_EQ(1, AdjustText(&label, alpha));
}

namespace {

QString Panels(const QString& subPages)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sysConfig>\n") + subPages +
           QStringLiteral("\n</sysConfig>\n");
}

// The items go in as ready XML, unescaped. The three-argument arg() replaces all the places in one
// pass, so a percent sign inside the items is not taken for a place marker.
QString SubPage(const char* id, const QString& items, const char* picture = "TaskPane.png")
{
    return QStringLiteral("<subPage id=\"%1\"><topImage>viewTop.png</topImage>"
                          "<taskPaneImgName>%2</taskPaneImgName><taskItems>%3</taskItems>"
                          "</subPage>")
        .arg(QLatin1String(id), QLatin1String(picture), items);
}

// Type "2" puts the link in the top group and "3" in the bottom group.
QString TaskItem(const char* id, const char* type)
{
    return QStringLiteral("<taskItem id=\"%1\" type=\"%2\"/>").arg(QLatin1String(id), QLatin1String(type));
}

} // namespace

class TaskPanelTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Register(CMDID_FUNC_PANE, QStringLiteral("CMDID_FUNC_PANE"), 1);
        Register(CMDID_CREATE_DEVICE, QStringLiteral("CMDID_CREATE_DEVICE"), 1, 0, false,
                 QStringLiteral("Add"));
        Register(CMDID_CREATE_AREA, QStringLiteral("CMDID_CREATE_AREA"), 1, 0, false,
                 QStringLiteral("Add an area to the tree of devices and channels"));
        Register(CMDID_CREATE_SCHEDULE, QStringLiteral("CMDID_CREATE_SCHEDULE"), 1, 0, false,
                 QStringLiteral("Schedule"));
    }

    // The 200 by 500 size is what the expected rectangles in the tests are worked out from. The
    // caller owns the panel, which has no parent.
    std::unique_ptr<CTaskPanel> ShowPanel(const QString& xml, const char* name = "PANEL")
    {
        // Emptied first so that the old configuration is destroyed before the next is constructed;
        // reset(new ...) alone would have both alive for a moment.
        m_pCfg.reset();
        m_pCfg.reset(new CfgFile(xml));
        std::unique_ptr<CTaskPanel> panel(new CTaskPanel(QLatin1String(name), nullptr));
        panel->resize(200, 500);
        panel->show();
        return panel;
    }

    // Held by the fixture, so it outlives the panel local to a test and is still there when that
    // panel is shown a second time.
    std::unique_ptr<CfgFile> m_pCfg;
};

TEST_F(TaskPanelTest, LinksStackFromTheTopAndFromTheBottomEdge)
{
    auto panel = ShowPanel(Panels(SubPage("PANEL", TaskItem("CMDID_CREATE_AREA", "2") +
                                                       TaskItem("CMDID_CREATE_DEVICE", "2") +
                                                       TaskItem("CMDID_CREATE_DEVICE", "3") +
                                                       TaskItem("CMDID_CREATE_SCHEDULE", "3"))));
    // The left margin of 30 and the width of 170 together fill the panel's 200.
    EXPECT_EQ(QRect(30, 10, 170, 25), panel->homeButton()->geometry());
    // Asserted, not expected, since the lines below index into both lists.
    ASSERT_EQ(2, panel->topButtons().size());
    ASSERT_EQ(2, panel->bottomButtons().size());
    // A caption wider than the links' width takes two lines' height.
    EXPECT_EQ(QRect(30, 50, 170, 50), panel->topButtons()[0]->geometry());
    // The two-line link above starts at 50 and is 50 high, so this one follows at 100 with no gap.
    EXPECT_EQ(QRect(30, 100, 170, 25), panel->topButtons()[1]->geometry());
    // The first bottom link is the lowest.
    EXPECT_EQ(QRect(30, 460, 170, 25), panel->bottomButtons()[0]->geometry());
    // Bottom links step up by 30: the lowest ends at 485, 15 above the panel's edge, and this one
    // ends at 455, 5 above the lowest.
    EXPECT_EQ(QRect(30, 430, 170, 25), panel->bottomButtons()[1]->geometry());
    // The captions are those the pages were registered with, the long one wrapped.
    EXPECT_EQ(QStringLiteral("Add "), panel->topButtons()[1]->text());
    EXPECT_TRUE(panel->topButtons()[0]->text().contains(QLatin1Char('\n')));
    EXPECT_EQ(QStringLiteral("QFrame { border-image:url(:/skin/TaskPane.png); }"),
              panel->backgroundStyle());
}

TEST_F(TaskPanelTest, OnlyThePanelsOwnValidRegisteredLinksAppearOnce)
{
    // Made before the panel, because the messages about skipped items come while the panel reads
    // its links.
    MessageLog log;
    // The other panel's entry comes first and has its own picture, so taking the first subPage
    // instead of the matching one would show in both the links and the background.
    auto panel = ShowPanel(Panels(SubPage("OTHER", TaskItem("CMDID_CREATE_DEVICE", "2"),
                                          "TaskPane_1.png") +
                                  SubPage("PANEL", TaskItem("CMDID_NO_SUCH_PAGE", "2") +
                                                       TaskItem("CMDID_CREATE_DEVICE", "4") +
                                                       TaskItem("CMDID_CHANGE_DEVICE", "2") +
                                                       TaskItem("CMDID_CREATE_SCHEDULE", "2"))));
    ASSERT_EQ(1, panel->topButtons().size());
    EXPECT_EQ(QStringLiteral("CMDID_CREATE_SCHEDULE"), panel->topButtons()[0]->CMDID());
    EXPECT_TRUE(panel->bottomButtons().isEmpty());
    EXPECT_EQ(QStringLiteral("QFrame { border-image:url(:/skin/TaskPane.png); }"),
              panel->backgroundStyle());
    const QString messages = log.messages().join('\n');
    EXPECT_TRUE(messages.contains(QStringLiteral("<taskItem> skipped: unknown id \"CMDID_NO_SUCH_PAGE\"")))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("<taskItem> skipped: type \"4\" is neither 2 nor 3")));

    // Showing the panel again must not add a second set of links.
    panel->hide();
    panel->show();
    // No event loop runs here and a plain sendPostedEvents() leaves deferred deletions waiting, so
    // they are asked for by type; otherwise findChildren could still count buttons already given
    // up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(1, panel->topButtons().size());
    EXPECT_EQ(2, panel->findChildren<CTaskButton*>().size()); // home and one link
}

TEST_F(TaskPanelTest, APanelWithoutItsSubPageShowsTheHomeLinkOnly)
{
    auto panel = ShowPanel(Panels(SubPage("OTHER", TaskItem("CMDID_CREATE_DEVICE", "2"))));
    EXPECT_TRUE(panel->topButtons().isEmpty());
    EXPECT_TRUE(panel->backgroundStyle().isEmpty());
    // A file that cannot be read gives false, and the home link stays.
    EXPECT_FALSE(panel->readyPanel(QStringLiteral("/nonexistent/FuncPaneCfg.xml"),
                                   QStringLiteral("PANEL")));
    EXPECT_FALSE(panel->homeButton()->isHidden());
}

TEST_F(TaskPanelTest, TheLinksOpenTheirPagesAndTheHomeLinkTheHomePage)
{
    auto panel = ShowPanel(Panels(SubPage("PANEL", TaskItem("CMDID_CREATE_DEVICE", "2"))));
    QTest::mouseClick(panel->topButtons()[0], Qt::LeftButton);
    QTest::mouseClick(panel->homeButton(), Qt::LeftButton);
    // The first click has no page to hide. The second hides the open page before the home page's
    // command is executed and shown, and the order is part of the check.
    EXPECT_EQ((std::vector<std::string>{"Exec CMDID_CREATE_DEVICE node=0 replay=0 group=1",
                                        "Show CMDID_CREATE_DEVICE", "Hide CMDID_CREATE_DEVICE",
                                        "Exec CMDID_FUNC_PANE node=0 replay=0 group=1",
                                        "Show CMDID_FUNC_PANE"}),
              TakeCommandLog());
}
