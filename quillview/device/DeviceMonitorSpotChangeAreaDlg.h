// The page that moves a channel into another area, chosen from the existing areas (the
// channel's own area preselected). A link opens the create-area page.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class LinkButton;
class QluComboBoxTree;
class QluLabel;

class DeviceMonitorSpotChangeAreaDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotChangeAreaDlg(QWidget* parent);

    bool SetExeParam(unsigned int channelId, _tagFunc_Page_Jump_Param param) override;
    void reloadData();

    QluComboBoxTree* areaBox() const { return m_pAreaBox; }
    LinkButton* addAreaLink() const { return m_pAddAreaLink; }

public slots:
    void slot_addArea();

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pAreaLabel;
    QluComboBoxTree* m_pAreaBox;
    LinkButton* m_pAddAreaLink;
    const int m_nNidRole;
    unsigned int m_dwChannelID;
    unsigned int m_dwCurAreaID;
};
