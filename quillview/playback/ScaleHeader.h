// The ruler bar of the playback time scale: the ruler between the move-left button and the
// move-right and zoom buttons.
//
// User-interface thread only.
#pragma once

#include <QLabel>

class QluButton;

namespace PLAYBACK {

class ScaleHeaderItem;

class ScaleHeader : public QLabel
{
    Q_OBJECT
public:
    explicit ScaleHeader(QWidget* parent = nullptr);

    ScaleHeaderItem* Ruler() const { return m_pRuler; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluButton* m_pMoveLeft;
    QluButton* m_pMoveRight;
    QluButton* m_pZoomIn;
    QluButton* m_pZoomOut;
    ScaleHeaderItem* m_pRuler;
};

} // namespace PLAYBACK
