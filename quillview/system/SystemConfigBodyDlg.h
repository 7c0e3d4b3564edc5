// The system settings index: a column of tiles (LinkBoard), each an icon, a main link and child
// links to settings pages, read once, at the first showing, from the "systemManager" sections of
// "FuncPaneCfg.xml" (tiles whose main link the program does not have are left out; child links
// only to registered pages). A click opens the page through the page registry with its rights
// check. Layout for width w: every tile at x = trunc(0.2 w + 30), trunc(0.8 w - 130) wide, tile
// i at y = 30 + 70 i, 70 high.
#pragma once

#include "funcpage/TaskViewBase.h"

#include <QList>
#include <QRect>

class LinkBoard;
class QXmlStreamReader;

class SystemConfigBodyDlg : public TaskViewBase
{
    Q_OBJECT
public:
    explicit SystemConfigBodyDlg(QWidget* parent);

    // Reads the file's "systemManager" sections (the built-in layout's when the file is not
    // well-formed); false when it cannot be opened.
    bool readConfig(const QString& path);
    const QList<LinkBoard*>& tiles() const { return m_Tiles; }
    static QRect TileRect(int index, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_CMDIDSel(const QString& cmdid);

private:
    void readMainItem(QXmlStreamReader& reader);

    QList<LinkBoard*> m_Tiles;
    bool m_bRead = false;
};
