// The function pane's home page: the tile layout numbers, the tiles' own layout and height,
// reading "FuncPaneCfg.xml" (defensively, the built-in layout for a damaged file), the links'
// signal road and the live-view limit.
#include "FuncPageTestSupport.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/CFuncPanePage.h"
#include "funcpage/CTaskButton.h"
#include "funcpage/CTaskPanel.h"
#include "funcpage/FuncPaneCfgReader.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/FuncPageLink.h"
#include "funcpage/LinkBoard.h"
#include "funcpage/LinkButton.h"
#include "shell/CViewElement.h"
#include "system/SystemConfigBodyDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace FUNC_PAGE_CMD_ID;

namespace {

using Layout = CFuncPanePage::LayoutValues;

// Heights come from the list by tile index, so the layout runs without widgets; at() throws if
// PlaceTiles asks for a tile past the end. The content height comes back through the last
// argument.
QVector<QRect> Place(const Layout& values, const std::vector<int>& heights, int width, int height,
                     int& content)
{
    return CFuncPanePage::PlaceTiles(
        values, static_cast<int>(heights.size()), width, height,
        [&](int tile, int) { return heights.at(static_cast<size_t>(tile)); }, content);
}

QString FuncPane(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sysConfig>\n<funPane>\n") +
           body + QStringLiteral("\n</funPane>\n</sysConfig>\n");
}

// The name is fixed, so a tile's main link reads "Live Preview" whatever its id. Both values go
// through one arg() call, so a percent sign inside the items is not taken as a placeholder.
QString Tile(const char* id, const QString& items)
{
    return QStringLiteral("<mainItem><id>%1</id><name>IDCS_LIVE_PREVIEW</name>"
                          "<imgName>Func_Pane_Live_Preview.ico</imgName><subItem>%2</subItem>"
                          "</mainItem>")
        .arg(QLatin1String(id), items);
}

QString Item(const char* id, const char* name)
{
    return QStringLiteral("<item id=\"%1\" name=\"%2\"/>").arg(QLatin1String(id), QLatin1String(name));
}

// Widgets released with deleteLater() wait for an event loop, and a test body has none running;
// sending this event type by name destroys them at once.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// A row starts below the one before by the tallest tile met up to then, and that pitch also closes
// the last row. Heights 100, 150, 100 from offset 40 give rows at 40, 140 and 290; the content is
// 290 + 150 + bottom 30 = 470, not 420. The page height is the lower limit, so a page of 900 gives
// 900.
TEST(HomePageLayout, RowsAdvanceByTheTallestTileMetSoFar)
{
    struct Case
    {
        const char* name;
        Layout values;
        std::vector<int> heights;
        int width;
        int height;
        QVector<QRect> rects;
        int content;
    };
    Layout oneColumn;
    oneColumn.offsetY = 40;
    oneColumn.itemOffsetBtm = 30;
    oneColumn.perWidth = 100;
    // At width 1000, perX 10 puts the left edge at 100 and perWidth 80 leaves 800. Two tiles get
    // slots of 400, each less the gap of 20, which gives tiles 380 wide at 100 and 500. Rows fall
    // at 10, 160 and 310, and the content is 310 + 150 = 460, with no bottom offset.
    Layout twoColumns;
    twoColumns.offsetY = 10;
    twoColumns.itemOffsetX = 20;
    twoColumns.itemNumX = 2;
    twoColumns.perX = 10;
    twoColumns.perWidth = 80;
    // Zero tiles per row counts as one: the single slot of 800 less the gap of 20 gives 780.
    Layout broken = twoColumns;
    broken.itemNumX = 0;
    const Case cases[] = {
        {"heights 100, 150, 100 one to a row", oneColumn, {100, 150, 100}, 500, 300,
         {QRect(0, 40, 500, 100), QRect(0, 140, 500, 150), QRect(0, 290, 500, 100)}, 470},
        {"the page is taller than the tiles", oneColumn, {100, 150, 100}, 500, 900,
         {QRect(0, 40, 500, 100), QRect(0, 140, 500, 150), QRect(0, 290, 500, 100)}, 900},
        {"two to a row; the pitch is not reset per row", twoColumns, {150, 100, 100, 100, 120},
         1000, 100,
         {QRect(100, 10, 380, 150), QRect(500, 10, 380, 100), QRect(100, 160, 380, 100),
          QRect(500, 160, 380, 100), QRect(100, 310, 380, 120)},
         460},
        {"a tiles-per-row below one counts as one", broken, {100, 100}, 1000, 100,
         {QRect(100, 10, 780, 100), QRect(100, 110, 780, 100)}, 210},
        {"no tiles", oneColumn, {}, 500, 20, {}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a layout that never writes it fails.
        int content = -1;
        EXPECT_EQ(c.rects, Place(c.values, c.heights, c.width, c.height, content));
        EXPECT_EQ(c.content, content);
    }
}

class LinkBoardTest : public ::testing::Test
{
protected:
    void SetUp() override { widgetTestApp(); }
};

TEST_F(LinkBoardTest, ChildLinksWrapIntoLinesAndSetTheTileHeight)
{
    LinkBoard tile(nullptr);
    tile.setIcon(QStringLiteral(":/skin/Func_Pane_Live_Preview.ico"));
    tile.setMainLink(QStringLiteral("CMDID_MAIN"), QStringLiteral("Main"));
    // Links start 20 pixels right of the icon, which itself begins at 10: 10 + width + 20. The
    // check after it makes sure that the icon has a width, without which the positions would prove
    // little.
    const int left = tile.iconLabel()->width() + 30;
    ASSERT_GT(tile.iconLabel()->width(), 0);

    tile.resizeItem(0, 0, 600, 0);
    EXPECT_EQ(100, tile.showHeight()) << "a tile without child links";
    EXPECT_EQ(QPoint(10, 10), tile.iconLabel()->pos());
    EXPECT_EQ(QRect(left, 10, tile.mainLink()->fontMetrics().horizontalAdvance("Main"), 30),
              tile.mainLink()->geometry());

    tile.addChildLink(QStringLiteral("CMDID_ONE"), QStringLiteral("One"));
    // Separators stand between links, so one link has none and three have two.
    EXPECT_TRUE(tile.separators().isEmpty());
    tile.addChildLink(QStringLiteral("CMDID_TWO"), QStringLiteral("Two"));
    tile.addChildLink(QStringLiteral("CMDID_THREE"), QStringLiteral("Three"));
    EXPECT_EQ(2, tile.separators().size());

    // Wide enough: one line, separators 10 pixels after their links.
    tile.resizeItem(0, 0, 1000, 0);
    EXPECT_EQ(100, tile.showHeight());
    const QList<LinkButton*>& links = tile.childLinks();
    const int one = links[0]->fontMetrics().horizontalAdvance("One");
    EXPECT_EQ(QRect(left, 40, one, 20), links[0]->geometry());
    EXPECT_EQ(QRect(left + one + 10, 40, 2, 20), tile.separators()[0]->geometry());
    // The next link follows after 10 + 2 + 10 = 22 pixels: gap, separator, gap.
    EXPECT_EQ(QPoint(left + one + 22, 40), links[1]->pos());

    // Too narrow for a second link on a line: three lines, the last at 80, 105 high.
    tile.resizeItem(0, 0, left + one + 10, 0);
    // Lines are 20 pixels apart from 40, so the third ends at 100 and 5 more make 105. The single
    // line above ended at 60 and the tile stayed at its 100.
    EXPECT_EQ(105, tile.showHeight());
    EXPECT_EQ(QPoint(left, 40), links[0]->pos());
    EXPECT_EQ(QPoint(left, 60), links[1]->pos());
    EXPECT_EQ(QPoint(left, 80), links[2]->pos());

    // The first link stays on the first line, however narrow the tile.
    tile.resizeItem(0, 0, 1, 0);
    EXPECT_EQ(QPoint(left, 40), links[0]->pos());
}

TEST_F(LinkBoardTest, ALinkWearsTheFontOfItsLookWhileBuiltAndAfterItIsShown)
{
    // Tiles measure their links while building them, before anything is shown.
    const struct
    {
        const char* look;
        int pixelSize;
    } cases[] = {{"main", 18}, {"child", 12}, {"child13", 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        QWidget window;
        auto* link = new LinkButton(QStringLiteral("Link"), QStringLiteral("CMDID_ONE"), &window);
        link->setLinkLook(c.look);
        EXPECT_EQ(c.pixelSize, link->font().pixelSize()) << "while built";
        window.show();
        EXPECT_EQ(c.pixelSize, link->font().pixelSize()) << "shown";
        // Switches to another size: main goes to child, 18 to 12, and both child looks go to main,
        // 12 or 13 to 18.
        link->setLinkLook(c.pixelSize == 18 ? "child" : "main");
        EXPECT_EQ(c.pixelSize == 18 ? 12 : 18, link->font().pixelSize()) << "changed while shown";
    }
}

TEST_F(LinkBoardTest, AClickOnEitherLinkSendsItsCMDIDOnce)
{
    LinkBoard tile(nullptr);
    tile.setMainLink(QStringLiteral("CMDID_MAIN"), QStringLiteral("Main"));
    tile.addChildLink(QStringLiteral("CMDID_CHILD"), QStringLiteral("Child"));
    tile.resizeItem(0, 0, 600, 0);
    tile.resize(600, 100);
    tile.show();
    QSignalSpy sent(&tile, &LinkBoard::sig_CMDIDSel);
    QTest::mouseClick(tile.mainLink(), Qt::LeftButton);
    QTest::mouseClick(tile.childLinks()[0], Qt::LeftButton);
    // Two signals for two clicks, in click order: a link that sent twice would make three or more.
    ASSERT_EQ(2, sent.count());
    EXPECT_EQ(QStringLiteral("CMDID_MAIN"), sent[0][0].toString());
    EXPECT_EQ(QStringLiteral("CMDID_CHILD"), sent[1][0].toString());
}

// Fixture for the home page over a temporary layout file. The registrations must exist before a
// page is shown, since child links whose page is not registered are left out.
class HomePageTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Registered now: the create-device and add-area pages; not the others named below.
        Register(CMDID_CREATE_DEVICE, QStringLiteral("CMDID_CREATE_DEVICE"), 1);
        Register(CMDID_CREATE_AREA, QStringLiteral("CMDID_CREATE_AREA"), 1);
    }

    // The page reads the file when it is shown, so the file must be in place before show(). The
    // caller owns the page and destroys it at the end of the test body, before TearDown releases
    // the registry; the file stays in m_pCfg so that a test can rewrite it.
    std::unique_ptr<CFuncPanePage> ShowPage(const QString& xml)
    {
        m_pCfg.reset(); // the old directory first: it restores the default on leaving
        m_pCfg.reset(new CfgFile(xml));
        std::unique_ptr<CFuncPanePage> page(new CFuncPanePage(nullptr, 1));
        page->resize(1000, 600);
        page->show();
        return page;
    }

    std::unique_ptr<CfgFile> m_pCfg;
};

TEST_F(HomePageTest, ChildLinksOfPagesNotRegisteredLeaveNoGap)
{
    auto page = ShowPage(FuncPane(Tile("CMDID_CHANGE_AND_DELETE_DEVICE",
                                       Item("CMDID_CHANGE_DEVICE_NAME", "IDCS_CHANGE_DEVICE_NAME") +
                                           Item("CMDID_CREATE_DEVICE", "IDCS_CREATE_DEVICE") +
                                           Item("CMDID_CREATE_AREA", "IDCS_ADD_AREA"))));
    ASSERT_EQ(1, page->tiles().size());
    const LinkBoard* tile = page->tiles()[0];
    // This page is not registered either, yet its tile stays: a missing registration removes a
    // child link but not a tile.
    EXPECT_EQ(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), tile->mainLink()->CMDID());
    EXPECT_EQ(QStringLiteral("Live Preview"), tile->mainLink()->text());
    ASSERT_EQ(2, tile->childLinks().size());
    EXPECT_EQ(QStringLiteral("CMDID_CREATE_DEVICE"), tile->childLinks()[0]->CMDID());
    EXPECT_EQ(QStringLiteral("Add a Device"), tile->childLinks()[0]->text());
    // The first link left takes the starting place, icon width + 30, instead of the dropped one,
    // and two links need one separator.
    EXPECT_EQ(tile->iconLabel()->width() + 30, tile->childLinks()[0]->x());
    EXPECT_EQ(1, tile->separators().size());
}

TEST_F(HomePageTest, TheFileIsReadAgainAtEveryShowWithoutDuplicates)
{
    auto page = ShowPage(FuncPane(QStringLiteral("<itemNumX>2</itemNumX><perWidth>100</perWidth>") +
                                  Tile("CMDID_CREATE_DEVICE", QString()) +
                                  Tile("CMDID_CREATE_AREA", QString())));
    ASSERT_EQ(2, page->tiles().size());
    page->hide();
    page->show();
    // Tiles replaced by the second show may still be waiting for deletion, and findChildren()
    // below would count them.
    FlushDeletes();
    EXPECT_EQ(2, page->tiles().size());
    EXPECT_EQ(2, page->contentWidget()->findChildren<LinkBoard*>().size());

    // An edited file changes the page at its next show; values it no longer names stay.
    m_pCfg->Write(FuncPane(Tile("CMDID_CREATE_AREA", QString())));
    page->hide();
    page->show();
    FlushDeletes();
    EXPECT_EQ(1, page->tiles().size());
    EXPECT_EQ(2, page->layoutValues().itemNumX);
    // Both values come from the first file: perWidth 100 takes all 1000 pixels, and two tiles per
    // row make 500 each.
    EXPECT_EQ(QRect(0, 0, 500, 100), page->tiles()[0]->geometry());
}

TEST_F(HomePageTest, ValuesThatAreNoNumbersCountAsZeroWithALogLine)
{
    struct Case
    {
        const char* text;
        int itemNumX;
    };
    // Zero, a negative number and a word, which reads as 0, all end at the lower bound of 1; only
    // 3 passes unchanged.
    const Case cases[] = {{"0", 1}, {"-3", 1}, {"two", 1}, {"3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageLog log;
        auto page = ShowPage(FuncPane(QStringLiteral("<itemNumX>%1</itemNumX><offsetY>x</offsetY>")
                                          .arg(QLatin1String(c.text))));
        EXPECT_EQ(c.itemNumX, page->layoutValues().itemNumX);
        EXPECT_EQ(0, page->layoutValues().offsetY);
        EXPECT_TRUE(log.messages().join('\n').contains(QStringLiteral("FuncPaneCfg.xml line 4: <offsetY> \"x\" is not a number")))
            << log.messages().join('\n').toStdString();
    }
}

// The file comes back with an imported configuration: numbers beyond what a page can lay out
// (which overflowed the tile arithmetic) are held to their bounds, with a log line.
TEST_F(HomePageTest, NumbersOutsideTheirBoundsAreHeldToThemWithALogLine)
{
    struct Case
    {
        const char* element;
        const char* text;
        // Pointer to the member under test, so one loop can check different layout fields.
        int Layout::*value;
        int expected;
    };
    // There are two outcomes: a number that fits 64 bits is held to the nearest bound, so
    // 4294967296 becomes MAX_OFFSET, although cut to 32 bits it would be 0; twenty digits do not
    // fit and count as 0. Spaces around a number are ignored.
    const Case cases[] = {
        {"perWidth", "2147483647", &Layout::perWidth, 100},
        {"perWidth", "99999999999999999999", &Layout::perWidth, 0}, // not even a 64-bit number
        {"perX", "-2147483648", &Layout::perX, 0},
        {"offsetY", "2147483000", &Layout::offsetY, CFuncPanePage::MAX_OFFSET},
        {"itemOffsetX", "-40", &Layout::itemOffsetX, 0},
        {"itemOffsetBtm", "4294967296", &Layout::itemOffsetBtm, CFuncPanePage::MAX_OFFSET},
        {"itemNumX", "100000", &Layout::itemNumX, CFuncPanePage::MAX_TILES_PER_ROW},
        {"itemNumX", " 3 ", &Layout::itemNumX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text);
        MessageLog log;
        auto page = ShowPage(FuncPane(QStringLiteral("<perWidth>100</perWidth><%1>%2</%1>")
                                          .arg(QLatin1String(c.element), QLatin1String(c.text)) +
                                      Tile("CMDID_CREATE_DEVICE", QString()) +
                                      Tile("CMDID_CREATE_AREA", QString())));
        EXPECT_EQ(c.expected, page->layoutValues().*c.value);
        // True when the text already is the expected number: " 3 " trims to "3" and must leave no
        // log line, while "-40" is held to 0 and must leave one.
        const bool inside = QString::fromLatin1(c.text).trimmed() == QString::number(c.expected);
        EXPECT_EQ(!inside, log.messages().join('\n').contains(
                               QStringLiteral("FuncPaneCfg.xml line 4: <%1>")
                                   .arg(QLatin1String(c.element))))
            << log.messages().join('\n').toStdString();
        // Laid out at a width beyond the screen's without overflow, inside the content.
        page->resize(30000, 600);
        for (const LinkBoard* tile : page->tiles())
            EXPECT_GE(tile->x(), 0);
    }
}

TEST_F(HomePageTest, UnknownIdsAreSkippedWithALogLine)
{
    MessageLog log;
    // An unknown main id drops the whole tile, an unknown item only its link: of three tiles two
    // remain, the first with one child link.
    auto page = ShowPage(FuncPane(Tile("CMDID_NO_SUCH_PAGE", QString()) +
                                  Tile("CMDID_CREATE_DEVICE",
                                       Item("CMDID_TYPO", "IDCS_ADD_AREA") +
                                           Item("CMDID_CREATE_AREA", "IDCS_ADD_AREA")) +
                                  Tile("CMDID_CREATE_AREA", QString())));
    const QString messages = log.messages().join('\n');
    EXPECT_TRUE(messages.contains(QStringLiteral("<mainItem> skipped: unknown id \"CMDID_NO_SUCH_PAGE\"")))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("<item> skipped: unknown id \"CMDID_TYPO\"")));
    ASSERT_EQ(2, page->tiles().size());
    EXPECT_EQ(QStringLiteral("CMDID_CREATE_DEVICE"), page->tiles()[0]->mainLink()->CMDID());
    EXPECT_EQ(1, page->tiles()[0]->childLinks().size());
    // A path that does not exist makes readyPanel return false and leaves the tiles in place; the
    // resize afterwards still finds the same two.
    EXPECT_FALSE(page->readyPanel(QStringLiteral("/nonexistent/FuncPaneCfg.xml")));
    page->resize(800, 400);
    EXPECT_EQ(2, page->tiles().size());
}

namespace {

QStringList MainLinks(const CFuncPanePage& page)
{
    QStringList ids;
    for (const LinkBoard* tile : page.tiles())
        ids << tile->mainLink()->CMDID();
    return ids;
}

// Ids of the top buttons followed by those of the bottom ones, so comparing two lists also covers
// order.
QStringList TaskLinks(const CTaskPanel& panel)
{
    QStringList ids;
    for (const CTaskButton* button : panel.topButtons() + panel.bottomButtons())
        ids << button->CMDID();
    return ids;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A layout file that is not well-formed (cut short by a full disk, emptied, overwritten): the
// user is told once, the home page and the task panels show the built-in layout, and the file
// stays as it was (it may also hold a pending import). Fixed: the home page showed the tiles
// read before the error, or none at all, and only a log line said why.
TEST_F(HomePageTest, ADamagedFileGivesTheBuiltInLayoutWithAMessageAndStaysAsItWas)
{
    // The built-in layout as the readers read it.
    CFuncPanePage builtIn(nullptr, 1);
    // The expected layout comes from the same readers run on the built-in file, so no ids are
    // repeated here. The minimum of five tiles below keeps it distinct from the two tiles of the
    // damaged file.
    ASSERT_TRUE(builtIn.readyPanel(FuncPaneCfgReader::BuiltInPath()));
    const QStringList builtInTiles = MainLinks(builtIn);
    ASSERT_GE(builtInTiles.size(), 5);
    CTaskPanel builtInPanel(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), nullptr);
    ASSERT_TRUE(builtInPanel.readyPanel(FuncPaneCfgReader::BuiltInPath(),
                                        QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE")));
    ASSERT_EQ(2, TaskLinks(builtInPanel).size());

    const QString whole = FuncPane(Tile("CMDID_CREATE_DEVICE", QString()) +
                                   Tile("CMDID_CREATE_AREA", QString())) +
                          QStringLiteral("<resumeCfg flag=\"1\" path=\"/tmp/a.dat\"/>");
    // The binary case passes its length, 9, because a plain C string would stop at the first of
    // its closing zeros. Its literal is split after the first byte because E is a hex digit and
    // would otherwise join the escape.
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"cut short", whole.toUtf8().left(whole.size() / 2)},
        {"empty", QByteArray()},
        {"not XML", QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9)},
        {"two roots", FuncPane(QString()).toUtf8() + "<sysConfig/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        // Declared outside the lambda so that both widgets outlive it and can be compared
        // afterwards.
        std::unique_ptr<CFuncPanePage> page;
        std::unique_ptr<CTaskPanel> panel;
        const QStringList told = MessageBoxTextsOf([&] {
            m_pCfg.reset();
            m_pCfg.reset(new CfgFile(QString()));
            // Written directly because CfgFile::Write() takes text and encodes it as UTF-8, while
            // these cases need their exact bytes.
            QFile file(FuncPaneCfgReader::FilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
            file.close();
            page.reset(new CFuncPanePage(nullptr, 1));
            page->resize(1000, 600);
            page->show();
            panel.reset(new CTaskPanel(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), nullptr));
            panel->resize(200, 500);
            panel->show();
            // Lets anything queued by the two shows run while message boxes are still being
            // answered.
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(told.contains(LANGUAGE_SRC_GetResourceString("IDCS_FUNC_PANE_CFG_DAMAGED")))
            << told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(builtInTiles, MainLinks(*page));
        EXPECT_EQ(TaskLinks(builtInPanel), TaskLinks(*panel));
        EXPECT_EQ(c.content, ReadFile(FuncPaneCfgReader::FilePath())) << "the file was changed";
        EXPECT_TRUE(log.messages().join('\n').contains(QStringLiteral("the built-in layout is read")))
            << log.messages().join('\n').toStdString();

        // Shown again, the same damage is not told again (an unexpected box fails the test).
        page->hide();
        page->show();
        QCoreApplication::processEvents();
        FlushDeletes();
        EXPECT_EQ(builtInTiles, MainLinks(*page));
    }
}

TEST_F(HomePageTest, ALinkOpensItsPageThroughTheRegistry)
{
    auto page = ShowPage(FuncPane(Tile("CMDID_CREATE_DEVICE",
                                       Item("CMDID_CREATE_AREA", "IDCS_ADD_AREA"))));
    ASSERT_EQ(1, page->tiles().size());
    QSignalSpy sent(page.get(), &CFuncPanePage::sig_CMDIDSel);
    QTest::mouseClick(page->tiles()[0]->childLinks()[0], Qt::LeftButton);
    EXPECT_EQ(1, sent.count());
    // The click passes from the link through the tile and the page to the command, which is
    // executed first and shown second.
    EXPECT_EQ((std::vector<std::string>{"Exec CMDID_CREATE_AREA node=0 replay=0 group=1",
                                        "Show CMDID_CREATE_AREA"}),
              TakeCommandLog());
    // A main link whose page is not registered does nothing.
    FuncPageLink::Execute(QStringLiteral("CMDID_CREATE_SCHEDULE"));
    EXPECT_TRUE(TakeCommandLog().empty());
}

// Counts live views in a frame with recording factories. The application directory is created
// before the frame and removed after it, and the base fixture encloses both.
class LiveViewLimitTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pApp.reset(new TempAppDir);
        m_pFrame = ViewFrame::WithRecordingFactories();
    }
    void TearDown() override
    {
        m_pFrame.reset();
        m_pApp.reset();
        RegistryTest::TearDown();
    }
    int LiveViews()
    {
        int count = 0;
        for (CViewElement* view : m_pFrame->manager()->GetAllViews())
            count += view->m_dwViewType == CViewElement::VIEW_TYPE_LIVE;
        return count;
    }
    std::unique_ptr<TempAppDir> m_pApp;
    std::unique_ptr<ViewFrame> m_pFrame;
};

TEST_F(LiveViewLimitTest, TheLiveLinkOpensLiveViewsUpToTwenty)
{
    // Ids 201 to 219 make 19 views, one below the limit, so the next link opens the twentieth and
    // the one after it is refused.
    for (unsigned int id = 201; id < 220; ++id)
        m_pFrame->manager()->CreateView(id, CViewElement::VIEW_TYPE_LIVE, QStringLiteral("live"));
    ASSERT_EQ(19, LiveViews());
    FuncPageLink::Execute(QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW"));
    ASSERT_EQ(20, LiveViews());
    // The newest view is taken to be the last in the list; an id above 4321 also keeps it apart
    // from the 201 to 219 made here.
    CViewElement* added = m_pFrame->manager()->GetAllViews().back();
    EXPECT_GT(added->m_dwViewID, 4321u);
    EXPECT_TRUE(added->IsTabbedMode());
    EXPECT_EQ(QStringLiteral("Live Preview *"), added->m_strViewName);

    const QStringList texts = MessageBoxTextsOf(
        [] { FuncPageLink::Execute(QStringLiteral("CMDID_LIVE_MANUAL_REAL_PREVIEW")); });
    EXPECT_TRUE(texts.contains(QStringLiteral("No more live views can be opened.")));
    EXPECT_EQ(20, LiveViews());
}

// The system settings index builds its tiles with the home page's reader and opens its links
// through the registry, whose rights check refuses a settings page to an operator without it.
TEST_F(HomePageTest, TheSettingsIndexOpensItsLinksWithTheRightsCheck)
{
    // Both pages ask for mask 0x80, the right that CONFIG_OPERATOR has and OPERATOR lacks.
    Register(CMDID_SNAP_PIC_SETUP, QStringLiteral("CMDID_SNAP_PIC_SETUP"), 1, 0x80);
    Register(CMDID_LOG_MAINTAIN_SET, QStringLiteral("CMDID_LOG_MAINTAIN_SET"), 1, 0x80);
    // The settings index reads its tiles from systemManager instead of funPane, so the FuncPane()
    // wrapper does not fit here.
    CfgFile cfg(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sysConfig>\n<systemManager>\n") +
                Tile("CMDID_SNAP_PIC_SETUP", Item("CMDID_LOG_MAINTAIN_SET", "IDCS_LOG_MAINTENANCE")) +
                QStringLiteral("\n</systemManager>\n</sysConfig>\n"));
    SystemConfigBodyDlg page(nullptr);
    page.resize(1000, 600);
    page.show();
    ASSERT_EQ(1, page.tiles().size());
    ASSERT_EQ(1, page.tiles()[0]->childLinks().size());
    TakeCommandLog();

    // Loads the users again and logs in the operator while the page stays open, so the rights must
    // be checked at the click and not when the links were built.
    test_users::Load(test_users::CONFIG_OPERATOR);
    QTest::mouseClick(page.tiles()[0]->childLinks()[0], Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"Exec CMDID_LOG_MAINTAIN_SET node=0 replay=0 group=1",
                                        "Show CMDID_LOG_MAINTAIN_SET"}),
              TakeCommandLog());

    // Only the login changes; both operators have level 2, so the missing right is what makes the
    // difference.
    test_users::LogIn(test_users::OPERATOR);
    const QStringList texts = MessageBoxTextsOf(
        [&] { QTest::mouseClick(page.tiles()[0]->mainLink(), Qt::LeftButton); });
    EXPECT_FALSE(texts.isEmpty()) << "the registry says why";
    EXPECT_TRUE(TakeCommandLog().empty());
    // Pairs with the extra Load above; TearDown makes the fixture's own Unload call.
    test_users::Unload();
}
