// Files a user may choose as a bank file by mistake or by malice, through the same path the File
// menu takes: each ends with a clear message or a review, promptly, and the book is not touched
// until an import is committed.
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"

#include "store/AppStore.h"

#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace vesmor;

namespace {

QByteArray randomBytes(qsizetype size)
{
    QList<quint32> words(size / 4 + 1);
    QRandomGenerator(55).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

const QByteArray oneLineOfx = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM>"
                              "<BANKID>1<ACCTID>2</BANKACCTFROM><BANKTRANLIST><STMTTRN><DTPOSTED>20240302"
                              "<TRNAMT>-4.5<FITID>A1<NAME>SHOP</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS>"
                              "</BANKMSGSRSV1></OFX>";

class HostileBankFiles : public test::StoreFixture {
protected:
    // The book's bytes on disk, and those of its working copy when it has one.
    QByteArray bookBytes() const
    {
        QByteArray bytes = test::readAll(store->dataPath());
        if (!store->workPath().isEmpty() && store->workPath() != store->dataPath())
            bytes += test::readAll(store->workPath());
        return bytes;
    }

    // Opens the path as the File menu does; gives the error shown, "" when a review opened.
    std::string open(const QString& file)
    {
        store->setBankImport(nullptr);
        store->setErrorMessage(std::nullopt);
        openBankFile(*store, file, std::nullopt);
        waitForBankFile();
        if (store->bankImport())
            return "";
        return store->errorMessage().value_or(QStringLiteral("(nothing said)")).toStdString();
    }
};

} // namespace

TEST_F(HostileBankFiles, EachEndsWithAMessageOrAReviewAndLeavesTheBookAlone)
{
    makeAccount("Checking");
    const QByteArray before = bookBytes();

    const char nulCsv[] = "Date,Payee,Amount\n03/02/2024,SH\0OP,-4.50\n\0\0\0\n";
    QByteArray withNuls = oneLineOfx;
    withNuls.replace("SHOP", QByteArray("SH\0OP", 5));
    withNuls.insert(0, QByteArray(3, '\0'));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error; // "" when a review opens
    } files[] = {
        {"empty.ofx", "", "Could not read “empty.ofx”. That file doesn't contain any OFX or QFX data."},
        {"empty.csv", "", "That file has no transactions in it."},
        {"binary.ofx", randomBytes(200000),
            "Could not read “binary.ofx”. That file doesn't contain any OFX or QFX data."},
        {"binary.qfx", "\x89PNG\r\n\x1a\n" + randomBytes(5000),
            "Could not read “binary.qfx”. That file doesn't contain any OFX or QFX data."},
        {"nul.ofx", withNuls, ""},
        {"nul.csv", QByteArray(nulCsv, sizeof nulCsv - 1), ""},
        {"only-nuls.csv", QByteArray(1000, '\0'), "That file has no transactions in it."},
        {"random.csv", randomBytes(5000),
            "“random.csv” isn't a CSV file: it does not hold text. Choose the CSV file your bank exported."},
        {"picture.csv", "\x89PNG\r\n\x1a\n" + randomBytes(5000),
            "“picture.csv” isn't a CSV file: it does not hold text. Choose the CSV file your bank exported."},
    };
    for (const auto& file : files) {
        test::writeFile(path(file.name), file.bytes);
        EXPECT_EQ(open(path(file.name)), file.error) << file.name;
    }
    ASSERT_EQ(open(path("nul.ofx")), "");
    ASSERT_NE(store->bankImport(), nullptr);
    EXPECT_EQ(store->bankImport()->currentRows().size(), 1);

    QDir(folder.path()).mkdir(QStringLiteral("folder.ofx"));
    EXPECT_EQ(open(path("folder.ofx")), "Could not read “folder.ofx”. It is not an ordinary file.");
    // Nobody writes into the pipe: opening it to read would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ofx")).constData(), 0600), 0);
    EXPECT_EQ(open(path("pipe.ofx")), "Could not read “pipe.ofx”. It is not an ordinary file.");
    ASSERT_EQ(::symlink(QFile::encodeName(path("pipe.ofx")).constData(),
                  QFile::encodeName(path("link.csv")).constData()),
        0);
    EXPECT_EQ(open(path("link.csv")), "Could not read “link.csv”. It is not an ordinary file.");
    EXPECT_EQ(open(QStringLiteral("/dev/zero")), "Could not read “zero”. It is not an ordinary file.");

    test::writeFile(path("locked.ofx"), oneLineOfx);
    QFile::setPermissions(path("locked.ofx"), QFileDevice::Permissions());
    // Root reads it all the same.
    if (::geteuid() != 0) {
        EXPECT_EQ(open(path("locked.ofx")), "Could not read “locked.ofx”. Permission denied");
    }

    store->setBankImport(nullptr);
    EXPECT_EQ(bookBytes(), before) << "nothing is written before the user imports";
}
