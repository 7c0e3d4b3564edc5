#include "CTabButton.h"

#include "widgets/QluButton.h"

#include <QMouseEvent>
#include <QPalette>

namespace {

const char NORMAL_STYLE[] =
    "CTabButton { color: white;font: bold 14px;padding: 0px 0px 11px, 0px; }";
const char SELECTED_STYLE[] =
    "CTabButton { color: yellow;font: bold 14px;padding: 0px 0px 11px, 0px; }";

} // namespace

CTabButton::CTabButton(const QString& text, const QIcon& icon, QWidget* parent)
    : QLabel(text, parent), m_Icon(icon), m_bSelected(false), m_dwValue(0)
{
    setFixedSize(TAB_WIDTH, TAB_HEIGHT);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setAutoFillBackground(true);
    m_pCloseBtn = new QluButton(this);
    m_pCloseBtn->setObjectName(QStringLiteral("tabCloseButton"));
    m_pCloseBtn->setGeometry(5, 5, 17, 17);
    m_pCloseBtn->setStyleSheet(
        QStringLiteral("QPushButton { border-image: url(:/skin/tab_close_normal.png); }"
                       "QPushButton:hover { border-image: url(:/skin/tab_close_hover.png); }"
                       "QPushButton:pressed { border-image: url(:/skin/tab_close_press.png); }"));
    m_pCloseBtn->hide();
    connect(m_pCloseBtn, &QluButton::clicked, this, &CTabButton::slCloseClicked);
    SetSelected(false);
}

void CTabButton::LoadBackground(const QString& path)
{
    m_Image.load(path);
    QPalette look = palette();
    if (!m_Image.isNull())
        look.setBrush(QPalette::Window,
                      QBrush(QPixmap::fromImage(m_Image.scaled(size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation))));
    setPalette(look);
}

void CTabButton::SetSelected(bool selected)
{
    m_bSelected = selected;
    setStyleSheet(QLatin1String(selected ? SELECTED_STYLE : NORMAL_STYLE));
    LoadBackground(selected ? QStringLiteral(":/skin/TabSelect.png")
                            : QStringLiteral(":/skin/TabNormal.png"));
    m_pCloseBtn->setVisible(selected);
}

void CTabButton::slCloseClicked(bool) { emit sgCloseSignal(m_dwValue); }

void CTabButton::enterEvent(QEvent* event)
{
    m_pCloseBtn->show();
    QLabel::enterEvent(event);
}

void CTabButton::leaveEvent(QEvent* event)
{
    m_pCloseBtn->setVisible(m_bSelected);
    QLabel::leaveEvent(event);
}

void CTabButton::mousePressEvent(QMouseEvent* event)
{
    emit sgSelectSignal(m_dwValue);
    // A label does not take the press: it goes on to the tab bar.
    QLabel::mousePressEvent(event);
}

void CTabButton::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    LoadBackground(m_bSelected ? QStringLiteral(":/skin/TabSelect.png")
                               : QStringLiteral(":/skin/TabNormal.png"));
}
