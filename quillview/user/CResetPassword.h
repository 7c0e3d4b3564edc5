// The password a user's password is reset to: a new random text for every reset, never a
// built-in one. The resetting administrator is shown it once, after the change is saved, and
// hands it on; it is kept nowhere else (the stores keep only its salted hash).
#pragma once

#include <QString>

class CConfigPack;

class CResetPassword
{
public:
    static constexpr int LENGTH = 10;
    // Letters and digits without the look-alikes 0/O, 1/l/I.
    static const char ALPHABET[];

    // A fresh password from the system's random source.
    static QString Generate();
    // Appends to pack the change of the user's password to password (stored as its salted
    // hash); false when the user store does not hold the user.
    static bool FillPack(CConfigPack& pack, unsigned int userId, const QString& password);
};
