/*
 * Builds and paints a frameless window around one centred, word-wrapped label. Lines come in
 * through showLine, which either replaces the label's text or, for the quit line, emits a signal
 * and leaves closing to whoever is connected.
 */
#include "CGlimmerWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

const char* const CGlimmerWindow::QUIT_LINE = "quit";

namespace {

const int WIDTH = 460;
const int HEIGHT = 140;

} // namespace

CGlimmerWindow::CGlimmerWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pText(new QLabel(this))
{
    setObjectName("glimmer");
    setFixedSize(WIDTH, HEIGHT);
    m_pText->setObjectName("glimmerText");
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setWordWrap(true);
    m_pText->setStyleSheet("QLabel#glimmerText { color: rgb(230, 236, 242); font-size: 16px; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(m_pText);
    // Needs the fixed size set above, since rect() supplies the half size. On a 1920x1080 area at
    // the origin the centres are (959, 539) and (229, 69), so the window goes to (730, 470).
    // Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString CGlimmerWindow::GetText() const
{
    return m_pText->text();
}

void CGlimmerWindow::showLine(const QString& line)
{
    // The text on show stays as it was; the quit line itself is never displayed.
    if (line == QLatin1String(QUIT_LINE)) {
        emit quitRequested();
        return;
    }
    m_pText->setText(line);
}

void CGlimmerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0.0, QColor(44, 55, 66));
    background.setColorAt(1.0, QColor(20, 25, 30));
    painter.fillRect(rect(), background);
    painter.setPen(QColor(89, 90, 90));
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so 459x139
    // keeps the right and bottom edges inside the 460x140 window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
