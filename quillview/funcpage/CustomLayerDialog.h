// A function page with the look and behaviour of the skinned dialogs (border pictures, icon and
// centred title in a 35-pixel title bar that drags it, close button at its left), shown as a
// frameless tool window. The backup-by-time panel derives from it.
#pragma once

#include "widgets/CustomDialogFrame.h"
#include "CFuncPageViewLayerWidget.h"

class CustomLayerDialog : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    explicit CustomLayerDialog(QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());

    void setTitle(const QString& title);
    QString title() const { return m_frame.title(); }
    void initStyleSheet();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QluButton* closeButton() const { return m_frame.closeButton(); }

private:
    CustomDialogFrame m_frame;
};
