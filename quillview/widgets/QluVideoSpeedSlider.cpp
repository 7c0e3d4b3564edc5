/*
 * Couples a slider with a table of speeds in which the index is the slider position. User actions
 * reach slot_valueChanged through actionTriggered, and a speed is emitted only while the inner
 * slider has its held flag set. The labels and ticks are painted by the frame itself at fixed
 * coordinates, so they depend on the fixed widget size and on the slider geometry set in the
 * constructor.
 */
#include "QluVideoSpeedSlider.h"

#include <QApplication>
#include <QPainter>

QluVideoSpeedSlider::HandleSlidet::HandleSlidet(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_bHeld(false)
{
}

void QluVideoSpeedSlider::HandleSlidet::mousePressEvent(QMouseEvent* event)
{
    // Set before the base call, because QSlider may already trigger an action while handling the
    // press, and that one must count as the user's.
    m_bHeld = true;
    QSlider::mousePressEvent(event);
}

void QluVideoSpeedSlider::HandleSlidet::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class runs first, so an action triggered during the release is still reported.
    QSlider::mouseReleaseEvent(event);
    m_bHeld = false;
}

QluVideoSpeedSlider::QluVideoSpeedSlider(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , m_pSlider(nullptr)
{
    setFixedSize(240, 40);

    m_pSlider = new HandleSlidet(this);
    m_pSlider->setObjectName(QStringLiteral("videoSpeedSlider"));
    m_pSlider->setRange(0, 10);
    m_pSlider->setPageStep(1);
    m_pSlider->setSingleStep(1);
    // The groove lies below the labels (y 0 to 12) and the ticks (y 15 to 20) drawn in paintEvent.
    m_pSlider->setGeometry(10, 23, 220, 11);
    connect(m_pSlider, &QSlider::actionTriggered, this, &QluVideoSpeedSlider::slot_valueChanged);

    // The order fixes the positions: code 1 stands at 5, code 4 at 7. The range 0 to 10 above and
    // the split at index 5 in paintEvent must be kept in step with it.
    const struct
    {
        int speed;
        const char* text;
    } table[] = {{-32, "1/32"}, {-16, "1/16"}, {-8, "1/8"}, {-4, "1/4"}, {-2, "1/2"}, {1, "1"},
                 {2, "2"},     {4, "4"},       {8, "8"},   {16, "16"},  {32, "32"}};
    for (const auto& t : table)
        m_speeds.append({t.speed, QLatin1String(t.text)});
}

int QluVideoSpeedSlider::GetPosBySpeed(int code) const
{
    for (int i = 0; i < m_speeds.size(); ++i)
        if (m_speeds[i].speed == code)
            return i;
    return 0;
}

int QluVideoSpeedSlider::GetSpeedByPos(int pos) const
{
    // 0 cannot be mistaken for a speed, since no table entry has that code.
    return pos >= 0 && pos < m_speeds.size() ? m_speeds[pos].speed : 0;
}

QString QluVideoSpeedSlider::GetSpeedText(int code) const
{
    for (const SpeedInfo& s : m_speeds)
        if (s.speed == code)
            return s.text;
    return QString();
}

int QluVideoSpeedSlider::GetCurPos() const
{
    return m_pSlider->sliderPosition();
}

void QluVideoSpeedSlider::SetCurPos(int pos)
{
    // This raises actionTriggered just as a drag does, which is why the slot has to check
    // isHeld().
    m_pSlider->setSliderPosition(pos);
}

void QluVideoSpeedSlider::slot_valueChanged()
{
    // Keys, the wheel and SetCurPos move the handle without a button held: no report.
    if (!m_pSlider->isHeld())
        return;
    const int pos = m_pSlider->sliderPosition(); // already moved by the action
    if (pos >= 0 && pos < m_speeds.size())
        emit sig_speed(m_speeds[pos].speed);
}

void QluVideoSpeedSlider::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.setPen(QPen(enabled ? QColor(223, 223, 223) : QColor(120, 120, 120), 2, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < m_speeds.size(); ++i) {
        // The fractions are set smaller and a pixel further apart than the whole speeds.
        QFont font = QApplication::font();
        font.setPixelSize(i < 5 ? 9 : 11);
        painter.setFont(font);
        // The fractions start at 0, 23, 46, 69 and 92, the whole speeds at 110 to 220; the last
        // label, 20 wide, ends exactly at the widget's width of 240.
        const int x = i < 5 ? 23 * i : 22 * i;
        painter.drawText(QRect(x, 0, 20, 13), Qt::AlignCenter, m_speeds[i].text);
    }
    painter.setPen(QPen(enabled ? QColor(150, 150, 150, 200) : QColor(120, 120, 120, 200), 2,
                        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < m_speeds.size(); ++i) {
        // Ticks run from x 13 to 228, within the slider's span of 10 to 230; the half pixel is cut
        // off, so position 1 lands on 34.
        const int x = int(13 + 21.5 * i);
        painter.drawLine(x, 15, x, 20);
    }
}
