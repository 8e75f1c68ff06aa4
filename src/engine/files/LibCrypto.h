#pragma once

#include <openssl/evp.h>

#include <cstddef>

namespace vesmor::LibCrypto {

// The few functions of OpenSSL's libcrypto that protected files use. The library is loaded
// the first time one of them is needed, not with the program: it is large, and most starts
// open a file that is not protected, so the first window would wait for it for nothing.
struct Api {
    decltype(&::EVP_CIPHER_CTX_new) cipherContextNew;
    decltype(&::EVP_CIPHER_CTX_free) cipherContextFree;
    decltype(&::EVP_CIPHER_CTX_ctrl) cipherContextCtrl;
    decltype(&::EVP_aes_256_gcm) aes256Gcm;
    decltype(&::EVP_sha256) sha256;
    decltype(&::EVP_EncryptInit_ex) encryptInit;
    decltype(&::EVP_EncryptUpdate) encryptUpdate;
    decltype(&::EVP_EncryptFinal_ex) encryptFinal;
    decltype(&::EVP_DecryptInit_ex) decryptInit;
    decltype(&::EVP_DecryptUpdate) decryptUpdate;
    decltype(&::EVP_DecryptFinal_ex) decryptFinal;
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2Hmac;
    int (*randomBytes)(unsigned char* buffer, int size);
};

// Loaded once per process, from any thread. Throws UserError naming the library when it
// cannot be loaded or lacks one of the functions.
const Api& api();

// Overwrites size bytes at data in a way the compiler may not leave out as a dead store.
// Never throws, so that destructors may wipe keys.
void cleanse(void* data, std::size_t size) noexcept;

} // namespace vesmor::LibCrypto
