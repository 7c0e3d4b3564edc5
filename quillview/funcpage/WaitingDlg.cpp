/*
 * Lays an animation, a text and an optional cancel button over a stretched picture, and sees to it
 * that no key closes the box. The cancel button's hidden state is the one record of whether the
 * wait may be given up: setCancelText sets it, and isCancelable and keyPressEvent read it. Giving
 * up only emits cancelled(); the box does not close itself.
 */
#include "WaitingDlg.h"

#include "WaitBoxKeyKeeper.h"
#include "shell/PageActivation.h"
#include "skin/SkinPictures.h"
#include "widgets/CoveredAreaRepaint.h"
#include "widgets/QluPushButton.h"
#include "widgets/StretchImage.h"

#include "Lexa.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMovie>

WaitingDlg::WaitingDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A compositing manager may keep the window's old pixels where the box was.
    new CoveredAreaRepaint(this);
    setMinimumSize(450, 200);
    // Made first, so that the siblings made after it are drawn above it.
    m_pBackground = new StretchImage(SkinPicture::bigEditBK, this);
    m_pAnimation = new QLabel(this);
    m_pAnimation->setObjectName(QStringLiteral("waitAnimation"));
    m_pMovie = new QMovie(SkinPicture::waiting, QByteArray(), this);
    m_pAnimation->setMovie(m_pMovie);
    m_pMovie->start();
    m_pText = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_WAITING"), this);
    m_pText->setObjectName(QStringLiteral("waitText"));
    m_pCancel = new QluPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("waitCancel"));
    m_pCancel->hide();
    connect(m_pCancel, &QPushButton::clicked, this, &WaitingDlg::cancelled);
    WaitBoxKeyKeeper::Install();
    PageActivation::LeaveOtherProgramsKeyboard(this);
}

void WaitingDlg::setCancelText(const QString& text)
{
    m_pCancel->setText(text);
    m_pCancel->setVisible(!text.isEmpty());
}

// isHidden tells the explicit hide state, so the answer is right even before the box itself is
// shown, when isVisible would be false.
bool WaitingDlg::isCancelable() const { return !m_pCancel->isHidden(); }

void WaitingDlg::setWaitText(const QString& text) { m_pText->setText(text); }
QString WaitingDlg::waitText() const { return m_pText->text(); }

void WaitingDlg::resizeEvent(QResizeEvent*)
{
    m_pBackground->setGeometry(0, 0, width(), height());
    m_pAnimation->setGeometry(25, 70, 36, 34);
    m_pText->setGeometry(70, 75, 300, 26);
    m_pCancel->setGeometry(width() - 125, height() - 55, 100, 30);
}

bool WaitingDlg::TakesKey(int key, Qt::KeyboardModifiers modifiers)
{
    // A dialog's default button takes Return and Enter with any modifier, and a page's Cancel
    // or QDialog's reject Esc.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
           || ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && key == Qt::Key_Period);
}

void WaitingDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape && isCancelable()) {
        event->accept();
        emit cancelled();
        return;
    }
    // Stops here so that QDialog does not see Esc, which it would answer with reject(). Esc with a
    // modifier, or while there is no cancel button, ends here without a signal.
    if (TakesKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
