#include "CPasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

namespace {

const char TAG[] = "$pb2$";
const char EMPTY_TAG[] = "$pbe$";
const size_t TAG_LEN = sizeof(TAG) - 1;
const int MAX_ITERATIONS = 10000000;

#if defined(QV_ASAN)
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

void* CryptoMalloc(size_t size, const char*, int) { return __libc_malloc(size); }
void* CryptoRealloc(void* block, size_t size, const char*, int) { return __libc_realloc(block, size); }
void CryptoFree(void* block, const char*, int) { __libc_free(block); }
#endif

bool InitCrypto()
{
#if defined(QV_ASAN)
    // In the sanitizer build: libcrypto is not built with the sanitizer, and its key derivation
    // allocates in each of its rounds; through the sanitizer's allocator that was a third of the
    // time a client took to start. Its allocations go to the C library's allocator instead (set
    // before its first one).
    CRYPTO_set_mem_functions(CryptoMalloc, CryptoRealloc, CryptoFree);
#endif
    // libcrypto frees a thread's state when the thread ends, through a hook its exit handler
    // removes; a worker that ends after that handler (a pool thread joined at exit) would leave
    // its state behind. Without the handler the hook stays for the life of the process.
    return OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
}

const bool g_cryptoReady = InitCrypto();

std::string Base64(const unsigned char* data, int len)
{
    // Lengths here are multiples of 3: no padding.
    unsigned char out[64];
    const int n = EVP_EncodeBlock(out, data, len);
    return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
}

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Decodes exactly `len` bytes from unpadded base64 text.
bool FromBase64(const std::string& text, unsigned char* out, int len)
{
    if (text.size() != static_cast<size_t>(len / 3 * 4) || len % 3 != 0)
        return false;
    for (char c : text)
        if (!IsBase64Char(c))
            return false;
    unsigned char buffer[64];
    const int n = EVP_DecodeBlock(buffer, reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n != len)
        return false;
    std::memcpy(out, buffer, static_cast<size_t>(len));
    return true;
}

} // namespace

bool CPasswordHash::DeriveKey(const std::string& password, const unsigned char* salt,
                              int iterations, unsigned char* key)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, SALT_LEN,
                             iterations, EVP_sha256(), KEY_LEN, key) == 1;
}

std::string CPasswordHash::HashWithSalt(const std::string& password, const unsigned char* salt,
                                        int iterations)
{
    unsigned char key[KEY_LEN];
    if (iterations < 1 || iterations > MAX_ITERATIONS ||
        !DeriveKey(password, salt, iterations, key))
        return std::string();
    std::string stored = (password.empty() ? EMPTY_TAG : TAG) + std::to_string(iterations) + "$" + Base64(salt, SALT_LEN) + "$" +
                         Base64(key, KEY_LEN);
    OPENSSL_cleanse(key, sizeof(key));
    return stored;
}

std::string CPasswordHash::Hash(const std::string& password)
{
    unsigned char salt[SALT_LEN];
    if (RAND_bytes(salt, SALT_LEN) != 1)
        return std::string();
    return HashWithSalt(password, salt, ITERATIONS);
}

bool CPasswordHash::Parse(const std::string& stored, Parsed& out)
{
    if (stored.compare(0, TAG_LEN, TAG) == 0)
        out.empty = false;
    else if (stored.compare(0, TAG_LEN, EMPTY_TAG) == 0)
        out.empty = true;
    else
        return false;
    const size_t saltAt = stored.find('$', TAG_LEN);
    if (saltAt == std::string::npos)
        return false;
    const size_t keyAt = stored.find('$', saltAt + 1);
    if (keyAt == std::string::npos)
        return false;

    const std::string count = stored.substr(TAG_LEN, saltAt - TAG_LEN);
    if (count.empty() || count.size() > 8 || count[0] == '0')
        return false;
    for (char c : count)
        if (c < '0' || c > '9')
            return false;
    out.iterations = std::atoi(count.c_str());
    if (out.iterations > MAX_ITERATIONS)
        return false;
    return FromBase64(stored.substr(saltAt + 1, keyAt - saltAt - 1), out.salt, SALT_LEN) &&
           FromBase64(stored.substr(keyAt + 1), out.key, KEY_LEN);
}

bool CPasswordHash::Verify(const std::string& password, const std::string& stored)
{
    Parsed parsed;
    const bool wellFormed = Parse(stored, parsed);
    if (!wellFormed) {
        // The same work as a real check, against a salt and key nothing derives.
        parsed.iterations = ITERATIONS;
        std::memset(parsed.salt, 0, sizeof(parsed.salt));
        std::memset(parsed.key, 0, sizeof(parsed.key));
    }
    unsigned char key[KEY_LEN];
    const bool derived = DeriveKey(password, parsed.salt, parsed.iterations, key);
    const bool same = CRYPTO_memcmp(key, parsed.key, KEY_LEN) == 0;
    OPENSSL_cleanse(key, sizeof(key));
    // The empty-password tag is only ever made from the empty password.
    return wellFormed && derived && same && (!parsed.empty || password.empty());
}

bool CPasswordHash::IsEmptyPasswordForm(const std::string& stored)
{
    Parsed parsed;
    return Parse(stored, parsed) && parsed.empty;
}
