// The page that creates an area under a chosen parent area (or at the top level). The parent
// list is rebuilt from the node tree at every show; the parent handed in by the jump (0: none)
// is preselected, and the choice is remembered when the page hides.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluComboBoxTree;
class QluLabel;
class QluLineEdit;

class AddAreaDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit AddAreaDlg(QWidget* parent);

    bool SetExeParam(unsigned int parentId, _tagFunc_Page_Jump_Param param) override;
    // Data role of the parent list's items: the area id (0 for the empty row).
    static const int AREA_ID_ROLE = Qt::UserRole + 1;

    QluComboBoxTree* parentBox() const { return m_pParentBox; }
    QluLineEdit* nameEdit() const { return m_pNameEdit; }

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pParentLabel;
    QluComboBoxTree* m_pParentBox;
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QluLabel* m_pNameHint;
    unsigned int m_dwParentID;
};
