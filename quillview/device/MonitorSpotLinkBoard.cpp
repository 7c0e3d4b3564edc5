#include "MonitorSpotLinkBoard.h"

#include "funcpage/LinkButton.h"

#include <QLabel>

namespace {

const int kLinkX = 87;
const int kChildTop = 35;
const int kChildRow = 20;
const int kChildGap = 22;

int TextWidth(QWidget* widget)
{
    widget->ensurePolished();
    const auto* button = static_cast<QluButton*>(widget);
    return button->fontMetrics().horizontalAdvance(button->text()) + 4;
}

} // namespace

MonitorSpotLinkBoard::MonitorSpotLinkBoard(QWidget* parent)
    : QluButton(parent)
    , m_nHeight(0)
{
    m_pIcon = new QLabel(this);
    m_pMainLink = new LinkButton(QString(), QString(), this);
    m_pMainLink->setObjectName(QStringLiteral("mainLink"));
    setStyleSheet(QStringLiteral(
        "MonitorSpotLinkBoard { border: none; background: transparent; }"
        "MonitorSpotLinkBoard:hover { border: 1px solid rgba(25, 32, 37, 255); border-radius: 5px; "
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(27, 34, 40, 200), "
        "stop:1 rgba(20, 25, 30, 200)); }"));
    connect(m_pMainLink, &LinkButton::clicked, this, &MonitorSpotLinkBoard::slClicked);
}

MonitorSpotLinkBoard::~MonitorSpotLinkBoard()
{
    clear();
}

void MonitorSpotLinkBoard::setIconPath(const QString& path)
{
    m_pIcon->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0);image:url(%1)").arg(path));
}

void MonitorSpotLinkBoard::setMainLink(const QString& cmdId, const QString& caption)
{
    m_pMainLink->setCMDID(cmdId);
    m_pMainLink->setText(caption);
}

void MonitorSpotLinkBoard::addChildLink(const QString& cmdId, const QString& caption)
{
    auto* link = new LinkButton(caption, cmdId, this);
    link->show();
    link->setCMDID(cmdId);
    link->setText(caption);
    link->setLinkLook("child13");
    connect(link, &LinkButton::sig_CMDIDSel, this, &MonitorSpotLinkBoard::sig_CMDIDSel);
    if (!m_ChildLinks.isEmpty()) {
        auto* separator = new QLabel(QStringLiteral("|"), this);
        separator->setStyleSheet(QStringLiteral("color:grey;font:13px;"));
        separator->show();
        m_Separators.append(separator);
    }
    m_ChildLinks.append(link);
}

void MonitorSpotLinkBoard::slClicked(bool)
{
    emit sig_CMDIDSel(m_pMainLink->CMDID());
}

void MonitorSpotLinkBoard::resizeItem(int, int, int width, int)
{
    m_pIcon->setGeometry(10, 5, 48, 48);
    m_pMainLink->setGeometry(kLinkX, 5, TextWidth(m_pMainLink), 30);
    int x = kLinkX;
    int y = kChildTop;
    for (int i = 0; i < m_ChildLinks.size(); ++i) {
        LinkButton* link = m_ChildLinks[i];
        const int w = TextWidth(link);
        if (x != kLinkX && x + w + kChildGap > width) {
            x = kLinkX;
            y += kChildRow;
        }
        link->setGeometry(x, y, w, kChildRow);
        if (i < m_Separators.size())
            m_Separators[i]->setGeometry(x + w + 10, y, 2, kChildRow);
        x += w + kChildGap;
    }
    m_nHeight = y + 27;
}

void MonitorSpotLinkBoard::clear()
{
    qDeleteAll(m_ChildLinks);
    m_ChildLinks.clear();
    qDeleteAll(m_Separators);
    m_Separators.clear();
}

void MonitorSpotLinkBoard::mouseMoveEvent(QMouseEvent*) {}
