#include "WaitingDlg.h"

#include "widgets/StretchImage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMovie>

WaitingDlg::WaitingDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(450, 200);
    m_pBackground = new StretchImage(QStringLiteral(":/skin/bigEditBK.png"), this);
    m_pAnimation = new QLabel(this);
    m_pAnimation->setStyleSheet(QStringLiteral("border: 0px; background: rgba(0,0,0,0);"));
    m_pMovie = new QMovie(QStringLiteral(":/skin/waiting.gif"), QByteArray(), this);
    m_pAnimation->setMovie(m_pMovie);
    m_pMovie->start();
    m_pText = new QLabel(QStringLiteral("Waiting..."), this);
    m_pText->setObjectName(QStringLiteral("waitText"));
    m_pText->setStyleSheet(
        QStringLiteral("font: 18px; border: 0px; background: rgba(0,0,0,0); color: black;"));
}

void WaitingDlg::setWaitText(const QString& text) { m_pText->setText(text); }
QString WaitingDlg::waitText() const { return m_pText->text(); }

void WaitingDlg::resizeEvent(QResizeEvent*)
{
    m_pBackground->setGeometry(0, 0, width(), height());
    m_pAnimation->setGeometry(25, 70, 36, 34);
    m_pText->setGeometry(70, 75, 300, 26);
}

void WaitingDlg::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    const bool plain = modifiers == Qt::NoModifier;
    if ((plain && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter))
        || (modifiers == Qt::KeypadModifier && key == Qt::Key_Enter)
        || (modifiers == Qt::ControlModifier && key == Qt::Key_Period)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
