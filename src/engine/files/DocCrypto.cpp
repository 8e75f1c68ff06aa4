#include "files/DocCrypto.h"

#include "files/LibCrypto.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace vesmor {

namespace {

constexpr qsizetype magicSize = 8;
constexpr qsizetype countOffset = 8;
constexpr qsizetype saltOffset = 12;
constexpr qsizetype saltSize = 16;
constexpr qsizetype headerSize = 28;
constexpr qsizetype nonceSize = 12;
constexpr qsizetype tagSize = 16;
constexpr qsizetype overhead = headerSize + nonceSize + tagSize;
// The smallest page size of SQLite, of which every database file is a whole multiple.
constexpr qsizetype databaseUnit = 512;

// EVP takes int lengths; databases may be larger than that.
constexpr qsizetype maxChunk = qsizetype(1) << 30;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { LibCrypto::api().cipherContextFree(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Runs the cipher over size bytes from in to out; GCM writes exactly as many bytes as
// it reads, so out may be the final buffer with no copy in between.
bool cipherUpdate(
    EVP_CIPHER_CTX* context, unsigned char* out, const unsigned char* in, qsizetype size, bool encrypting)
{
    while (size > 0) {
        const int chunk = int(std::min(size, maxChunk));
        int written = 0;
        const int ok = encrypting ? LibCrypto::api().encryptUpdate(context, out, &written, in, chunk)
                                  : LibCrypto::api().decryptUpdate(context, out, &written, in, chunk);
        if (ok != 1 || written != chunk)
            return false;
        in += chunk;
        out += chunk;
        size -= chunk;
    }
    return true;
}

bool addAuthenticatedData(EVP_CIPHER_CTX* context, const QByteArray& header, bool encrypting)
{
    int written = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(header.constData());
    const int size = int(header.size());
    return encrypting ? LibCrypto::api().encryptUpdate(context, nullptr, &written, data, size) == 1
                      : LibCrypto::api().decryptUpdate(context, nullptr, &written, data, size) == 1;
}

unsigned char* bytes(QByteArray& array, qsizetype offset)
{
    return reinterpret_cast<unsigned char*>(array.data()) + offset;
}

const unsigned char* bytes(const QByteArray& array, qsizetype offset)
{
    return reinterpret_cast<const unsigned char*>(array.constData()) + offset;
}

} // namespace

DocCrypto::Error::Error(ErrorKind kind)
    : UserError(description(kind))
    , kind_(kind)
{
}

QString DocCrypto::Error::description(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::wrongPassword:
        return QStringLiteral("The password is not correct.");
    case ErrorKind::notProtected:
        return QStringLiteral("That file is not a password-protected Vesmor file.");
    case ErrorKind::damaged:
        return QStringLiteral("The protected file is damaged or was changed, so it can't be opened.");
    case ErrorKind::keyDerivation:
        return QStringLiteral("The password could not be processed.");
    }
    return {};
}

DocCrypto::DocCrypto(const QString& password)
    : DocCrypto(randomBytes(saltSize), newRecordIterations)
{
    deriveKey(password);
}

DocCrypto::DocCrypto(QByteArray salt, quint32 iterations)
    : salt_(std::move(salt))
    , iterations_(iterations)
{
}

DocCrypto DocCrypto::withIterations(const QString& password, quint32 iterations)
{
    if (iterations < minIterations || iterations > maxIterations)
        throw Error(ErrorKind::keyDerivation);
    DocCrypto record(randomBytes(saltSize), iterations);
    record.deriveKey(password);
    return record;
}

DocCrypto::DocCrypto(const DocCrypto& other)
    : key_(other.key_)
    , salt_(other.salt_)
    , iterations_(other.iterations_)
{
}

DocCrypto::DocCrypto(DocCrypto&& other) noexcept
    : key_(other.key_)
    , salt_(std::move(other.salt_))
    , iterations_(other.iterations_)
{
    other.wipeKey();
}

DocCrypto& DocCrypto::operator=(const DocCrypto& other)
{
    if (this != &other) {
        wipeKey();
        key_ = other.key_;
        salt_ = other.salt_;
        iterations_ = other.iterations_;
    }
    return *this;
}

DocCrypto& DocCrypto::operator=(DocCrypto&& other) noexcept
{
    if (this != &other) {
        wipeKey();
        key_ = other.key_;
        salt_ = std::move(other.salt_);
        iterations_ = other.iterations_;
        other.wipeKey();
    }
    return *this;
}

DocCrypto::~DocCrypto()
{
    wipeKey();
}

// Leaves the record without a key; encrypt() refuses such a record rather than seal
// with an all-zero key.
void DocCrypto::wipeKey() noexcept
{
    LibCrypto::cleanse(key_.data(), key_.size());
    salt_.clear();
    iterations_ = 0;
}

void DocCrypto::deriveKey(const QString& password)
{
    // One text typed with combining accents and one typed precomposed must give the
    // same key, whatever keyboard or input method produced them.
    QString normalized = password.normalized(QString::NormalizationForm_C);
    QByteArray utf8 = normalized.toUtf8();
    const LibCrypto::Api& crypto = LibCrypto::api();
    const int status = crypto.pbkdf2Hmac(utf8.constData(), int(utf8.size()), bytes(std::as_const(salt_), 0),
        int(salt_.size()), int(iterations_), crypto.sha256(), int(key_.size()), key_.data());

    LibCrypto::cleanse(utf8.data(), size_t(utf8.size()));
    // normalized shares the caller's buffer when the text was already composed;
    // only a buffer of our own may be wiped.
    if (normalized.constData() != password.constData())
        LibCrypto::cleanse(normalized.data(), size_t(normalized.size()) * sizeof(QChar));

    if (status != 1) {
        LibCrypto::cleanse(key_.data(), key_.size());
        throw Error(ErrorKind::keyDerivation);
    }
}

QByteArray DocCrypto::header() const
{
    QByteArray header(headerSize, Qt::Uninitialized);
    std::copy_n(magic().constData(), magicSize, header.data());
    qToBigEndian<quint32>(iterations_, header.data() + countOffset);
    std::copy_n(salt_.constData(), saltSize, header.data() + saltOffset);
    return header;
}

QByteArray DocCrypto::encrypt(const QByteArray& plain) const
{
    QByteArray container;
    container.reserve(overhead + plain.size());
    encryptTo(plain, [&container](const char* data, qsizetype size) { container.append(data, size); });
    return container;
}

void DocCrypto::encryptTo(const QByteArray& plain, const std::function<void(const char*, qsizetype)>& put) const
{
    encryptTo(
        plain.size(), [&plain](qsizetype offset, qsizetype size) { return QByteArrayView(plain).sliced(offset, size); },
        put);
}

void DocCrypto::encryptTo(qsizetype plainSize, const PlainPieces& pieces,
    const std::function<void(const char*, qsizetype)>& put) const
{
    if (iterations_ == 0 || salt_.size() != saltSize)
        throw Error(ErrorKind::keyDerivation);
    // decrypt() refuses a container of an empty image or of one that is not whole database
    // units; sealing one over a good file would lock its owner out.
    if (plainSize <= 0 || plainSize % databaseUnit != 0)
        throw Error(ErrorKind::damaged);

    const QByteArray head = header();
    const QByteArray nonce = randomBytes(nonceSize);
    const LibCrypto::Api& crypto = LibCrypto::api();
    CipherContext context(crypto.cipherContextNew());
    if (!context
        || crypto.encryptInit(context.get(), crypto.aes256Gcm(), nullptr, key_.data(), bytes(nonce, 0)) != 1
        || !addAuthenticatedData(context.get(), head, true))
        throw Error(ErrorKind::damaged);
    put(head.constData(), head.size());
    put(nonce.constData(), nonce.size());

    // One small buffer used over and over: the pages it needs are touched once, where a buffer of
    // the whole database would cost a fresh page of memory for every page of the file.
    constexpr qsizetype piece = qsizetype(1) << 20;
    QByteArray sealed(std::min(piece, plainSize), Qt::Uninitialized);
    for (qsizetype offset = 0; offset < plainSize; offset += piece) {
        const qsizetype size = std::min(piece, plainSize - offset);
        const QByteArrayView plain = pieces(offset, size);
        if (plain.size() != size
            || !cipherUpdate(context.get(), bytes(sealed, 0),
                reinterpret_cast<const unsigned char*>(plain.data()), size, true))
            throw Error(ErrorKind::damaged);
        put(sealed.constData(), size);
    }

    int finalBytes = 0;
    QByteArray tag(tagSize, Qt::Uninitialized);
    if (crypto.encryptFinal(context.get(), nullptr, &finalBytes) != 1
        || crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(tagSize), bytes(tag, 0)) != 1)
        throw Error(ErrorKind::damaged);
    put(tag.constData(), tag.size());
}

DocCrypto::Opened DocCrypto::decrypt(const QByteArray& container, const QString& password)
{
    // The smallest container holds one byte of database.
    if (container.size() < overhead + 1)
        throw Error(ErrorKind::notProtected);
    if (!container.startsWith(magic()))
        throw Error(ErrorKind::notProtected);

    const quint32 iterations = qFromBigEndian<quint32>(container.constData() + countOffset);
    if (iterations < minIterations || iterations > maxIterations)
        throw Error(ErrorKind::damaged);
    // What is sealed is a whole database file, which SQLite keeps in pages of a multiple of 512
    // bytes. A container of any other length was cut short or added to: no password opens it,
    // and asking for one again and again would only blame the user.
    if ((container.size() - overhead) % databaseUnit != 0)
        throw Error(ErrorKind::damaged);

    DocCrypto record(container.mid(saltOffset, saltSize), iterations);
    record.deriveKey(password);

    const QByteArray head = container.first(headerSize);
    const qsizetype plainSize = container.size() - overhead;
    QByteArray plain(plainSize, Qt::Uninitialized);

    const LibCrypto::Api& crypto = LibCrypto::api();
    CipherContext context(crypto.cipherContextNew());
    const bool ready = context
        && crypto.decryptInit(
               context.get(), crypto.aes256Gcm(), nullptr, record.key_.data(), bytes(container, headerSize))
            == 1
        && addAuthenticatedData(context.get(), head, false)
        && cipherUpdate(
            context.get(), bytes(plain, 0), bytes(container, headerSize + nonceSize), plainSize, false)
        // OpenSSL only reads the expected tag, despite the non-const parameter.
        && crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tagSize),
               const_cast<unsigned char*>(bytes(container, container.size() - tagSize)))
            == 1;
    if (!ready) {
        LibCrypto::cleanse(plain.data(), size_t(plain.size()));
        throw Error(ErrorKind::damaged);
    }
    int finalBytes = 0;
    if (crypto.decryptFinal(context.get(), nullptr, &finalBytes) != 1) {
        // Unauthenticated plaintext is never handed out or left lying around.
        LibCrypto::cleanse(plain.data(), size_t(plain.size()));
        throw Error(ErrorKind::wrongPassword);
    }
    return Opened {std::move(plain), std::move(record)};
}

bool DocCrypto::isEncrypted(const QString& path)
{
    // Reading a pipe or a device could wait forever for bytes that never come.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(magicSize);
    return start == magic();
}

QByteArray DocCrypto::randomBytes(int n)
{
    if (n <= 0)
        return {};
    QByteArray result(n, Qt::Uninitialized);
    if (LibCrypto::api().randomBytes(bytes(result, 0), n) != 1) {
        for (int i = 0; i < n; ++i)
            result[i] = char(QRandomGenerator::system()->bounded(256));
    }
    return result;
}

const QByteArray& DocCrypto::magic()
{
    static const QByteArray value = QByteArrayLiteral("QZRTENC1");
    return value;
}

} // namespace vesmor
