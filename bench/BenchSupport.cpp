#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace vesmor::bench {

namespace {

QString bookFolder()
{
    const QString chosen = qEnvironmentVariable("VESMOR_BENCH_BOOKS");
#ifdef VESMOR_BENCH_BOOK_DIR
    const QString folder = chosen.isEmpty() ? QStringLiteral(VESMOR_BENCH_BOOK_DIR) : chosen;
#else
    const QString folder
        = chosen.isEmpty() ? QDir::tempPath() + QStringLiteral("/vesmor-bench-books") : chosen;
#endif
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString scratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + "/vesmor-bench-XXXXXX");
    return dir.path();
}

BookSpec cachedBookSpec(int transactions)
{
    BookSpec spec;
    spec.transactions = transactions;
    return spec;
}

QString cachedBook(int transactions)
{
    const BookSpec spec = cachedBookSpec(transactions);
    const QString path = bookFolder()
        + QStringLiteral("/book-v%1-%2-%3.vsm").arg(bookGeneratorVersion).arg(transactions).arg(spec.seed);
    if (QFileInfo::exists(path))
        return path;
    QTextStream(stderr) << "Writing the synthetic book " << path << " …\n";
    // Written under another name first, so that an interrupted run leaves no half book behind.
    const QString partial = path + QStringLiteral(".partial");
    generateBook(partial, spec);
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        qFatal("Could not move the synthetic book into %s", qPrintable(path));
    return path;
}

} // namespace vesmor::bench
