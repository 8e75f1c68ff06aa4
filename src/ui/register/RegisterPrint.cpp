#include "register/RegisterPrint.h"

#include "app/Branding.h"
#include "core/Money.h"
#include "editor/TypedDate.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace vesmor::RegisterPrint {

namespace {

// The text cut to `width` characters as a reader counts them, padded with spaces on the right
// (left-aligned) or on the left. A letter with its combining accents, or an emoji made of several
// code points, fills one place: counted by code points it would be padded short and push the
// later columns of its row to the left.
QString fitted(const QString& text, int width, bool right)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int count = 0;
    while (count < width) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++count;
    }
    const QString padding(width - count, QLatin1Char(' '));
    const QString cut = text.left(end);
    return right ? padding + cut : cut + padding;
}

} // namespace

QString text(const Printout& printout)
{
    QString out = printout.title + QStringLiteral("    printed ") + TypedDate::shownDay(printout.today)
        + QStringLiteral("\n\n");
    out += fitted(QStringLiteral("Date"), 10, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Check"), 6, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Payee"), 26, false) + QLatin1Char(' ')
        + fitted(QStringLiteral("Category"), 24, false) + QLatin1Char(' ')
        + fitted(printout.amountTitles.out, 11, true) + QLatin1Char(' ')
        + fitted(printout.amountTitles.in, 11, true) + QLatin1Char(' ');
    if (printout.showBalance)
        out += fitted(QStringLiteral("Balance"), 12, true) + QLatin1Char(' ');
    out += QStringLiteral("Memo\n");
    out += QString(125, QLatin1Char('-')) + QLatin1Char('\n');
    for (const Txn& row : printout.rows) {
        out += fitted(row.displayDate(), 10, false) + QLatin1Char(' ') + fitted(row.checkNo, 6, false)
            + QLatin1Char(' ') + fitted(row.payee, 26, false) + QLatin1Char(' ')
            + fitted(row.categoryDisplay(), 24, false) + QLatin1Char(' ')
            + fitted(row.amountCents < 0 ? Money::format(-row.amountCents) : QString(), 11, true)
            + QLatin1Char(' ')
            + fitted(row.amountCents > 0 ? Money::format(row.amountCents) : QString(), 11, true)
            + QLatin1Char(' ');
        if (printout.showBalance) {
            const auto balance = printout.balances.constFind(row.id);
            out += fitted(balance != printout.balances.constEnd() ? Money::format(*balance) : QString(), 12,
                       true)
                + QLatin1Char(' ');
        }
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
