#include "register/RegisterPrint.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

Txn row(qint64 id, qint64 cents, const QString& payee = {}, const QString& memo = {})
{
    Txn txn;
    txn.id = id;
    txn.date = "2025-04-01";
    txn.payee = payee;
    txn.memo = memo;
    txn.amountCents = cents;
    return txn;
}

TEST(RegisterPrintTest, ColumnsAreCutAndPaddedToTheirWidths)
{
    RegisterPrint::Printout printout;
    printout.title = "Visa";
    printout.amountTitles = {"Charge", "Payment"};
    printout.today = "2025-04-15";
    // Each text is too long for its column: 40 letters for 26 places, 31 for 30, and a check
    // number of 7 for 6. The ellipsis takes the last place, which leaves 25, 29 and 5 characters.
    Txn payment = row(1, -1234, QString(40, 'P'), QString(31, 'M'));
    payment.checkNo = "1234567";
    Txn split = row(2, 0);
    split.splitCount = 2;
    Txn transfer = row(3, 500);
    transfer.transferAccount = "Savings";
    printout.rows = {payment, split, transfer};
    const QStringList lines = RegisterPrint::text(printout).split('\n');
    EXPECT_EQ(lines.at(0), "Visa    printed 04/15/2025");
    EXPECT_EQ(lines.at(1), "");
    EXPECT_EQ(lines.at(2),
        "Date       Check  Payee" + QString(22, ' ') + "Category" + QString(17, ' ')
            + "     Charge     Payment Memo");
    EXPECT_EQ(lines.at(3), QString(125, '-'));
    // The columns take 10, 6, 26, 24, 11, 11 and 30 places, 118 together, and the six spaces
    // between them make 124.
    EXPECT_EQ(lines.at(4).size(), 124);
    EXPECT_TRUE(lines.at(4).startsWith("04/01/2025 12345… " + QString(25, 'P') + "… "))
        << "a cut text says so";
    // A negative amount stands without its sign in the first amount column, and the second stays
    // blank.
    EXPECT_TRUE(lines.at(4).contains("      12.34             "));
    EXPECT_TRUE(lines.at(4).endsWith(QString(29, 'M') + "…"));
    EXPECT_TRUE(lines.at(5).contains("Split"));
    EXPECT_TRUE(lines.at(6).contains("[Savings]"));
    EXPECT_TRUE(lines.at(8).startsWith("Vesmor by "));
    EXPECT_TRUE(lines.at(8).contains("  ·  "));
}

TEST(RegisterPrintTest, BalancesAddAColumnAndRowsWithoutOneLeaveItEmpty)
{
    RegisterPrint::Printout printout;
    printout.title = "All Transactions";
    printout.amountTitles = {"Payment", "Deposit"};
    printout.showBalance = true;
    printout.today = "2025-04-15";
    printout.rows = {row(1, -100), row(-5, -100)};
    // Balances are looked up by row id, and -5 has none. Its row keeps the 12 places blank, so
    // both rows are 124 + 12 + 1 = 137 long.
    printout.balances = {{1, -123456}};
    const QStringList lines = RegisterPrint::text(printout).split('\n');
    EXPECT_TRUE(lines.at(2).endsWith("    Deposit      Balance Memo"));
    EXPECT_EQ(lines.at(4).size(), 137);
    EXPECT_TRUE(lines.at(4).contains("   -1,234.56 "));
    EXPECT_EQ(lines.at(5).size(), 137);
    EXPECT_TRUE(lines.at(5).contains(QString(12, ' ') + " "));
}

// Columns line up by the characters a reader sees: a letter with a combining accent, a flag of
// two code points and a family emoji joined by zero-width joiners each fill one place.
TEST(RegisterPrintTest, ComposedCharactersFillOnePlace)
{
    const struct {
        const char* name;
        QString payee;
    } cases[] = {
        {"precomposed", QString::fromUtf8("Caf\u00e9")},
        {"combining accent", QString::fromUtf8("Cafe\u0301")},
        {"flag", QString::fromUtf8("Caf\U0001F1EB\U0001F1F7")},
        {"joined emoji", QString::fromUtf8("Caf\U0001F468\u200D\U0001F469\u200D\U0001F467")},
    };
    RegisterPrint::Printout printout;
    printout.title = "Checking";
    printout.amountTitles = {"Payment", "Deposit"};
    printout.today = "2025-04-15";
    for (const auto& c : cases) {
        printout.rows = {row(1, -1234, c.payee, "Memo")};
        const QString line = RegisterPrint::text(printout).split('\n').at(4);
        // QString counts UTF-16 units, so these payees have sizes 4, 5, 7 and 11 though each shows
        // four characters. Measuring from the payee's end keeps that difference out of the checks.
        const qsizetype payeeEnd = line.indexOf(c.payee) + c.payee.size();
        EXPECT_EQ(line.mid(payeeEnd, 22), QString(22, ' ')) << c.name;
        // The date and check columns with their spaces take 18 places and the payee shows 4, so
        // 102 follow.
        EXPECT_EQ(line.size() - payeeEnd, 124 - 18 - 4) << c.name << ": the later columns keep their places";
    }
    // Cut by what is seen: the accent stays with its letter.
    printout.rows = {row(1, -1234, QString(24, 'x') + QString::fromUtf8("e\u0301") + "zzz")};
    // The payee shows 28 characters in 26 places: 24 x and the accented e, then the ellipsis. A
    // cut after 25 units would part the e from its accent.
    EXPECT_TRUE(RegisterPrint::text(printout).split('\n').at(4).contains(
        QString(24, 'x') + QString::fromUtf8("e\u0301") + "… "));
}

// A figure is never cut: its column widens to the longest one, and the payee and category give
// up the places it takes.
TEST(RegisterPrintTest, LargeFiguresPrintWhole)
{
    RegisterPrint::Printout printout;
    printout.title = "Checking";
    printout.amountTitles = {"Payment", "Deposit"};
    printout.showBalance = true;
    printout.today = "2025-04-15";
    printout.rows = {row(1, 7765775380, QString(40, 'P')), row(2, -1234567800)};
    printout.balances = {{1, 7765775380}, {2, 123456789012345}};
    const QStringList lines = RegisterPrint::text(printout).split('\n');
    EXPECT_TRUE(lines.at(4).contains(" 77,657,753.80 ")) << lines.at(4).toStdString();
    EXPECT_TRUE(lines.at(5).contains(" 12,345,678.00 ")) << lines.at(5).toStdString();
    EXPECT_TRUE(lines.at(5).contains(" 1,234,567,890,123.45 ")) << lines.at(5).toStdString();
    EXPECT_EQ(lines.at(4).size(), lines.at(5).size()) << "the rows keep one width";
    // The amounts need 13 places instead of 11 and the balance 20 instead of 12. Those 2 + 2 + 8 =
    // 12 places come out of payee and category, so the row stays at 137.
    EXPECT_EQ(lines.at(4).size(), 137) << "the payee and category gave up what the figures took";
    EXPECT_TRUE(lines.at(4).contains("PPP… ")) << lines.at(4).toStdString();
}

} // namespace
