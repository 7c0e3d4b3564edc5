// The modal wait box a page shows while its save is under way: an animation and a text, no
// buttons, and no key that closes it.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class StretchImage;

class WaitingDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingDlg(QWidget* parent = nullptr);

    void setWaitText(const QString& text);
    QString waitText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    StretchImage* m_pBackground;
    QLabel* m_pAnimation;
    QLabel* m_pText;
    QMovie* m_pMovie;
};
