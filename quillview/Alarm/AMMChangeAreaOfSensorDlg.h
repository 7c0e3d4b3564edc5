// The page that moves one alarm input into another area, chosen in a tree combo box of the
// areas (its own area preselected, else the first area). A link opens the create-area page;
// the picker is filled again whenever the page shows, keeping the area chosen, so an area made
// through the link is there when the page comes back.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class LinkButton;
class QluComboBoxTree;
class QluLabel;

class AMMChangeAreaOfSensorDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    // Where an area's id is kept in the picker's items.
    static constexpr int AREA_ID_ROLE = Qt::UserRole + 1;

    explicit AMMChangeAreaOfSensorDlg(QWidget* parent);

    bool SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param) override;

    QluComboBoxTree* areaBox() const { return m_pAreaBox; }
    LinkButton* addAreaLink() const { return m_pAddAreaLink; }

public slots:
    void slot_createNewArea();

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Fills the picker from the area tree and makes the area m_dwChosenArea current (the
    // first top-level area when the picker does not hold it).
    void LoadAreaInfo();
    unsigned int CurrentAreaID() const;

    QluLabel* m_pAreaLabel;
    QluComboBoxTree* m_pAreaBox;
    LinkButton* m_pAddAreaLink;
    unsigned int m_dwSensorID;
    unsigned int m_dwChosenArea;
};
