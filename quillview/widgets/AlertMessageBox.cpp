#include "AlertMessageBox.h"

#include "SkinStyleSheet.h"

#include "QluButton.h"

#include <Lexa.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextEdit>

namespace {

// One tick of the count-down; the pop-up closes when the elapsed time reaches the timeout.
const int kTickStepMs = 1000;

// One piece of the border or the background; the sheet gives its picture by name and look.
QLabel* borderPiece(QWidget* parent, const char* name)
{
    auto* piece = new QLabel(parent);
    piece->setObjectName(QLatin1String(name));
    return piece;
}

} // namespace

AlertMessageBox* AlertMessageBox::m_handle = nullptr;
QPropertyAnimation* AlertMessageBox::m_animation = nullptr;
int AlertMessageBox::m_nTickMs = 1000;
int AlertMessageBox::m_nSlideMs = 300;

AlertMessageBox::AlertMessageBox()
    : QWidget(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pBackground = borderPiece(this, "alertBackground");
    m_pTopMid = borderPiece(this, "alertTopMid");
    m_pBottomMid = borderPiece(this, "alertBtmMid");
    m_pLeft = borderPiece(this, "alertLeft");
    m_pRight = borderPiece(this, "alertRight");
    m_pTopLeft = borderPiece(this, "alertTopLeft");
    m_pTopRight = borderPiece(this, "alertTopRight");
    m_pBottomLeft = borderPiece(this, "alertBtmLeft");
    m_pBottomRight = borderPiece(this, "alertBtmRight");
    m_pTitle = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_MESSAGE_PROMPT"), this);
    m_pTitle->setObjectName(QStringLiteral("alertTitle"));
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pClose = new QluButton(this);
    m_pClose->setObjectName(QStringLiteral("alertCloseButton"));
    m_pText = new QTextEdit(this);
    m_pText->setReadOnly(true);
    m_pText->setObjectName(QStringLiteral("alertText"));

    const QSize screen = screenSize();
    m_home = QPoint(screen.width() - Width, screen.height() - Height);
    setGeometry(m_home.x(), m_home.y(), Width, 0); // closed, so not shown yet
    connect(m_pClose, &QluButton::clicked, this, &AlertMessageBox::slot_close);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AlertMessageBox::slot_timeout);

    setOpaqueLook(false);
}

QSize AlertMessageBox::screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(Width, Height);
}

void AlertMessageBox::setTiming(int tickMs, int slideMs)
{
    m_nTickMs = tickMs;
    m_nSlideMs = slideMs;
    if (m_animation)
        m_animation->setDuration(slideMs);
}

void AlertMessageBox::message(const QString& text)
{
    if (!m_handle)
        m_handle = new AlertMessageBox();
    if (!m_animation) {
        m_animation = new QPropertyAnimation(m_handle, "geometry", m_handle);
        m_animation->setDuration(m_nSlideMs);
        connect(m_animation, &QPropertyAnimation::finished, m_handle,
                &AlertMessageBox::slot_finishAnimation);
        // Each frame of a slide shows or hides the pop-up as it has height or not.
        connect(m_animation, &QVariantAnimation::valueChanged, m_handle,
                &AlertMessageBox::showWhileItHasHeight);
    }
    AlertMessageBox* box = m_handle;
    if (box->m_bClosing) {
        // The end of the closing slide empties the text; keep the notice for the re-opening.
        box->m_pending.append(text);
        return;
    }
    box->append(text);
    if (box->height() > 0) {
        box->m_nElapsed = 0;
        return;
    }
    box->start();
    box->m_nElapsed = 0;
}

void AlertMessageBox::clear()
{
    if (m_handle)
        m_handle->m_pText->clear();
}

QString AlertMessageBox::text() const
{
    return m_pText->toPlainText();
}

void AlertMessageBox::append(const QString& text)
{
    m_pText->append(text);
}

void AlertMessageBox::start()
{
    if (m_bAnimating || !m_animation)
        return;
    m_bAnimating = true;
    m_nElapsed = 0;
    m_timer.start(m_nTickMs);
    m_animation->setStartValue(QRect(m_home.x(), m_home.y() + Height, Width, 0));
    m_animation->setEndValue(QRect(m_home.x(), m_home.y(), Width, Height));
    m_animation->start();
}

void AlertMessageBox::end()
{
    if (m_bAnimating || !m_animation)
        return;
    m_bAnimating = true;
    m_bClosing = true;
    m_timer.stop();
    m_animation->setStartValue(QRect(m_home.x(), m_home.y(), Width, Height));
    m_animation->setEndValue(QRect(m_home.x(), m_home.y() + Height, Width, 0));
    m_animation->start();
}

void AlertMessageBox::slot_finishAnimation()
{
    const bool closed = m_bClosing;
    if (closed)
        clear();
    m_bAnimating = false;
    m_bClosing = false;
    if (closed && !m_pending.isEmpty()) {
        for (const QString& text : qAsConst(m_pending))
            append(text);
        m_pending.clear();
        start();
    }
}

void AlertMessageBox::slot_timeout()
{
    if (m_bAnimating || m_bHovered) {
        m_nElapsed = 0;
    } else if (m_nElapsed >= m_nTimeout) {
        end();
        return;
    } else {
        m_nElapsed += kTickStepMs;
    }
    m_timer.start(m_nTickMs);
}

void AlertMessageBox::slot_close(bool)
{
    // A slide still running would bring the pop-up back to full height: stop it here.
    if (m_animation && m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
    m_bAnimating = false;
    m_bClosing = false;
    m_pending.clear();
    m_pText->clear();
    m_timer.stop();
    resize(Width, 0);
    showWhileItHasHeight();
}

void AlertMessageBox::showWhileItHasHeight()
{
    // A shown window of no height still takes the window system's exposures (a late one for a
    // slide frame) and would paint its children into an empty backing store; and one collapsed
    // before the window system has shown it stays on the screen at its old height.
    const bool hasHeight = height() > 0;
    if (hasHeight == isVisible())
        return;
    setVisible(hasHeight);
    // Shown again, a window keeps its place in the stack: a window made since the pop-up was
    // would cover it.
    if (hasHeight)
        raise();
}

void AlertMessageBox::setOpaqueLook(bool opaque)
{
    SkinStyleSheet::setLook(this, "opaque", opaque);
}

void AlertMessageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(rect(), Qt::transparent);
}

void AlertMessageBox::enterEvent(QEvent*)
{
    m_bHovered = true;
    m_nElapsed = 0;
    setOpaqueLook(true);
}

void AlertMessageBox::leaveEvent(QEvent*)
{
    m_bHovered = false;
    setOpaqueLook(false);
}

void AlertMessageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    m_bDragging = true;
    event->accept();
}

void AlertMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton || !m_bDragging)
        return;
    const QSize screen = screenSize();
    const QPoint wanted = event->globalPos() - m_dragOffset;
    m_home = QPoint(qBound(0, wanted.x(), qMax(0, screen.width() - Width)),
                    qBound(0, wanted.y(), qMax(0, screen.height() - Height)));
    move(m_home);
    event->accept();
}

void AlertMessageBox::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
}

void AlertMessageBox::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_pBackground->setGeometry(4, 20, w - 7, h - 23);
    m_pTopMid->setGeometry(140, 0, w - 194, 20);
    m_pBottomMid->setGeometry(0, h - 3, w, 3);
    m_pLeft->setGeometry(0, 20, 4, h - 23);
    m_pRight->setGeometry(w - 3, 20, 3, h - 23);
    m_pTopLeft->setGeometry(0, 0, 140, 20);
    m_pTopRight->setGeometry(w - 54, 0, 54, 20);
    m_pBottomLeft->setGeometry(0, h - 6, 7, 6);
    m_pBottomRight->setGeometry(w - 7, h - 6, 7, 6);
    m_pClose->setGeometry(5, 3, 20, 14);
    m_pTitle->ensurePolished(); // its font comes from its style sheet
    const int t = QFontMetrics(m_pTitle->font()).horizontalAdvance(m_pTitle->text());
    m_pTitle->setGeometry((w - t) / 2, 0, t, 20);
    m_pText->setGeometry(4, 20, w - 7, h - 23);
}
