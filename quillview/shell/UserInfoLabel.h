// The status bar's user label, with its pop-up card of name, user type and login time: shown
// while the mouse is over the label and on a press or release on it.
#pragma once

#include <QLabel>
#include <QMenu>

class ElidedLabel;
class QFrame;

class UserInfoLabel : public QLabel
{
public:
    class UserInfoToolTip : public QMenu
    {
    public:
        explicit UserInfoToolTip(QWidget* parent);
        // The login time shown is the moment of this call.
        void setUserInfo(const QString& name, const QString& type);
        QString nameText() const;
        QString typeText() const;
        QString loginTimeText() const;

    protected:
        void resizeEvent(QResizeEvent* event) override;

    private:
        QFrame* m_pBackground;
        ElidedLabel* m_pName;
        QLabel* m_pType;
        QLabel* m_pLoginTime;
    };

    UserInfoLabel(const QString& text, QWidget* parent);

    void setUserInfo(const QString& name, const QString& type);
    void showUserInfo();
    UserInfoToolTip* card() const { return m_pCard; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    UserInfoToolTip* m_pCard;
};
