// Stored form of local account passwords: PBKDF2-HMAC-SHA256 (libcrypto) with a random salt,
// "<tag><iterations>$<salt>$<key>" with a 12-byte salt and a 24-byte key in base64, 61
// characters, so it fits a 64-byte password field with its terminator. The tag is "$pb2$",
// or "$pbe$" for the empty password: the stores can tell an empty password without a key
// derivation, and it is verified like any other.
//
// Shared by libTessel (which writes the form) and libWarden (which verifies logins); neither
// ever keeps or hands out the clear text.
#pragma once

#include <string>

class CPasswordHash
{
public:
    static const int ITERATIONS = 600000;
    static const int SALT_LEN = 12;
    static const int KEY_LEN = 24;
    static const int STORED_LEN = 61;

    // The stored form of password, or the empty text when no salt can be had.
    static std::string Hash(const std::string& password);
    // The stored form for a given salt (SALT_LEN bytes) and iteration count.
    static std::string HashWithSalt(const std::string& password, const unsigned char* salt,
                                    int iterations);
    // True when password matches a stored form. Every call costs one key derivation and one
    // constant-time comparison, whatever the stored text: a malformed one (empty, clear text,
    // damaged) is checked against a fixed dummy and never matches, so the time taken tells
    // nothing about the account.
    static bool Verify(const std::string& password, const std::string& stored);
    // True when stored is a well-formed stored form of the empty password.
    static bool IsEmptyPasswordForm(const std::string& stored);

private:
    struct Parsed
    {
        bool empty;
        int iterations;
        unsigned char salt[SALT_LEN];
        unsigned char key[KEY_LEN];
    };
    static bool Parse(const std::string& stored, Parsed& out);
    static bool DeriveKey(const std::string& password, const unsigned char* salt, int iterations,
                          unsigned char* key);
};
