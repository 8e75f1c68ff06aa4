// Writes a synthetic data file for trying the program or its speed on a big book:
//   make_book TRANSACTIONS OUTPUT.vsm [--accounts N] [--even-shares 1] [--seed N] [--today yyyy-MM-dd]

#include "book/BookGenerator.h"

#include "core/UserError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Returns 2, which tells a bad command line apart from the 1 given when generating the book fails.
int usage()
{
    QTextStream(stderr) << "usage: make_book TRANSACTIONS OUTPUT.vsm [--accounts N] [--seed N] "
                           "[--today yyyy-MM-dd] [--even-shares 1]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // arguments() needs the application object to exist; without the program's name, args.at(0) is
    // TRANSACTIONS.
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Two fixed arguments and then option-value pairs make an even count, which keeps args.at(i +
    // 1) in range: "1000 out.vsm --seed" has three and is refused.
    if (args.size() < 2 || args.size() % 2 != 0)
        return usage();
    vesmor::bench::BookPlan plan;
    bool ok = false;
    plan.transactions = args.at(0).toInt(&ok);
    if (!ok || plan.transactions < 0)
        return usage();
    // A repeated option is taken again, so its last value wins.
    for (qsizetype i = 2; i < args.size(); i += 2) {
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == QLatin1String("--accounts"))
            plan.accounts = value.toInt(&ok);
        else if (option == QLatin1String("--even-shares"))
            plan.evenShares = value.toInt(&ok) != 0;
        else if (option == QLatin1String("--seed"))
            plan.seed = value.toULongLong(&ok);
        else if (option == QLatin1String("--today")) {
            // fromString() has no ok flag: text that doesn't fit the format, or a day such as
            // 2024-02-30, gives an invalid date.
            plan.today = QDate::fromString(value, u"yyyy-MM-dd");
            ok = plan.today.isValid();
        } else
            ok = false;
        // Every branch has set ok afresh, so this one check catches both an unreadable value and
        // an unknown option, before anything is generated.
        if (!ok)
            return usage();
    }
    // Started after parsing, so the printed time covers generating the book alone.
    QElapsedTimer timer;
    timer.start();
    try {
        const vesmor::bench::BookSummary summary = vesmor::bench::generateBook(args.at(1), plan);
        QTextStream(stdout) << args.at(1) << ": " << summary.accounts << " accounts, " << summary.transactions
                            << " transactions, " << summary.splitLines << " split lines, "
                            << summary.valuations << " valuations, " << summary.categories << " categories, "
                            << summary.payees << " payees; largest account " << summary.largestAccountID
                            << " with " << summary.largestAccountRows << " rows; " << timer.elapsed()
                            << " ms\n";
    } catch (const vesmor::UserError& error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    return 0;
}
