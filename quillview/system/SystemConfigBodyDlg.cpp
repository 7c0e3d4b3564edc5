/*
 * Builds a column of link tiles from a configuration file and opens the page behind a clicked
 * link. The first showing triggers readConfig, which hands each main item to readMainItem; that
 * keeps only the tiles ReadTile accepts, in file order. The order in m_Tiles then decides each
 * tile's row. Clicks come back as command ids and go on to FuncPageLink.
 */
#include "SystemConfigBodyDlg.h"

#include "skin/SkinPictures.h"
#include "funcpage/CFuncPanePage.h"
#include "funcpage/FuncPageLink.h"
#include "funcpage/FuncPaneCfgReader.h"
#include "funcpage/LinkBoard.h"

#include <QResizeEvent>
#include <QXmlStreamReader>

SystemConfigBodyDlg::SystemConfigBodyDlg(QWidget* parent)
    : TaskViewBase(QStringLiteral("CMDID_SYSTEM_BASIC_SETUP"), SkinPicture::funcPaneView,
                   parent)
{
}

void SystemConfigBodyDlg::showEvent(QShowEvent* event)
{
    TaskViewBase::showEvent(event);
    // Read once, at the first showing: the settings pages are registered after this page.
    // A missing file leaves the page without tiles; a damaged one gives the built-in layout's.
    if (!m_bRead)
        readConfig(FuncPaneCfgReader::FilePath());
    // Tiles made during this showing have missed any earlier resize, so a resize to the current
    // size is run by hand to place them.
    QResizeEvent resized(size(), size());
    resizeEvent(&resized);
}

bool SystemConfigBodyDlg::readConfig(const QString& path)
{
    // Set before the file is opened, so a failed read is not tried again at each showing.
    m_bRead = true;
    QByteArray text;
    if (!FuncPaneCfgReader::Open(path, text))
        return false;
    QXmlStreamReader reader(text);
    const QString section = QStringLiteral("systemManager");
    while (FuncPaneCfgReader::NextInDocument(reader)) {
        // The search goes on after a section ends, so tiles of several sections add up in one
        // column.
        if (reader.name() != section)
            continue;
        while (FuncPaneCfgReader::NextInside(reader, section)) {
            if (reader.name() == QLatin1String("mainItem"))
                readMainItem(reader);
        }
    }
    return FuncPaneCfgReader::EndedCleanly(reader);
}

void SystemConfigBodyDlg::readMainItem(QXmlStreamReader& reader)
{
    LinkBoard* tile = new LinkBoard(this);
    if (!CFuncPanePage::ReadTile(reader, *tile)) {
        // The tile already has this page as its parent and would stay as a child until the page
        // goes, so a refused one is deleted here.
        delete tile;
        return;
    }
    // A child created while its parent is visible stays hidden until it is shown.
    tile->show();
    connect(tile, &LinkBoard::sig_CMDIDSel, this, &SystemConfigBodyDlg::slot_CMDIDSel);
    m_Tiles.append(tile);
}

QRect SystemConfigBodyDlg::TileRect(int index, int width)
{
    // For width 1000, x is 200 + 30 = 230 and the tile is 1000 - 200 - 30 - 100 = 670 wide, which
    // leaves 100 free on the right; tile 2 starts at y = 170.
    const double w = width;
    const int x = static_cast<int>(0.2 * w + 30);
    const int tileWidth = static_cast<int>(w - 0.2 * w - 30 - 100);
    return QRect(x, 30 + 70 * index, tileWidth, 70);
}

void SystemConfigBodyDlg::resizeEvent(QResizeEvent* event)
{
    TaskViewBase::resizeEvent(event);
    for (int i = 0; i < m_Tiles.size(); ++i) {
        const QRect rect = TileRect(i, event->size().width());
        m_Tiles.at(i)->resizeItem(rect.x(), rect.y(), rect.width(), 0);
        m_Tiles.at(i)->setGeometry(rect);
        m_Tiles.at(i)->raise();
    }
}

void SystemConfigBodyDlg::slot_CMDIDSel(const QString& cmdid) { FuncPageLink::Execute(cmdid); }
