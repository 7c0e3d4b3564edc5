// One folder of the path item (266, block 0x20003): the page shows it, a folder dialog changes
// it, OK stores it with a trailing "/" in the page's copy of the whole record, so the other two
// folders go back as read at the last showing. An empty folder, or one of 255 UTF-8 bytes or
// more with its "/", is refused.
#pragma once

#include "PathChoicePage.h"

#include "config/LocalCfgStruct.h"

class FolderSetPage : public PathChoicePage
{
    Q_OBJECT
public:
    enum FOLDER
    {
        RECORD_FOLDER,
        CAPTURE_FOLDER,
    };

    FolderSetPage(QWidget* parent, const Texts& texts, FOLDER folder);

    const _tagPath_Info& record() const { return m_PathInfo; }

protected slots:
    void slot_Enter() override;

protected:
    QString askPath() override;
    void showEvent(QShowEvent* event) override;

private:
    char* editedField();

    FOLDER m_Folder;
    _tagPath_Info m_PathInfo;
};
