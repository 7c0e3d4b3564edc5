// The interface through which the view framework drives the business logic of one view (live
// preview, playback, alarm preview) without knowing it. The view manager calls Initial once the
// view's window exists, LoadInfo after the creation event, Resume and Suspend as the view is
// shown and hidden, SaveInfo when the manager quits, and Quit before the view is torn down.
// Results are success flags the manager ignores.
#pragma once

class CViewElement;

class CViewOPCtrlBase
{
public:
    explicit CViewOPCtrlBase(unsigned int viewID) : m_dwViewID(viewID) {}
    virtual ~CViewOPCtrlBase() = 0;

    virtual int Initial(CViewElement* element) = 0;
    virtual int Quit() = 0;
    virtual int LoadInfo() { return 0; }
    virtual int SaveInfo() { return 0; }
    virtual int Resume() = 0;
    virtual int Suspend() = 0;

    unsigned int GetViewID() const { return m_dwViewID; }

protected:
    unsigned int m_dwViewID;
};

inline CViewOPCtrlBase::~CViewOPCtrlBase() {}
