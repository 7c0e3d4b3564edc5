// The base of every skinned dialog: frameless, drawn from border pictures, with the
// application icon and a centred title in a 35-pixel title bar that drags the dialog, and a
// close button at the title bar's left that closes it (a QDialog then ends as rejected).
#pragma once

#include "CustomDialogFrame.h"

#include <QDialog>

class CustomDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The title is centred again at the next resize.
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
