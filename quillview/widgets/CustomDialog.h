// The base of every skinned dialog: frameless, drawn from border pictures, with the
// application icon and a centred title in a 35-pixel title bar that drags the dialog, and a
// close button at the title bar's left that closes it (a QDialog then ends as rejected).
//
// A dialog opened for typing starts with the keyboard in its first field that takes typing (a
// line, text, spin or date edit that is shown, enabled and not read-only, in tab order), a
// line edit's text selected as Tab would select it. A dialog that gives the keyboard to a
// widget of its own before it shows keeps that choice; one without such a field is left to
// QDialog (its default button).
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
    // Derived dialogs that fill or enable their fields on show do so before calling this.
    void showEvent(QShowEvent* event) override;

    QluButton* closeButton() const { return m_frame.closeButton(); }

private:
    CustomDialogFrame m_frame;
};
