#include "register/RegisterPrint.h"

#include "app/Branding.h"
#include "core/Money.h"
#include "editor/TypedDate.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

namespace vesmor::RegisterPrint {

namespace {

// The number of places the text fills as a reader counts them: a letter with its combining
// accents, or an emoji made of several code points, fills one place. Counted by code points, it
// would be padded short and push the later columns of its row to the left.
int places(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() >= 0)
        ++count;
    return count;
}

// The text in `width` places, padded with spaces on the right (left-aligned) or on the left. A
// text too long ends with "…" so that the reader sees it was cut.
QString fitted(const QString& text, int width, bool right)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const bool cut = places(text) > width;
    const int kept = cut ? std::max(width - 1, 0) : width;
    qsizetype end = 0;
    int count = 0;
    while (count < kept) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++count;
    }
    QString shown = text.left(end);
    if (cut && width > 0) {
        shown += QChar(0x2026);
        ++count;
    }
    const QString padding(std::max(width - count, 0), QLatin1Char(' '));
    return right ? padding + shown : shown + padding;
}

// The columns of a printout. A figure is never cut: its column widens to the longest one, and
// the payee and category give up the places it takes, down to a readable width.
struct Columns {
    int payee = 26;
    int category = 24;
    int money = 11;
    int balance = 12;
};

QString paymentText(const Txn& row)
{
    return row.amountCents < 0 ? Money::format(-row.amountCents) : QString();
}

QString depositText(const Txn& row)
{
    return row.amountCents > 0 ? Money::format(row.amountCents) : QString();
}

QString balanceText(const Printout& printout, const Txn& row)
{
    const auto balance = printout.balances.constFind(row.id);
    return balance != printout.balances.constEnd() ? Money::format(*balance) : QString();
}

Columns columnsFor(const Printout& printout)
{
    Columns columns;
    const int plainMoney = columns.money;
    const int plainBalance = columns.balance;
    for (const Txn& row : printout.rows) {
        columns.money = std::max({columns.money, places(paymentText(row)), places(depositText(row))});
        if (printout.showBalance)
            columns.balance = std::max(columns.balance, places(balanceText(printout, row)));
    }
    int wider = 2 * (columns.money - plainMoney) + (columns.balance - plainBalance);
    constexpr int readable = 14;
    const int fromPayee = std::min(wider, columns.payee - readable);
    columns.payee -= fromPayee;
    wider -= fromPayee;
    columns.category -= std::min(wider, columns.category - readable);
    return columns;
}

} // namespace

QString text(const Printout& printout)
{
    const Columns columns = columnsFor(printout);
    QString out = printout.title + QStringLiteral("    printed ") + TypedDate::shownDay(printout.today)
        + QStringLiteral("\n\n");
    out += fitted(QStringLiteral("Date"), 10, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Check"), 6, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Payee"), columns.payee, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Category"), columns.category, false) + QLatin1Char(' ')
        + fitted(printout.amountTitles.out, columns.money, true) + QLatin1Char(' ')
        + fitted(printout.amountTitles.in, columns.money, true) + QLatin1Char(' ');
    if (printout.showBalance)
        out += fitted(QStringLiteral("Balance"), columns.balance, true) + QLatin1Char(' ');
    out += QStringLiteral("Memo\n");
    out += QString(125, QLatin1Char('-')) + QLatin1Char('\n');
    for (const Txn& row : printout.rows) {
        out += fitted(row.displayDate(), 10, false) + QLatin1Char(' ') + fitted(row.checkNo, 6, false)
            + QLatin1Char(' ') + fitted(row.payee, columns.payee, false) + QLatin1Char(' ')
            + fitted(row.categoryDisplay(), columns.category, false) + QLatin1Char(' ')
            + fitted(paymentText(row), columns.money, true) + QLatin1Char(' ')
            + fitted(depositText(row), columns.money, true) + QLatin1Char(' ');
        if (printout.showBalance)
            out += fitted(balanceText(printout, row), columns.balance, true) + QLatin1Char(' ');
        out += fitted(row.memo, 30, false) + QLatin1Char('\n');
    }
    out += QStringLiteral("\nVesmor by ") + Branding::makerName() + QStringLiteral("  ·  ")
        + Branding::websiteURL().toString() + QLatin1Char('\n');
    return out;
}

void print(const Printout& printout, QWidget* parent)
{
    // A printer of its own: the settings of other printouts are left as they were.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Register"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(7.5);
    mono.setWeight(QFont::Normal);
    document.setDefaultFont(mono);
    document.setPlainText(text(printout));
    document.print(&printer);
}

} // namespace vesmor::RegisterPrint
