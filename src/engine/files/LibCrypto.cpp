/*
 * Opens libcrypto on the first call to api() and looks its functions up by name, after which each
 * call hands back the same table. The table is all or nothing, so callers need not test its
 * pointers. cleanse() uses none of it and works even when the library cannot be loaded.
 */
#include "files/LibCrypto.h"

#include "core/UserError.h"

#include <QLibrary>

#include <string.h>

#include <optional>

namespace vesmor::LibCrypto {

namespace {

// OpenSSL 3 keeps this name for its whole series, which the build requires.
constexpr const char* libraryName = "libcrypto.so.3";

template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& function)
{
    // The compiler cannot check this cast: each name must be paired with the field of its own
    // signature.
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

std::optional<Api> load()
{
    // Never unloaded: the functions are used until the process ends.
    static QLibrary library(QString::fromLatin1(libraryName));
    if (!library.load())
        return std::nullopt;
    Api api {};
    // Stops at the first missing name; the half-filled table is then dropped.
    const bool complete = resolve(library, "EVP_CIPHER_CTX_new", api.cipherContextNew)
        && resolve(library, "EVP_CIPHER_CTX_free", api.cipherContextFree)
        && resolve(library, "EVP_CIPHER_CTX_ctrl", api.cipherContextCtrl)
        && resolve(library, "EVP_aes_256_gcm", api.aes256Gcm) && resolve(library, "EVP_sha256", api.sha256)
        && resolve(library, "EVP_EncryptInit_ex", api.encryptInit)
        && resolve(library, "EVP_EncryptUpdate", api.encryptUpdate)
        && resolve(library, "EVP_EncryptFinal_ex", api.encryptFinal)
        && resolve(library, "EVP_DecryptInit_ex", api.decryptInit)
        && resolve(library, "EVP_DecryptUpdate", api.decryptUpdate)
        && resolve(library, "EVP_DecryptFinal_ex", api.decryptFinal)
        && resolve(library, "PKCS5_PBKDF2_HMAC", api.pbkdf2Hmac)
        && resolve(library, "RAND_bytes", api.randomBytes);
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

const Api& api()
{
    // A failed load is remembered too, so later calls throw again without another try until the
    // program restarts.
    static const std::optional<Api> loaded = load();
    if (!loaded) {
        throw UserError(QStringLiteral("Vesmor could not load the encryption library (%1), which protected "
                                       "files need. Reinstall Vesmor, or the OpenSSL library of your system.")
                            .arg(QLatin1String(libraryName)));
    }
    return *loaded;
}

void cleanse(void* data, std::size_t size) noexcept
{
    // Null or empty buffers are skipped, so an owner may wipe one it never filled.
    if (data && size > 0)
        explicit_bzero(data, size);
}

} // namespace vesmor::LibCrypto
