#include "LinkBoard.h"

#include "LinkButton.h"

#include <QLabel>
#include <QPixmap>

namespace {

const char* const MAIN_LINK_STYLE =
    "border: none; background: transparent; text-align: left; color: %1; font: 18px;";
const char* const CHILD_LINK_STYLE =
    "border: none; background: transparent; text-align: left; color: %1; font: 12px;";

QString Style(const char* pattern, const char* colour)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(colour));
}

int TextWidth(LinkButton* link)
{
    link->ensurePolished();
    return link->fontMetrics().horizontalAdvance(link->text());
}

} // namespace

LinkBoard::LinkBoard(QWidget* parent) : QluButton(parent), m_nHeight(0)
{
    setStyleSheet(QStringLiteral(
        "LinkBoard { background: transparent; border: none; }"
        "LinkBoard:hover { border: 1px solid rgba(72, 72, 72, 255); border-radius: 5px; "
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(100, 100, 100, 200), "
        "stop:1 rgba(33, 33, 33, 200)); }"));
    m_pIcon = new QLabel(this);
    m_pIcon->setAutoFillBackground(true);
    m_pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pIcon->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    m_pMainLink = new LinkButton(QString(), this);
    m_pMainLink->setObjectName(QStringLiteral("mainLink"));
    connect(m_pMainLink, &LinkButton::clicked, this, &LinkBoard::slClicked);
}

void LinkBoard::setIcon(QString path)
{
    m_pIcon->resize(QPixmap(path).size());
    m_pIcon->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; image:url(%1); } ").arg(path));
}

void LinkBoard::setMainLink(const QString& cmdid, QString text)
{
    m_pMainLink->setEnterStyle(Style(MAIN_LINK_STYLE, "#FFFFFF"), false);
    m_pMainLink->setLeaveStyle(Style(MAIN_LINK_STYLE, "#CCCCCC"), false);
    m_pMainLink->setCMDID(cmdid);
    m_pMainLink->setText(text);
}

void LinkBoard::addChildLink(const QString& cmdid, QString text)
{
    LinkButton* link = new LinkButton(text, cmdid, this);
    link->setCMDID(cmdid);
    link->setText(text);
    link->setEnterStyle(Style(CHILD_LINK_STYLE, "#C7E294"), false);
    link->setLeaveStyle(Style(CHILD_LINK_STYLE, "#839266"), true);
    connect(link, &LinkButton::sig_CMDIDSel, this, &LinkBoard::sig_CMDIDSel);
    m_ChildLinks.append(link);
    if (m_ChildLinks.size() >= 2) {
        QLabel* separator = new QLabel(QStringLiteral("|"), this);
        separator->setStyleSheet(QStringLiteral("color:grey;font:12px;"));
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
        if (i > 0 && x + textWidth + 22 > width) {
            y += 20;
            x = left;
        }
        link->setGeometry(x, y, textWidth, 20);
        if (i < m_Separators.size())
            m_Separators.at(i)->setGeometry(x + textWidth + 10, y, 2, 20);
        x += textWidth + 22;
    }
    m_nHeight = qMax(y + 25, 100);
}

void LinkBoard::slClicked(bool) { emit sig_CMDIDSel(m_pMainLink->CMDID()); }
