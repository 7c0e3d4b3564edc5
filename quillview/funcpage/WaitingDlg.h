// The modal wait box a page shows while its save is under way: an animation and a text, no
// buttons, and no key that closes it. A wait that may be given up (a request to a device that
// may never answer) gets a cancel button; it and Esc then emit cancelled(), and the page
// decides what giving up means. The box takes no keyboard of its own: the keyboard stays where
// it was (with the window it was shown over, or with another program the user gave it to), and
// WaitBoxKeyKeeper brings the box its keys typed into the window it covers. Other keys typed
// meanwhile go to that window once the box has gone.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QPushButton;
class StretchImage;

class WaitingDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingDlg(QWidget* parent = nullptr);

    void setWaitText(const QString& text);
    QString waitText() const;
    // A button with this text offers to give up the wait; an empty text takes it away.
    void setCancelText(const QString& text);
    bool isCancelable() const;
    // The keys that press a button (Return, Enter and Esc, with any modifier, and Ctrl+Period):
    // the box takes them for itself, and they are never kept for the page under it, nor sent on
    // to it, however late they are handled.
    static bool TakesKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void cancelled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    StretchImage* m_pBackground;
    QLabel* m_pAnimation;
    QLabel* m_pText;
    QMovie* m_pMovie;
    QPushButton* m_pCancel;
};
