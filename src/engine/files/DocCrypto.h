#pragma once

#include "core/UserError.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace vesmor {

// The key record of one password-protected data file, and the container format that
// holds such a file on disk:
//
//   offset  width  content
//        0      8  "QZRTENC1"
//        8      4  PBKDF2 iteration count, unsigned, big-endian
//       12     16  PBKDF2 salt
//       28     12  AES-GCM nonce, fresh for every sealing
//       40      N  AES-256-GCM ciphertext of the whole SQLite database file
//   40 + N     16  AES-GCM tag
//
// Bytes 0..27 are the authenticated data of the sealing, so a changed header fails
// like a wrong password. The password itself is never kept; the derived key is wiped
// whenever a record lets go of it.
class DocCrypto {
public:
    enum class ErrorKind { wrongPassword, notProtected, damaged, keyDerivation };

    class Error : public UserError {
    public:
        explicit Error(ErrorKind kind);
        ErrorKind kind() const noexcept { return kind_; }
        static QString description(ErrorKind kind);

    private:
        ErrorKind kind_;
    };

    struct Opened;

    static constexpr quint32 newRecordIterations = 600000;
    static constexpr quint32 minIterations = 10000;
    // Every protected file has been written with newRecordIterations. Opening derives the key
    // with the count the file declares, so a higher one would only let a damaged or hostile
    // file hold the program for as long as it likes before any check can fail.
    static constexpr quint32 maxIterations = newRecordIterations;

    // A record for a new password: fresh random salt, newRecordIterations.
    // Throws Error(keyDerivation).
    explicit DocCrypto(const QString& password);

    // Only for tests and benchmarks that need many cheap derivations: the stored
    // format accepts any count in minIterations..maxIterations, but new files must
    // use the constructor above. Throws Error(keyDerivation) outside that range.
    static DocCrypto withIterations(const QString& password, quint32 iterations);

    DocCrypto(const DocCrypto& other);
    DocCrypto(DocCrypto&& other) noexcept;
    DocCrypto& operator=(const DocCrypto& other);
    DocCrypto& operator=(DocCrypto&& other) noexcept;
    ~DocCrypto();

    // The whole database image sealed into container bytes with this record's key,
    // salt and count. Throws Error(damaged) when the image is empty or not whole
    // 512-byte units (its container could never be opened again) or the cipher fails,
    // Error(keyDerivation) for a moved-from record.
    QByteArray encrypt(const QByteArray& plain) const;

    // The same container, handed to `put` piece by piece in order: a large database is sealed
    // without a second copy of it in memory. Throws as encrypt() does, and whatever `put` throws.
    void encryptTo(const QByteArray& plain, const std::function<void(const char*, qsizetype)>& put) const;

    // The image's bytes from `offset`, `size` of them, valid until the next call. Throws to stop.
    using PlainPieces = std::function<QByteArrayView(qsizetype offset, qsizetype size)>;
    // The same for an image of `plainSize` bytes read piece by piece, in order, from `pieces`: a
    // database on disk is sealed without bringing all of it into memory at once.
    void encryptTo(qsizetype plainSize, const PlainPieces& pieces,
        const std::function<void(const char*, qsizetype)>& put) const;

    // Opens container bytes with a password; the record returned carries the
    // container's own salt and count so that later saves keep them.
    static Opened decrypt(const QByteArray& container, const QString& password);

    // True exactly when the file at path starts with the magic; false on any failure.
    static bool isEncrypted(const QString& path);

    // n bytes from the system's secure random source (none for n <= 0).
    static QByteArray randomBytes(int n);

    // The eight ASCII bytes "QZRTENC1".
    static const QByteArray& magic();

    const QByteArray& salt() const noexcept { return salt_; }
    quint32 iterations() const noexcept { return iterations_; }

private:
    using Key = std::array<unsigned char, 32>;

    DocCrypto(QByteArray salt, quint32 iterations);
    void deriveKey(const QString& password);
    void wipeKey() noexcept;
    QByteArray header() const;

    Key key_ {};
    QByteArray salt_;
    quint32 iterations_ = 0;
};

struct DocCrypto::Opened {
    QByteArray plain;
    DocCrypto crypto;
};

} // namespace vesmor
