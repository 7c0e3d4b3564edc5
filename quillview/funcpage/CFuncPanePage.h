// The function pane's home page, the default page of the function-pane view: a scrolling board
// of tiles (LinkBoard), each with an icon, a main link and child links to registered pages. The
// tiles, icons and layout numbers come from the "funPane" elements of "FuncPaneCfg.xml" beside
// the executable, read again at every show (so an edited file, or pages registered since the
// last show, change the page the next time it is shown). A click on a link opens its page
// through the page registry (FuncPageLink), which checks the user's right.
//
// Tile layout for page width w (integer arithmetic): column width C = (perWidth w / 100) /
// itemNumX, tile width C - itemOffsetX, first x perX w / 100; rows of itemNumX tiles from
// offsetY down, each row as far below the previous as the tallest tile met so far; the content
// is max(bottom + itemOffsetBtm, page height) high.
//
// The file is read defensively: tiles and child links with a CMDID name the program does not
// have and items without an id are skipped with a log line; a file that is not well-formed
// gives the built-in layout, and the user is told (FuncPaneCfgReader::Open). A child link whose
// page is not registered now has no link. GUI thread only.
#pragma once

#include <QFrame>
#include <QList>
#include <QRect>
#include <QVector>

#include <functional>

class LinkBoard;
class QluScrollArea;
class QXmlStreamReader;

class CFuncPanePage : public QFrame
{
    Q_OBJECT
public:
    // The bounds of the file's values: offsets in pixels, tiles per row; perX and perWidth
    // are percentages of the page's width.
    static constexpr int MAX_OFFSET = 4000;
    static constexpr int MAX_TILES_PER_ROW = 16;

    // The layout values of the file; each keeps its value until a reading names it again.
    struct LayoutValues
    {
        int offsetY = 0;
        int itemOffsetX = 0;
        int itemOffsetY = 0;
        int itemNumX = 1;
        int itemOffsetBtm = 0;
        int perX = 0;
        int perWidth = 0;
    };

    CFuncPanePage(QWidget* parent, unsigned int viewId);

    // Reads the "funPane" parts of the file (of the built-in layout when the file is not
    // well-formed); false when it cannot be opened.
    bool readyPanel(const QString& path);
    void resizeChild(int width, int height);

    // The tiles' rectangles for a page width w and height h (the heights come from
    // heightOf(tile, tileWidth) in tile order) and the content's height.
    static QVector<QRect> PlaceTiles(const LayoutValues& values, int count, int width,
                                     int height,
                                     const std::function<int(int, int)>& heightOf,
                                     int& contentHeight);

    // Reads one "mainItem" (its start tag passed) into the tile: main link, caption, icon and
    // the child links of registered pages. False when the tile is to be left out: a reader
    // error, or a main link the program does not have (logged).
    static bool ReadTile(QXmlStreamReader& reader, LinkBoard& tile);

    const LayoutValues& layoutValues() const { return m_Layout; }
    const QList<LinkBoard*>& tiles() const { return m_Tiles; }
    QWidget* contentWidget() const { return m_pContent; }
    unsigned int viewID() const { return m_dwViewID; }

signals:
    void sig_CMDIDSel(QString cmdid);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_CMDIDSel(const QString& cmdid);

private:
    void readParam(QXmlStreamReader& reader);
    void readMainItem(QXmlStreamReader& reader);
    static void readSubItem(QXmlStreamReader& reader, LinkBoard& tile);
    void clearTiles();

    QString m_strBgImgName;
    LayoutValues m_Layout;
    QList<LinkBoard*> m_Tiles;
    QWidget* m_pContent;
    QluScrollArea* m_pScrollArea;
    unsigned int m_dwViewID;
};
