// The play-position handle of a time scale row: a 3-pixel bar that tells its row when the
// mouse enters or leaves it, so that the row can show its time tip.
#pragma once

#include <QLabel>

namespace PLAYBACK {

class ChannelHandle : public QLabel
{
    Q_OBJECT
public:
    explicit ChannelHandle(QWidget* parent = nullptr);

signals:
    void sig_enter();
    void sig_leave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace PLAYBACK
