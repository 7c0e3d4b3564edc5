// Update notices of the outside user and schedule stores. A store calls OnAddObserver once for
// an observer it has just registered and UpdateCompleted after each applied change; either may
// come on any thread (the one that registers, or the one that hands the store a pack), so an
// observer only records or posts what it needs and returns. The argument names the store that
// calls.
//
// The virtual slot order (destructor, deleting destructor, OnAddObserver, UpdateCompleted) is
// shared with the program.
#pragma once

// The identity of a store that sends the notices; opaque to observers.
class CCfgObservable_No_Operator
{
public:
    virtual ~CCfgObservable_No_Operator() {}
};

class CUpdateCfgPack_No_Operator
{
public:
    virtual ~CUpdateCfgPack_No_Operator() {}
    virtual void OnAddObserver(CCfgObservable_No_Operator* /*store*/) {}
    virtual void UpdateCompleted(CCfgObservable_No_Operator* /*store*/) {}
};
