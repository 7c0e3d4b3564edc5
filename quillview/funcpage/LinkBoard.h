// One tile of the function pane's home page (and of the system settings index): an icon, a main
// link and a row of child links separated by "|", wrapping onto further lines when the tile is
// too narrow. Only the links act; a click on either sends its CMDID name up as sig_CMDIDSel.
// Layout (resizeItem, positions inside the tile, I = the icon's width): icon at (10, 10); main
// link at (I + 30, 10), as wide as its text, 30 high; child links from (I + 30, 40), each as wide
// as its text and 20 high, its separator 10 pixels after it, the next link 22 pixels after its
// text; a link that would end past the tile's width starts a new line 20 pixels lower (never the
// first). The tile is max(top of the last line + 25, 100) high.
#pragma once

#include "widgets/QluButton.h"

#include <QList>

class LinkButton;
class QLabel;

class LinkBoard : public QluButton
{
    Q_OBJECT
public:
    explicit LinkBoard(QWidget* parent);

    // The icon label takes the picture's size.
    void setIcon(QString path);
    void setMainLink(const QString& cmdid, QString text);
    void addChildLink(const QString& cmdid, QString text);
    // Lays the children out for width and sets the tile height; the caller places the tile.
    void resizeItem(int x, int y, int width, int height);
    int showHeight() const { return m_nHeight; }

    QLabel* iconLabel() const { return m_pIcon; }
    LinkButton* mainLink() const { return m_pMainLink; }
    const QList<LinkButton*>& childLinks() const { return m_ChildLinks; }
    const QList<QLabel*>& separators() const { return m_Separators; }

signals:
    void sig_CMDIDSel(QString cmdid);

private slots:
    void slClicked(bool checked);

private:
    QLabel* m_pIcon;
    LinkButton* m_pMainLink;
    QList<LinkButton*> m_ChildLinks;
    QList<QLabel*> m_Separators;
    int m_nHeight;
};
