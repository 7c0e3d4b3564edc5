// The record search button of the playback control bar: an item button of the side panel that
// looks disabled (and stays silent) until a channel is chosen.
//
// User-interface thread only.
#pragma once

#include "funcpage/GButtonDown.h"

namespace PLAYBACK {

class SearchButton : public GButtonDown
{
    Q_OBJECT
public:
    explicit SearchButton(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace PLAYBACK
