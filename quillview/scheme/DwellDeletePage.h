// Asks whether to delete one dwell scheme or channel group; OK removes its relations and the
// entry from the dwell item and writes the ini file. An entry gone meanwhile is not written
// and the page stays.
#pragma once

#include "CDwellStore.h"
#include "funcpage/TitleLineViewBase.h"

class DwellDeletePage : public TitleLineViewBase
{
    Q_OBJECT
public:
    DwellDeletePage(int type, const char* title, const char* subtitle, QWidget* parent);

    bool SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    // The relation removals that go before the entry's own removal.
    virtual void AddRelationRemovals(CConfigPack& pack, const CDwellStore::Item& item) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    const int m_nType;
    const char* const m_pTitle;
    unsigned int m_dwItemID;
};
