// A titled page with one row: a label, a read-only path field and a button that runs a file or
// folder dialog. OK is enabled exactly while the last dialog gave a path; a cancelled dialog
// leaves the field's earlier text. The export and import pages and the two folder pages build
// on it; the dialog is a virtual step so that tests can answer it.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluLabel;
class QluLineEdit;
class QluPushButton;

class PathChoicePage : public TitleLineViewBase
{
    Q_OBJECT
public:
    struct Texts
    {
        const char* mainTitle;
        const char* childTitle;
        const char* label;
        const char* button;
    };

    PathChoicePage(QWidget* parent, const Texts& texts);

    QluLineEdit* pathEdit() const { return m_pPathEdit; }
    QluPushButton* browseButton() const { return m_pBrowseBtn; }
    QluPushButton* okButton() const { return m_pOKBtn; }

public slots:
    void slot_browse();

protected:
    // The platform's dialog; an empty text when it was cancelled.
    virtual QString askPath() = 0;
    // Clears the field and disables OK.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QluLabel* m_pLabel;
    QluLineEdit* m_pPathEdit;
    QluPushButton* m_pBrowseBtn;
};
