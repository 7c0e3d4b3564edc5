// A link-styled button that carries the CMDID name of a registered page: a click sends the name
// up (sig_CMDIDSel). It shows its normal style sheet, and while the mouse is over it its hover
// style sheet, an underlined font and the pointing-hand cursor. Used by the home page's tiles
// and, with their own CMDID names and styles, by pages of other subsystems.
#pragma once

#include "widgets/QluButton.h"

class LinkButton : public QluButton
{
    Q_OBJECT
public:
    // A button without text.
    LinkButton(const QString& cmdid, QWidget* parent);
    LinkButton(const QString& text, const QString& cmdid, QWidget* parent);

    QString CMDID() const { return m_strCMDID; }
    void setCMDID(const QString& cmdid) { m_strCMDID = cmdid; }
    // Keep the hover or the normal style sheet; apply it at once when apply is true.
    void setEnterStyle(const QString& style, bool apply);
    void setLeaveStyle(const QString& style, bool apply);
    QString enterStyle() const { return m_strEnterStyle; }
    QString leaveStyle() const { return m_strLeaveStyle; }

signals:
    void sig_CMDIDSel(QString cmdid);

public slots:
    void slClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init();
    void toNormal();

    QString m_strCMDID;
    QString m_strEnterStyle;
    QString m_strLeaveStyle;
};
