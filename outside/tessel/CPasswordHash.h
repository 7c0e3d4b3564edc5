// Stored form of local account passwords: PBKDF2-HMAC-SHA256 (libcrypto) with a random salt,
// "$pb2$<iterations>$<salt>$<key>" with a 12-byte salt and a 24-byte key in base64, 61
// characters, so it fits a 64-byte password field with its terminator.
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
    // True when password matches a stored form; anything malformed never matches.
    static bool Verify(const std::string& password, const std::string& stored);

private:
    static bool DeriveKey(const std::string& password, const unsigned char* salt, int iterations,
                          unsigned char* key);
};
