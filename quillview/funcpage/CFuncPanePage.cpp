/*
 * Builds the page's tiles from the layout file at every show and places them in rows. showEvent
 * drops the old tiles, has readyPanel parse the file, then lays out the new ones. Parsing descends
 * from readyPanel through readParam and readMainItem to ReadTile and readSubItem, which all move
 * one shared XML reader forward. m_Tiles keeps the accepted tiles in file order, and resizeChild
 * pairs them by index with the rectangles from PlaceTiles.
 */
#include "CFuncPanePage.h"

#include "skin/SkinPictures.h"
#include "CFunPageShortcutManager.h"
#include "FuncPageLink.h"
#include "FuncPaneCfgReader.h"
#include "LinkBoard.h"
#include "widgets/QluScrollArea.h"

#include "Lexa.h"

#include <QDebug>
#include <QResizeEvent>
#include <QXmlStreamReader>

CFuncPanePage::CFuncPanePage(QWidget* parent, unsigned int viewId)
    : QFrame(parent), m_dwViewID(viewId)
{
    setObjectName(QStringLiteral("funcPanePage"));
    m_pContent = new QWidget;
    m_pContent->setObjectName(QStringLiteral("funcPaneContent"));
    m_pScrollArea = new QluScrollArea(this);
    m_pScrollArea->setWidget(m_pContent);
    // The page listens to its own signal, so a tile only has to be wired to sig_CMDIDSel for its
    // links to open pages.
    connect(this, &CFuncPanePage::sig_CMDIDSel, this, &CFuncPanePage::slot_CMDIDSel);
}

void CFuncPanePage::clearTiles()
{
    // Later: a show may come from inside a link's own click.
    for (LinkBoard* tile : m_Tiles) {
        // Deletion waits for the event loop; without hiding, the old tile would stay visible among
        // the new ones until then.
        tile->hide();
        tile->deleteLater();
    }
    m_Tiles.clear();
}

void CFuncPanePage::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    clearTiles();
    readyPanel(FuncPaneCfgReader::FilePath());
    // New tiles have no geometry yet, and a show at an unchanged size need not bring a resize
    // event.
    resizeChild(width(), height());
}

void CFuncPanePage::resizeEvent(QResizeEvent* event)
{
    resizeChild(event->size().width(), event->size().height());
}

// Appends to m_Tiles without clearing it, so a second call without clearTiles would double the
// tiles. Several funPane elements likewise add up on one page.
bool CFuncPanePage::readyPanel(const QString& path)
{
    QByteArray text;
    if (!FuncPaneCfgReader::Open(path, text))
        return false;
    QXmlStreamReader reader(text);
    while (FuncPaneCfgReader::NextInDocument(reader)) {
        if (reader.name() == QLatin1String("funPane"))
            readParam(reader);
    }
    return FuncPaneCfgReader::EndedCleanly(reader);
}

void CFuncPanePage::readParam(QXmlStreamReader& reader)
{
    const QString funPane = QStringLiteral("funPane");
    while (FuncPaneCfgReader::NextInside(reader, funPane)) {
        // A view into the reader's current element, so it must not be used once a branch below has
        // moved the reader on.
        const QStringRef name = reader.name();
        if (name == QLatin1String("bgImgName"))
            m_strBgImgName = FuncPaneCfgReader::Text(reader);
        else if (name == QLatin1String("offsetY"))
            m_Layout.offsetY = FuncPaneCfgReader::Number(reader, 0, MAX_OFFSET);
        else if (name == QLatin1String("itemOffsetX"))
            m_Layout.itemOffsetX = FuncPaneCfgReader::Number(reader, 0, MAX_OFFSET);
        else if (name == QLatin1String("itemOffsetY"))
            m_Layout.itemOffsetY = FuncPaneCfgReader::Number(reader, 0, MAX_OFFSET);
        else if (name == QLatin1String("itemNumX"))
            m_Layout.itemNumX = FuncPaneCfgReader::Number(reader, 1, MAX_TILES_PER_ROW);
        else if (name == QLatin1String("itemOffsetBtm"))
            m_Layout.itemOffsetBtm = FuncPaneCfgReader::Number(reader, 0, MAX_OFFSET);
        else if (name == QLatin1String("perX"))
            m_Layout.perX = FuncPaneCfgReader::Number(reader, 0, 100);
        else if (name == QLatin1String("perWidth"))
            m_Layout.perWidth = FuncPaneCfgReader::Number(reader, 0, 100);
        else if (name == QLatin1String("mainItem"))
            readMainItem(reader);
    }
}

void CFuncPanePage::readMainItem(QXmlStreamReader& reader)
{
    LinkBoard* tile = new LinkBoard(m_pContent);
    if (!ReadTile(reader, *tile)) {
        // Not yet connected or listed in m_Tiles, so no click can be running in it and it need not
        // wait for the event loop.
        delete tile;
        return;
    }
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    tile->show();
    connect(tile, &LinkBoard::sig_CMDIDSel, this, &CFuncPanePage::sig_CMDIDSel);
    m_Tiles.append(tile);
}

bool CFuncPanePage::ReadTile(QXmlStreamReader& reader, LinkBoard& tile)
{
    // Taken before the loop moves the reader, so the log line points to the start of the element.
    const qint64 line = reader.lineNumber();
    QString cmdid;
    QString text;
    QString icon;
    const QString mainItem = QStringLiteral("mainItem");
    // The parts may come in any order, and a repeated id, name or imgName replaces the earlier
    // one. Child links go straight into the tile, so a tile rejected below may already hold some
    // and has to be discarded.
    while (FuncPaneCfgReader::NextInside(reader, mainItem)) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("id"))
            cmdid = FuncPaneCfgReader::Text(reader);
        else if (name == QLatin1String("name"))
            text = LANGUAGE_SRC_GetResourceString(FuncPaneCfgReader::Text(reader).toUtf8().constData());
        else if (name == QLatin1String("imgName"))
            icon = SkinPicture::Prefix + FuncPaneCfgReader::Text(reader);
        else if (name == QLatin1String("subItem"))
            readSubItem(reader, tile);
    }
    // Checked before the id, so that an element broken off early is not logged as having an
    // unknown one.
    if (reader.hasError())
        return false;
    if (!FuncPaneCfgReader::IsCmdName(cmdid)) {
        qWarning().noquote() << QStringLiteral("FuncPaneCfg.xml line %1: <mainItem> skipped: "
                                               "unknown id \"%2\"")
                                    .arg(line)
                                    .arg(cmdid);
        return false;
    }
    tile.setMainLink(cmdid, text);
    tile.setIcon(icon);
    return true;
}

void CFuncPanePage::readSubItem(QXmlStreamReader& reader, LinkBoard& tile)
{
    const QString subItem = QStringLiteral("subItem");
    while (FuncPaneCfgReader::NextInside(reader, subItem)) {
        if (reader.name() != QLatin1String("item"))
            continue;
        const QString cmdid = reader.attributes().value(QLatin1String("id")).toString();
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (!FuncPaneCfgReader::IsCmdName(cmdid)) {
            FuncPaneCfgReader::Skip(reader, QStringLiteral("unknown id \"%1\"").arg(cmdid));
            continue;
        }
        // A page that is not registered now (its view is not open) has no link.
        if (!CFunPageShortcutManager::CShortcutIterator(cmdid).HasItem())
            continue;
        tile.addChildLink(cmdid, LANGUAGE_SRC_GetResourceString(name.toUtf8().constData()));
    }
}

QVector<QRect> CFuncPanePage::PlaceTiles(const LayoutValues& values, int count, int width,
                                         int height,
                                         const std::function<int(int, int)>& heightOf,
                                         int& contentHeight)
{
    // A value below 1 would divide by zero in the next line and keep the row loop from advancing.
    const int perRow = qMax(1, values.itemNumX);
    // With perWidth 90, width 1000, itemNumX 3, itemOffsetX 20 and perX 5, column is 300,
    // tileWidth 280, and the tiles start at x 50, 350 and 650.
    const int column = (values.perWidth * width / 100) / perRow;
    const int tileWidth = column - values.itemOffsetX;
    const int left = values.perX * width / 100;
    QVector<QRect> rects;
    int y = values.offsetY;
    // Kept across rows. With offsetY 10 and a first row of heights 100, 140 and 120, the second
    // row starts at 150; if its only tile is 80 high, y still moves on by 140 to 290.
    int pitch = 0;
    for (int first = 0; first < count; first += perRow) {
        int x = left;
        for (int i = first; i < count && i < first + perRow; ++i) {
            const int tileHeight = heightOf(i, tileWidth);
            rects.append(QRect(x, y, tileWidth, tileHeight));
            pitch = qMax(pitch, tileHeight);
            x += column;
        }
        y += pitch;
    }
    contentHeight = qMax(y + values.itemOffsetBtm, height);
    return rects;
}

void CFuncPanePage::resizeChild(int width, int height)
{
    int contentHeight = 0;
    const QVector<QRect> rects = PlaceTiles(
        m_Layout, m_Tiles.size(), width, height,
        [this](int tile, int tileWidth) {
            // The tile gets its width first, and only then is asked for the height it needs.
            m_Tiles.at(tile)->resizeItem(0, 0, tileWidth, 0);
            return m_Tiles.at(tile)->showHeight();
        },
        contentHeight);
    for (int i = 0; i < rects.size(); ++i)
        m_Tiles.at(i)->setGeometry(rects.at(i));
    m_pContent->setFixedHeight(contentHeight);
    m_pScrollArea->setGeometry(0, 0, width, height);
}

void CFuncPanePage::slot_CMDIDSel(const QString& cmdid) { FuncPageLink::Execute(cmdid); }
