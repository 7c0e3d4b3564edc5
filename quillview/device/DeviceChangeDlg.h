// The command menu of one device: links to the pages that change its stored registration data
// (which ones depends on whether it reports itself, port 0), links to the remote configuration
// pages it offers (its capabilities), each checked against the logged-in user's right on the
// device before it opens, and a link back to the device list. A description box says which
// device the menu is for. Links are shown again at every jump and show, so the menu follows
// the device's port and capabilities. GUI thread.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include <QList>
#include <QMap>
#include <QString>

class LinkButton;

class DeviceChangeDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    explicit DeviceChangeDlg(QWidget* parent);

    bool SetExeParam(unsigned int deviceId, _tagFunc_Page_Jump_Param param) override;
    unsigned int deviceId() const { return m_dwDeviceID; }

public slots:
    void slot_CMDIDSel(const QString& commandName);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Link {
        const char* caption;
        const char* command;
    };

    void initWidget();
    void initStyleSheet();
    void initRight();
    void setDescription();
    void updateDevCfgTaskButton();
    void adjustPos();
    LinkButton* makeLink(const char* caption, const char* command);
    // True when the logged-in user holds the mask on the device; a missing user is logged and
    // refused.
    bool checkNodeRight(unsigned long long mask) const;

    unsigned int m_dwDeviceID;
    QMap<QString, LinkButton*> m_Links;
    QList<LinkButton*> m_ChangeLinks;
    QList<LinkButton*> m_ConfigLinks;
    QWidget* m_pSeparator;
    LinkButton* m_pBackLink;
    QMap<QString, unsigned long long> m_RightMap;
};
