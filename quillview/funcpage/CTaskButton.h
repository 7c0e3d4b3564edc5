// One link of a task panel: a flat text button carrying the CMDID name of a registered page; a
// click sends the name up. Its text wraps to the button's width at every resize.
#pragma once

#include "widgets/QluButton.h"

class CTaskButton : public QluButton
{
    Q_OBJECT
public:
    CTaskButton(const QString& text, const QString& cmdid, QWidget* parent);

    QString CMDID() const { return m_strCMDID; }
    void onNormal();
    void onHover();

signals:
    void sig_CMDIDSel(QString cmdid);

public slots:
    void slClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyState(Qt::CursorShape cursor, bool hover);

    QString m_strCMDID;
};
