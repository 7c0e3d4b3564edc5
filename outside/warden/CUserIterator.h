// Snapshot of users of the user store, taken when the iterator is made: every user, the one
// user with an id, or the one user with a name (UTF-8, exact). Each node it hands out stays
// valid and unchanged until the iterator is destroyed, however the store changes meanwhile.
// An iterator is read on one thread; make a new one to see later changes.
#pragma once

#include "warden_global.h"

#include <cstddef>
#include <memory>
#include <vector>

class CUserNode;

class WARDEN_API CUserIterator
{
public:
    // Every user in ascending id; HasUser() false means the store holds no user yet.
    CUserIterator();
    explicit CUserIterator(unsigned int userID);
    explicit CUserIterator(const char* name);
    virtual ~CUserIterator();
    CUserIterator(const CUserIterator&) = delete;
    CUserIterator& operator=(const CUserIterator&) = delete;

    // True while a user is left.
    bool HasUser() const;
    // The next user, then advances; null at the end.
    CUserNode* GetNext();

private:
    std::vector<std::shared_ptr<CUserNode>> m_Nodes;
    size_t m_Cursor;
};
