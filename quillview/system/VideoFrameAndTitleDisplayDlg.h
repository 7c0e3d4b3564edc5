// How a video cell shows its title and scales its picture (item 265).
#pragma once

#include "funcpage/TitleViewBase.h"

class QluComboBox;
class QluLabel;
class QluRadioButton;

class VideoFrameAndTitleDisplayDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit VideoFrameAndTitleDisplayDlg(QWidget* parent);

    QluComboBox* titleList() const { return m_pTitleFormat; }
    QluRadioButton* originalButton() const { return m_pOriginal; }
    QluRadioButton* fillButton() const { return m_pFill; }

protected slots:
    void slot_Enter() override;

protected:
    // Reloads the stored item, so a change left without OK is replaced at the next show if the
    // read succeeds.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pSection;
    QluLabel* m_pTitleLabel;
    QluComboBox* m_pTitleFormat;
    QluLabel* m_pScaleLabel;
    // Shares a button group with m_pFill, so checking one clears the other; slot_Enter therefore
    // tests this one alone.
    QluRadioButton* m_pOriginal;
    QluRadioButton* m_pFill;
};
