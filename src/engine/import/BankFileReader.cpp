#include "import/BankFileReader.h"

#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "import/CSVParser.h"

#include <QFileInfo>

namespace vesmor {

namespace {

constexpr qint64 pieceSize = qint64(1) << 20;
constexpr qint64 headSize = qint64(1) << 16;

} // namespace

BankFileReader::BankFileReader(const QString& path, WorkProgress* progress)
    : name_(QFileInfo(path).fileName())
    , file_(path)
    , progress_(progress)
{
    // Opening a pipe waits for its writer, perhaps forever, on the window's thread; a folder or
    // a device has no statement in it either. A missing file is left to open() to name.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        fail(QStringLiteral("It is not an ordinary file."));
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(file_.errorString());
    if (file_.size() > CSVParser::maxTextSize)
        fail(QStringLiteral("The file is larger than 1 GB, far too large for a bank statement."));
    BankFileText::EncodingProbe probe;
    readBytes([&probe](const QByteArray& piece) {
        probe.feed(piece);
        return true;
    });
    encoding_ = probe.encoding();
}

QByteArray BankFileReader::head()
{
    if (!BankFileText::decodesByPieces(encoding_))
        return text();
    QByteArray start;
    readBytes(
        [&start](const QByteArray& piece) {
            start += piece;
            return true;
        },
        headSize);
    return BankFileText::decode(start, encoding_);
}

void BankFileReader::readText(const std::function<void(QByteArrayView)>& take)
{
    if (!BankFileText::decodesByPieces(encoding_)) {
        take(text());
        return;
    }
    readBytes([&](const QByteArray& piece) {
        take(BankFileText::decode(piece, encoding_));
        return true;
    });
}

QByteArray BankFileReader::text()
{
    if (decoded_.isEmpty()) {
        QByteArray bytes;
        bytes.reserve(file_.size());
        readBytes([&bytes](const QByteArray& piece) {
            bytes += piece;
            return true;
        });
        decoded_ = BankFileText::decode(bytes, encoding_);
    }
    return decoded_;
}

bool BankFileReader::mayHold(QByteArrayView mark)
{
    if (encoding_ == BankFileText::Encoding::utf16)
        return true;
    const QByteArray lowerMark = mark.toByteArray().toLower();
    // The end of the last piece goes before the next one, for a mark cut between them.
    QByteArray window;
    bool found = false;
    readBytes([&](const QByteArray& piece) {
        window = window.right(lowerMark.size() - 1) + piece.toLower();
        found = window.contains(lowerMark);
        return !found;
    });
    return found;
}

// Reads the file from its start, up to `limit` bytes when one is given, handing on one piece
// at a time; the piece's buffer is reused for the next one unless `take` keeps it.
void BankFileReader::readBytes(const std::function<bool(const QByteArray&)>& take, qint64 limit)
{
    if (!file_.seek(0))
        fail(file_.errorString());
    QByteArray piece;
    for (qint64 total = 0; limit < 0 || total < limit;) {
        if (progress_)
            progress_->reach(total, file_.size());
        const qint64 want = limit < 0 ? pieceSize : qMin(pieceSize, limit - total);
        piece.resize(want);
        const qint64 got = file_.read(piece.data(), want);
        if (got < 0)
            fail(file_.errorString());
        if (got == 0)
            break;
        piece.resize(got);
        total += got;
        if (!take(piece))
            break;
    }
}

void BankFileReader::fail(const QString& reason) const
{
    throw UserError(QStringLiteral("Could not read “%1”. %2").arg(name_, reason));
}

} // namespace vesmor
