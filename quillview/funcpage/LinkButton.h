// A link-styled button that carries the CMDID name of a registered page: a click sends the name
// up (sig_CMDIDSel). The skin's sheet draws it by its look ("link") and, while the mouse is over
// it ("hover"), in its hover colour with an underlined font and the pointing-hand cursor. Used by
// the home page's tiles and, with their own CMDID names and looks, by pages of other subsystems.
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
    // The look the sheet draws it in: "main" (the default, 18 px), "child" (12 px, green),
    // "child13" (13 px, green), "size13" (13 px, green, the family kept) or "menu" (13 px,
    // green, the button's own frame).
    void setLinkLook(const char* look);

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
};
