/*
 * Builds a tile from link buttons and works out their positions by hand. Icon and links are set
 * first, then resizeItem measures them, and only after that does showHeight give a usable height.
 * Clicks on main and child links leave through the same signal.
 */
#include "LinkBoard.h"

#include "LinkButton.h"

#include <QLabel>
#include <QPixmap>

namespace {

int TextWidth(LinkButton* link)
{
    // Applies the style sheet's font first; without it the width could be measured with a font the
    // link is not drawn in.
    link->ensurePolished();
    return link->fontMetrics().horizontalAdvance(link->text());
}

} // namespace

LinkBoard::LinkBoard(QWidget* parent) : QluButton(parent), m_nHeight(0)
{
    m_pIcon = new QLabel(this);
    m_pIcon->setAutoFillBackground(true);
    m_pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pIcon->setObjectName(QStringLiteral("linkIcon"));
    m_pMainLink = new LinkButton(QString(), this);
    m_pMainLink->setObjectName(QStringLiteral("mainLink"));
    connect(m_pMainLink, &LinkButton::clicked, this, &LinkBoard::slClicked);
}

void LinkBoard::setIcon(QString path)
{
    // resizeItem reads this width to place the links, so the icon is set before the layout. A
    // picture that cannot be loaded gives width 0.
    m_pIcon->resize(QPixmap(path).size());
    m_pIcon->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; image:url(%1); } ").arg(path));
}

void LinkBoard::setMainLink(const QString& cmdid, QString text)
{
    m_pMainLink->setCMDID(cmdid);
    m_pMainLink->setText(text);
}

void LinkBoard::addChildLink(const QString& cmdid, QString text)
{
    LinkButton* link = new LinkButton(text, cmdid, this);
    link->setCMDID(cmdid);
    link->setText(text);
    link->setLinkLook("child");
    connect(link, &LinkButton::sig_CMDIDSel, this, &LinkBoard::sig_CMDIDSel);
    m_ChildLinks.append(link);
    // One separator is made from the second link on, so n links have n - 1, and separator i
    // belongs after link i.
    if (m_ChildLinks.size() >= 2) {
        QLabel* separator = new QLabel(QStringLiteral("|"), this);
        separator->setObjectName(QStringLiteral("linkSeparator"));
        m_Separators.append(separator);
    }
}

void LinkBoard::resizeItem(int, int, int width, int)
{
    const int iconWidth = m_pIcon->width();
    const int left = iconWidth + 30;
    m_pIcon->move(10, 10);
    m_pMainLink->setGeometry(left, 10, TextWidth(m_pMainLink), 30);
    int x = left;
    int y = 40;
    for (int i = 0; i < m_ChildLinks.size(); ++i) {
        LinkButton* link = m_ChildLinks.at(i);
        const int textWidth = TextWidth(link);
        // The 22 pixel gap counts too. With an icon 60 wide and a tile of 300, texts of 80, 80 and
        // 50 start at 90: the second needs 192 + 80 + 22 = 294 and fits, the third needs 366 and
        // wraps to y 60.
        if (i > 0 && x + textWidth + 22 > width) {
            y += 20;
            x = left;
        }
        link->setGeometry(x, y, textWidth, 20);
        if (i < m_Separators.size())
            m_Separators.at(i)->setGeometry(x + textWidth + 10, y, 2, 20);
        x += textWidth + 22;
    }
    // Two lines end at 60 + 25 = 85 and stay at 100; a third at y 80 gives 105.
    m_nHeight = qMax(y + 25, 100);
}

void LinkBoard::slClicked(bool) { emit sig_CMDIDSel(m_pMainLink->CMDID()); }
