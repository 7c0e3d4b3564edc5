// The menu page of one dwell scheme or channel group: its name in the description box and
// links to the rename, dwell-time and member pages (with the item's id) and back to the list.
// The name is read again whenever the page shows, so a rename is seen on return.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include <QList>

class LinkButton;

class DwellMenuPage : public TaskBlackViewBase
{
    Q_OBJECT
public:
    struct Link
    {
        const char* text;
        const char* name;
        unsigned int command;
        bool withItem;
    };
    struct Texts
    {
        int type;
        const char* title;
        const char* subtitle;
        const char* icon;
        Link links[4];
    };

    DwellMenuPage(const Texts& texts, QWidget* parent);

    bool SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param) override;

public slots:
    void slot_goChangeNamePage();
    void slot_goChangeDwellTimePage();
    void slot_goMemberPage();
    void slot_goOtherPage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowName();
    void Open(int link);

    const Texts m_Texts;
    unsigned int m_dwItemID;
    QList<LinkButton*> m_Links;
};
