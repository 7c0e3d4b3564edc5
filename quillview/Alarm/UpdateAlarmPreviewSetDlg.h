// The page that sets how alarm previews appear: whether they pop up by themselves and how many
// cells the grid has. It loads the settings each time it shows; OK stores them at once (the
// full-screen flag always off; the monitor and the delay as loaded) and every open alarm
// preview takes the new cell count.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "config/LocalCfgStruct.h"

class QluCheckBox;
class QluComboBox;
class QluLabel;

class UpdateAlarmPreviewSetDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit UpdateAlarmPreviewSetDlg(QWidget* parent);

    QluCheckBox* autoPopBox() const { return m_pAutoPopBox; }
    QluComboBox* countBox() const { return m_pCountBox; }

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    _tagAlarm_Preview_Param m_Param;
    QluLabel* m_pPageLabel;
    QWidget* m_pPageLine;
    QluCheckBox* m_pAutoPopBox;
    QluLabel* m_pPreviewLabel;
    QWidget* m_pPreviewLine;
    QluLabel* m_pCountLabel;
    QluComboBox* m_pCountBox;
};
