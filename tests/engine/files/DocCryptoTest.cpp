/*
 * Seals small SQLite databases with DocCrypto and checks the container bytes, the error kind for
 * each altered input, password matching, and how records keep their key. The fixture builds a real
 * database for each test. Most tests seal it at a low iteration count, change bytes at fixed
 * offsets and hand the result to openError, which turns an opening into either nothing or an error
 * kind. Two writers that don't use DocCrypto's sealing code, sealWithKey and a Python script, keep
 * the checks from merely proving that DocCrypto agrees with itself. The offsets follow one layout:
 * magic at 0, count at 8, salt at 12, nonce at 28, ciphertext at 40, and a 16-byte tag at the end.
 */
#include "files/DocCrypto.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using vesmor::DocCrypto;
using Kind = DocCrypto::ErrorKind;

namespace {

// Containers used by most tests are sealed at the lowest count the format accepts, so
// that each opening costs milliseconds instead of the full new-file derivation.
constexpr quint32 cheapCount = 10000;

// The texts are spelled out here rather than taken from DocCrypto, so a changed wording fails the
// tests.
QString expectedText(Kind kind)
{
    switch (kind) {
    case Kind::wrongPassword:
        return "The password is not correct.";
    case Kind::notProtected:
        return "That file is not a password-protected Vesmor file.";
    case Kind::damaged:
        return "The protected file is damaged or was changed, so it can't be opened.";
    case Kind::keyDerivation:
        return "The password could not be processed.";
    }
    // Reached only by a kind without a case above; openError then compares the message with an
    // empty text.
    return {};
}

// The error decrypt() reports, or none when it opens. Also checks that the user reads
// the text belonging to that error and that nothing but our error type escapes.
std::optional<Kind> openError(const QByteArray& container, const QString& password)
{
    try {
        DocCrypto::decrypt(container, password);
        return std::nullopt;
    } catch (const DocCrypto::Error& error) {
        // A mismatch marks the running test as failed but doesn't stop it, so the kind is still
        // returned and the remaining cases of a table still run.
        EXPECT_EQ(error.message(), expectedText(error.kind()));
        return error.kind();
    }
}

// A file that can't be opened gives an empty array, the same as an empty file. Callers that care
// must check the size, as SetUp does.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// True only if every byte was taken. Empty data counts as success, since write() then returns 0,
// and the "empty file" case of the isEncrypted test relies on that. The file is closed when the
// local QFile goes out of scope, so callers can read it back straight away.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A real SQLite database file with a few rows, as the store would seal it.
QByteArray makeDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const char* sql = "CREATE TABLE account(id INTEGER PRIMARY KEY, name TEXT, balance INTEGER);"
                      "INSERT INTO account(name, balance) VALUES ('Checking', 123456), ('Savings', -789);";
    // Without an explicit transaction each statement commits by itself, so the rows are in the
    // file once this returns.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before reading, so that the bytes returned are those of a finished file that no
    // connection holds open.
    sqlite3_close(db);
    return readFile(path);
}

// Names of the accounts in a database file, read back through SQLite itself.
QStringList accountNames(const QString& path)
{
    QStringList names;
    sqlite3* db = nullptr;
    // Read-only without the create flag: a missing file gives an empty list instead of a new,
    // empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // SQLite reads the file's content lazily, so bytes that aren't a database usually fail
        // here and not at opening. The list then stays empty and the caller's comparison fails.
        if (sqlite3_prepare_v2(db, "SELECT name FROM account ORDER BY id", -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // Must come before the close, because sqlite3_close() refuses a connection that still has
        // statements. Finalizing the null pointer left by a failed prepare does nothing.
        sqlite3_finalize(statement);
    }
    // Also needed after a failed open, since SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return names;
}

// Overwrites the iteration count in place, big-endian at bytes 8 to 11: 10000 becomes 00 00 27 10.
// The container must already have at least 12 bytes. data() detaches a shared QByteArray, so
// changing a copy leaves the original as it was.
void setCount(QByteArray& container, quint32 count)
{
    qToBigEndian<quint32>(count, container.data() + 8);
}

// Seals plain with a key given by the test, independently of DocCrypto's own code.
QByteArray sealWithKey(const QByteArray& key, const QByteArray& salt, quint32 count, const QByteArray& plain)
{
    // The four zero bytes only reserve the place of the count. setCount must fill them before the
    // header is authenticated below, or the tag would cover a different header from the one
    // returned.
    QByteArray header = DocCrypto::magic() + QByteArray(4, '\0') + salt;
    setCount(header, count);
    // Twelve bytes is OpenSSL's default nonce length for GCM, so no length has to be set on the
    // context. Being fixed, it gives the same container on each run.
    const QByteArray nonce = QByteArray::fromHex("00112233445566778899aabb");
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(16, '\0');
    auto u = [](const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); };
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, u(key), u(nonce));
    // With no output buffer the input is authenticated but not encrypted. This ties magic, count
    // and salt to the tag, and it has to come before the plain text.
    EVP_EncryptUpdate(context, nullptr, &n, u(header), int(header.size()));
    EVP_EncryptUpdate(
        context, reinterpret_cast<unsigned char*>(cipher.data()), &n, u(plain), int(plain.size()));
    // GCM has no padding, so this writes no bytes; it completes the tag, which can be fetched only
    // afterwards.
    EVP_EncryptFinal_ex(context, nullptr, &n);
    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
    EVP_CIPHER_CTX_free(context);
    return header + nonce + cipher + tag;
}

// GoogleTest makes a new fixture object for each test, so each one has its own directory and
// database file and can reuse names such as "work.sqlite". The directory goes away with the
// fixture.
class DocCryptoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // usable directory and a database that isn't empty.
        ASSERT_TRUE(dir.isValid());
        database = makeDatabase(dir.filePath("plain.sqlite"));
        ASSERT_GT(database.size(), 0);
    }

    // Only builds the name inside the temporary directory; nothing is created.
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QByteArray database;
    const QString password = "correct horse";
};

} // namespace

TEST_F(DocCryptoTest, NewRecordSealsAContainerOfTheDocumentedLayoutThatOpensAgain)
{
    const DocCrypto record(password);
    EXPECT_EQ(record.iterations(), 600000u);
    EXPECT_EQ(record.salt().size(), 16);
    // Two records of the same password must draw different salts, and so get different keys.
    EXPECT_NE(record.salt(), DocCrypto(password).salt());

    const QByteArray first = record.encrypt(database);
    const QByteArray second = record.encrypt(database);
    // The 56 bytes added are 8 of magic, 4 of count, 16 of salt, 12 of nonce and 16 of tag. The
    // ciphertext is as long as the database.
    ASSERT_EQ(first.size(), 56 + database.size());
    EXPECT_EQ(first.left(8), QByteArray("QZRTENC1"));
    // 600000 as a big-endian 32-bit number.
    EXPECT_EQ(first.mid(8, 4), QByteArray::fromHex("000927c0"));
    EXPECT_EQ(first.mid(12, 16), record.salt());
    // The first 28 bytes belong to the record and repeat with each sealing; the nonce belongs to
    // the single sealing.
    EXPECT_EQ(first.left(28), second.left(28));
    EXPECT_NE(first.mid(28, 12), second.mid(28, 12)) << "every sealing needs a fresh nonce";
    EXPECT_NE(first, second);

    for (const QByteArray& container : {first, second}) {
        const DocCrypto::Opened opened = DocCrypto::decrypt(container, password);
        EXPECT_EQ(opened.plain, database);
        EXPECT_EQ(opened.crypto.salt(), record.salt());
        EXPECT_EQ(opened.crypto.iterations(), record.iterations());
    }
}

TEST_F(DocCryptoTest, RecordFromOpeningKeepsTheFilesSaltCountAndKeyForLaterSaves)
{
    // A count that is neither the default nor the cheap one, so a record that fell back to a fixed
    // count would be noticed.
    const DocCrypto record = DocCrypto::withIterations(password, 12345);
    const DocCrypto::Opened opened = DocCrypto::decrypt(record.encrypt(database), password);
    EXPECT_EQ(opened.crypto.iterations(), 12345u);

    // Seals again without the password being given: the record that came out of the opening has to
    // carry the key itself.
    const QByteArray resealed = opened.crypto.encrypt(opened.plain);
    // Equal headers mean that the same salt and count were kept. The next line shows that the key
    // still fits them.
    EXPECT_EQ(resealed.left(28), record.encrypt(database).left(28));
    EXPECT_EQ(DocCrypto::decrypt(resealed, password).plain, database);
    EXPECT_EQ(openError(resealed, "Correct horse"), Kind::wrongPassword);
}

TEST_F(DocCryptoTest, OpenedDatabaseIsTheSameSqliteFile)
{
    const QByteArray container = DocCrypto::withIterations(password, cheapCount).encrypt(database);
    ASSERT_TRUE(writeFile(path("work.sqlite"), DocCrypto::decrypt(container, password).plain));
    EXPECT_EQ(accountNames(path("work.sqlite")), QStringList({"Checking", "Savings"}));
}

TEST_F(DocCryptoTest, AlteredContainersFailAsTheUserWouldBeTold)
{
    const QByteArray good = DocCrypto::withIterations(password, cheapCount).encrypt(database);
    const qsizetype end = good.size();
    // Changes the lowest bit of one byte in a copy, the smallest damage possible, and leaves the
    // good container alone for the other cases.
    const auto flip = [&](qsizetype at) {
        QByteArray c = good;
        c[at] = char(c[at] ^ 0x01);
        return c;
    };
    const auto withCount = [&](quint32 count) {
        QByteArray c = good;
        setCount(c, count);
        return c;
    };
    QByteArray lowerMagic = good;
    lowerMagic.replace(0, 8, "qzrtenc1");

    struct Case {
        const char* name;
        QByteArray container;
        QString password;
        std::optional<Kind> expected;
    };
    // Magic, count and length are judged without the key, which is why they have errors of their
    // own. Past those checks only the tag decides, and it can't tell a wrong password from a
    // changed byte, so both give wrongPassword. The offsets at the end count back over the tag:
    // end - 16 is its first byte and end - 17 the last byte of ciphertext. The swapped count turns
    // 0x00002710 into 0x10270000, about 271 million and far out of range.
    const Case cases[] = {
        {"unchanged", good, password, std::nullopt},
        {"wrong password", good, "correct horse ", Kind::wrongPassword},
        {"empty password", good, "", Kind::wrongPassword},
        {"magic in lower case", lowerMagic, password, Kind::notProtected},
        {"last magic byte", flip(7), password, Kind::notProtected},
        {"count 9999", withCount(9999), password, Kind::damaged},
        // Every file was written with 600000; a higher count is refused before any derivation,
        // so a hostile file cannot hold the open for seconds (13.1 million took 13 s).
        {"count 600001", withCount(600001), password, Kind::damaged},
        {"count 13100000", withCount(13100000), password, Kind::damaged},
        {"count 20000000", withCount(20000000), password, Kind::damaged},
        {"count 0", withCount(0), password, Kind::damaged},
        {"count 0xffffffff", withCount(0xffffffffu), password, Kind::damaged},
        {"count 10001 within range", withCount(10001), password, Kind::wrongPassword},
        {"count byte order swapped", withCount(qbswap(cheapCount)), password, Kind::damaged},
        {"first salt byte", flip(12), password, Kind::wrongPassword},
        {"last salt byte", flip(27), password, Kind::wrongPassword},
        {"first nonce byte", flip(28), password, Kind::wrongPassword},
        {"last nonce byte", flip(39), password, Kind::wrongPassword},
        {"first ciphertext byte", flip(40), password, Kind::wrongPassword},
        {"middle ciphertext byte", flip(40 + database.size() / 2), password, Kind::wrongPassword},
        {"last ciphertext byte", flip(end - 17), password, Kind::wrongPassword},
        {"first tag byte", flip(end - 16), password, Kind::wrongPassword},
        {"last tag byte", flip(end - 1), password, Kind::wrongPassword},
        // A sealed database is whole pages: a length that says otherwise is damage, whatever the password.
        {"one byte appended", good + '\0', password, Kind::damaged},
        {"one byte cut off", good.chopped(1), password, Kind::damaged},
        {"one byte cut off, wrong password", good.chopped(1), "guess", Kind::damaged},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported in this round of the loop, including one
        // from inside openError.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openError(c.container, c.password), c.expected);
    }
}

TEST_F(DocCryptoTest, HighestAcceptedCountGetsPastTheCountCheck)
{
    // The count check passing is what matters, so the key is simply wrong for this container.
    QByteArray container = DocCrypto::withIterations(password, cheapCount).encrypt(database);
    // Only the header changes. The key derived with this count differs from the sealing key, and
    // the altered header wouldn't match the tag either.
    setCount(container, DocCrypto::newRecordIterations);
    EXPECT_EQ(openError(container, password), Kind::wrongPassword);
}

TEST_F(DocCryptoTest, SmallestContainerHoldsOnePageOfDatabase)
{
    QByteArray header = DocCrypto::magic() + QByteArray(4, '\0') + QByteArray(16, 's');
    setCount(header, cheapCount);
    // 28 bytes of header and 28 more for nonce and tag make 56, which leaves no room for any
    // ciphertext. Such a container counts as not protected, although its magic is right.
    const QByteArray atLimit = header + QByteArray(28, 'x');
    QByteArray zeroCount = header + QByteArray(29, 'x');
    setCount(zeroCount, 0);

    EXPECT_EQ(openError(atLimit, password), Kind::notProtected);
    EXPECT_EQ(openError(zeroCount, password), Kind::damaged);
    // One byte of database cannot be a database file: no password is asked for in vain.
    EXPECT_EQ(openError(header + QByteArray(29, 'x'), password), Kind::damaged);
    // 512 bytes is SQLite's smallest page. The length is now acceptable, so the opening gets as
    // far as the tag, which these filler bytes don't match.
    EXPECT_EQ(openError(header + QByteArray(28 + 512, 'x'), password), Kind::wrongPassword);

    // Not a SQLite file, yet it opens: sealing and opening look at the length of the image, not at
    // its content.
    const QByteArray page(512, 'z');
    const QByteArray onePage = DocCrypto::withIterations(password, cheapCount).encrypt(page);
    ASSERT_EQ(onePage.size(), 56 + 512);
    EXPECT_EQ(DocCrypto::decrypt(onePage, password).plain, page);
}

TEST_F(DocCryptoTest, OrdinaryDatabaseIsNotProtected)
{
    // A plain database starts with SQLite's own header instead of the magic, so the answer doesn't
    // depend on the password.
    EXPECT_EQ(openError(database, password), Kind::notProtected);
    EXPECT_FALSE(DocCrypto::isEncrypted(path("plain.sqlite")));
}

TEST_F(DocCryptoTest, HostileInputNeverGetsPastItsError)
{
    const QByteArray good = DocCrypto::withIterations(password, cheapCount).encrypt(database);
    const qsizetype n = good.size();

    // Cut at every field boundary and just around it.
    for (qsizetype length : {0, 1, 7, 8, 9, 11, 12, 13, 27, 28, 29, 39, 40, 41, 55, 56}) {
        SCOPED_TRACE(length);
        // Up to 56 bytes there is no ciphertext, so even a beginning with the whole magic is
        // reported as not protected.
        EXPECT_EQ(openError(good.left(length), password), Kind::notProtected);
    }
    // From 57 bytes on there is some ciphertext, but none of these lengths leaves a multiple of
    // 512: 58 - 56 is 2, and n - 1 is one byte short of whole pages.
    for (qsizetype length : std::initializer_list<qsizetype> {57, 58, n - 17, n - 16, n - 15, n - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(openError(good.left(length), password), Kind::damaged);
    }

    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20240515);
    const auto junk = [&](qsizetype size) {
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        return bytes;
    };
    for (qsizetype size : {1, 56, 57, 100, 4096}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(openError(junk(size), password), Kind::notProtected);
        // Magic and size + 48 bytes make size + 56 in all, so size is exactly the length of the
        // ciphertext. The count is random here, and both errors are allowed because it decides
        // whether the opening gets as far as the tag.
        const std::optional<Kind> behindMagic = openError(DocCrypto::magic() + junk(size + 48), password);
        EXPECT_TRUE(behindMagic == Kind::damaged || behindMagic == Kind::wrongPassword);
        QByteArray validCount = DocCrypto::magic() + junk(size + 48);
        setCount(validCount, cheapCount);
        // With a valid count only the length decides. Of the sizes above, 4096 alone is a multiple
        // of 512 and reaches the tag; 1, 56, 57 and 100 are refused as damaged.
        EXPECT_EQ(openError(validCount, password), size % 512 == 0 ? Kind::wrongPassword : Kind::damaged);
    }
}

TEST_F(DocCryptoTest, PasswordsCompareInComposedForm)
{
    struct Case {
        const char* name;
        QString sealedWith;
        QString openedWith;
        bool opens;
    };
    // Canonically equal spellings must give the same key: e followed by U+0301 matches U+00E9, and
    // U+212B matches U+00C5. Compatibility forms such as the ligature U+FB01 aren't folded into
    // plain letters, so they remain different passwords.
    const Case cases[] = {
        {"decomposed opens precomposed", u"Caf\u00e9 r\u00e9sum\u00e9"_s, u"Cafe\u0301 re\u0301sume\u0301"_s,
            true},
        {"precomposed opens decomposed", u"Cafe\u0301"_s, u"Caf\u00e9"_s, true},
        {"angstrom sign opens A with ring", u"\u212b"_s, u"\u00c5"_s, true},
        {"non-Latin text", u"\u30d1\u30b9\u30ef\u30fc\u30c9 \U0001F511"_s,
            u"\u30d1\u30b9\u30ef\u30fc\u30c9 \U0001F511"_s, true},
        {"accent is not ignored", u"Caf\u00e9"_s, "Cafe", false},
        {"compatibility forms stay distinct", u"\ufb01le"_s, "file", false},
        {"empty password", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray container = DocCrypto::withIterations(c.sealedWith, cheapCount).encrypt(database);
        // The key comes from sealedWith, so a password that isn't equivalent shows up as a tag
        // that doesn't match.
        EXPECT_EQ(
            openError(container, c.openedWith), c.opens ? std::nullopt : std::optional(Kind::wrongPassword));
    }
}

TEST_F(DocCryptoTest, KeyIsPbkdf2HmacSha256OfTheComposedUtf8Password)
{
    // Key computed outside this program (PBKDF2-HMAC-SHA256 written out with HMAC in
    // Python, agreeing with hashlib.pbkdf2_hmac) for the UTF-8 bytes of the password,
    // salt 00 01 .. 0f and 10000 rounds.
    const QByteArray key
        = QByteArray::fromHex("64a15d0e15ce585be3e60fa7216806f6a9180a707106011bf2f471bafc479d82");
    QByteArray salt(16, '\0');
    for (int i = 0; i < 16; ++i)
        salt[i] = char(i);
    // DocCrypto takes no part in deriving this key. The opening below succeeds only if decrypt()
    // derives the same 32 bytes from the password, salt and count.
    const QByteArray container = sealWithKey(key, salt, 10000, database);

    const DocCrypto::Opened opened = DocCrypto::decrypt(container, u"Gr\u00fc\u00dfe an Zo\u00eb"_s);
    EXPECT_EQ(opened.plain, database);
    EXPECT_EQ(opened.crypto.salt(), salt);
    // The same password with its accents as separate characters: the key must come from the
    // composed form, whatever form was typed.
    EXPECT_EQ(DocCrypto::decrypt(container, u"Gru\u0308\u00dfe an Zoe\u0308"_s).plain, database);
}

TEST_F(DocCryptoTest, RecordsCopyAndMoveTheirKey)
{
    DocCrypto original = DocCrypto::withIterations(password, cheapCount);
    DocCrypto other = DocCrypto::withIterations("something else", cheapCount);

    const DocCrypto copy(original);
    // other was made from another password and salt, so the assignment has to replace the key
    // together with the salt. A mix of the two would seal a container that the password below
    // can't open.
    other = copy;
    EXPECT_EQ(other.salt(), original.salt());
    EXPECT_EQ(DocCrypto::decrypt(other.encrypt(database), password).plain, database);

    DocCrypto moved(std::move(original));
    EXPECT_EQ(DocCrypto::decrypt(moved.encrypt(database), password).plain, database);
    // Sealing with a moved-from record must throw rather than produce a container under an empty
    // key.
    try {
        original.encrypt(database); // NOLINT(bugprone-use-after-move): a moved-from record holds no key
        ADD_FAILURE() << "a record without a key sealed a container";
    } catch (const DocCrypto::Error& error) {
        EXPECT_EQ(error.kind(), Kind::keyDerivation);
    }
    // Move assignment onto a record that already holds a key; the one moved in must be the one
    // used afterwards.
    other = std::move(moved);
    EXPECT_EQ(DocCrypto::decrypt(other.encrypt(database), password).plain, database);
}

TEST_F(DocCryptoTest, OnlyImagesOfWholeDatabaseUnitsAreSealed)
{
    // Any other image gives a container that decrypt() refuses as damaged: sealing it over a
    // good file would lock its owner out.
    const DocCrypto record = DocCrypto::withIterations(password, cheapCount);
    // Covers an empty image, single bytes, and lengths just beside a multiple of 512, such as 511,
    // 513 and 4097.
    for (const qsizetype size : {0, 1, 28, 511, 513, 1000, 4097}) {
        SCOPED_TRACE(size);
        qsizetype handedOut = 0;
        try {
            // encryptTo() passes its output to the callback, which here only counts bytes. The
            // count must still be 0 after the error: the refusal has to come before any output, or
            // a caller writing to a file would already have begun it.
            record.encryptTo(QByteArray(size, 'p'), [&](const char*, qsizetype n) { handedOut += n; });
            ADD_FAILURE() << "the image was sealed";
        } catch (const DocCrypto::Error& error) {
            EXPECT_EQ(error.kind(), Kind::damaged);
        }
        EXPECT_EQ(handedOut, 0);
    }
    for (const qsizetype size : {512, 1024, 4096}) {
        SCOPED_TRACE(size);
        const QByteArray image(size, 'p');
        EXPECT_EQ(DocCrypto::decrypt(record.encrypt(image), password).plain, image);
    }
}

TEST_F(DocCryptoTest, IsEncryptedLooksOnlyAtTheMagic)
{
    const QByteArray container = DocCrypto::withIterations(password, cheapCount).encrypt(database);
    // A directory exists but has no content to read as a file; it has to give false like a missing
    // file.
    QDir(dir.path()).mkdir("folder");
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // none: nothing is written
        bool encrypted;
    };
    // The whole magic is enough, even with nothing after it, so true doesn't promise that
    // decrypt() will accept the file. Seven bytes are too few, and case matters.
    const Case cases[] = {
        {"container", container, true},
        {"magic alone", QByteArray("QZRTENC1"), true},
        {"seven bytes of magic", QByteArray("QZRTENC"), false},
        {"empty file", QByteArray(), false},
        {"lower-case magic", QByteArray("qzrtenc1") + container.mid(8), false},
        {"sqlite database", database, false},
        {"missing file", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as the file name, which keeps the files apart. For the case
        // without content nothing is written, so its path leads nowhere.
        const QString file = path(QString::fromUtf8(c.name));
        if (c.content) {
            ASSERT_TRUE(writeFile(file, *c.content));
        }
        EXPECT_EQ(DocCrypto::isEncrypted(file), c.encrypted);
    }
    EXPECT_FALSE(DocCrypto::isEncrypted(path("folder")));
    EXPECT_FALSE(DocCrypto::isEncrypted(QString()));
}

// Zero and negative sizes give an empty array instead of an error. Two draws of 32 bytes being
// equal by chance is too unlikely to matter.
TEST(DocCrypto, RandomBytes)
{
    EXPECT_TRUE(DocCrypto::randomBytes(0).isEmpty());
    EXPECT_TRUE(DocCrypto::randomBytes(-1).isEmpty());
    const QByteArray a = DocCrypto::randomBytes(32);
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, DocCrypto::randomBytes(32));
}

// Another implementation of the same container, written with Python's `cryptography`
// package, must read what we write and write what we read.
namespace {

// Takes mode, password in hex, source and target as arguments. AESGCM expects the tag directly
// behind the ciphertext, as the container has it, so data[40:] can be passed whole, with the 28
// header bytes as associated data. A failed assertion or a tag that doesn't match ends the script
// with a non-zero exit code, which is how runPython learns of it.
const char* pythonContainer = R"PY(
import os, struct, sys, unicodedata
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

mode, password_hex, source, target = sys.argv[1:5]
password = unicodedata.normalize("NFC", bytes.fromhex(password_hex).decode("utf-8")).encode("utf-8")

def key(salt, count):
    return PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=count).derive(password)

data = open(source, "rb").read()
if mode == "open":
    header = data[:28]
    assert header[:8] == b"QZRTENC1"
    (count,) = struct.unpack(">I", header[8:12])
    plain = AESGCM(key(header[12:28], count)).decrypt(data[28:40], data[40:], header)
    open(target, "wb").write(plain)
else:
    count = 10000
    salt = os.urandom(16)
    header = b"QZRTENC1" + struct.pack(">I", count) + salt
    nonce = os.urandom(12)
    open(target, "wb").write(header + nonce + AESGCM(key(salt, count)).encrypt(nonce, data, header))
)PY";

bool pythonCryptographyAvailable()
{
    QProcess probe;
    probe.start("python3", {"-c", "import cryptography.hazmat.primitives.ciphers.aead"});
    // False if python3 can't be started, takes longer than 30 seconds or fails the import. The
    // tests that need it are then skipped instead of failing.
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

// Runs the Python side; the password travels as hex so that no locale can mangle it.
bool runPython(const QString& mode, const QString& password, const QString& source, const QString& target)
{
    QProcess python;
    // The arguments go to the program as a list without a shell, so spaces or quotes in the script
    // and the paths need no escaping.
    python.start("python3",
        {"-c", pythonContainer, mode, QString::fromLatin1(password.toUtf8().toHex()), source, target});
    const bool ok = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit
        && python.exitCode() == 0;
    // Python's error output goes into the failure message, since the exit code alone wouldn't tell
    // which step failed.
    if (!ok)
        ADD_FAILURE() << python.readAllStandardError().toStdString();
    return ok;
}

} // namespace

TEST_F(DocCryptoTest, PythonOpensWhatWeSeal)
{
    if (!pythonCryptographyAvailable()) {
        GTEST_SKIP() << "python3 with the cryptography package is not installed";
    }
    const QString secret = u"Gr\u00fc\u00dfe \u2603"_s;
    // Uses the ordinary constructor, so this container has the full count of new files. The script
    // reads that count from the header and doesn't assume one.
    ASSERT_TRUE(writeFile(path("ours.vsm"), DocCrypto(secret).encrypt(database)));
    ASSERT_TRUE(runPython("open", secret, path("ours.vsm"), path("python-opened.sqlite")));
    EXPECT_EQ(readFile(path("python-opened.sqlite")), database);
}

TEST_F(DocCryptoTest, WeOpenWhatPythonSeals)
{
    if (!pythonCryptographyAvailable()) {
        GTEST_SKIP() << "python3 with the cryptography package is not installed";
    }
    // Sealed with u and a separate diaeresis, opened below with the composed letter: both sides
    // have to compose the password before deriving the key.
    ASSERT_TRUE(runPython("seal", u"Gru\u0308\u00dfe \u2603"_s, path("plain.sqlite"), path("theirs.vsm")));
    const QByteArray container = readFile(path("theirs.vsm"));
    EXPECT_TRUE(DocCrypto::isEncrypted(path("theirs.vsm")));

    const DocCrypto::Opened opened = DocCrypto::decrypt(container, u"Gr\u00fc\u00dfe \u2603"_s);
    EXPECT_EQ(opened.plain, database);
    // 10000 is the count the script writes in its seal mode, and the lowest one decrypt() accepts.
    EXPECT_EQ(opened.crypto.iterations(), 10000u);
    // The script draws its salt at random, so the expected value is taken from the container's own
    // header.
    EXPECT_EQ(opened.crypto.salt(), container.mid(12, 16));
    EXPECT_EQ(openError(container, u"Gr\u00fc\u00dfe"_s), Kind::wrongPassword);
}
