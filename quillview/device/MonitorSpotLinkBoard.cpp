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
        separator->setObjectName(QStringLiteral("linkSeparator"));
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
