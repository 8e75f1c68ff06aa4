/*
 * Builds the text of a QIF file in memory: a category list, an account list, then one block of
 * transactions per account. Every record is a run of lines opened by a one-letter field code and
 * closed by "^". Amounts, payees and record shapes come from one pseudo-random sequence with a
 * fixed start, so a given transaction count yields the same text from run to run.
 */
#include "book/QifBook.h"

#include <iterator>

namespace vesmor::bench {

namespace {

class QifBook {
public:
    explicit QifBook(int transactions)
        : transactions_(transactions)
    {
    }

    // Appends to out_ and advances seed_ without resetting either, so an object is good for one
    // call.
    QByteArray text()
    {
        // A rough size per transaction, reserved up front to spare repeated regrowth; a longer
        // text still fits.
        out_.reserve(qsizetype(transactions_) * 110);
        line("!Type:Cat");
        for (const char* category : categories) {
            line(QByteArray("N") + category);
            line("DImported category");
            // The prefix test also catches "Salary:Bonus", so parent and child are both marked as
            // income.
            line(QByteArray(category).startsWith("Salary") ? "I" : "E");
            line("^");
        }
        line("!Option:AutoSwitch");
        line("!Account");
        for (const Account& account : accounts) {
            line(QByteArray("N") + account.name);
            line(QByteArray("T") + account.type);
            line("B1,234.56");
            line("^");
        }
        line("!Clear:AutoSwitch");
        const int perAccount = transactions_ / int(std::size(accounts));
        for (int a = 0; a < int(std::size(accounts)); ++a) {
            // The last account takes the division's remainder: 10003 transactions give four
            // accounts 2000 each and the last 2003. Below five, all land in the last.
            const int count = a + 1 < int(std::size(accounts)) ? perAccount : transactions_ - perAccount * a;
            line("!Account");
            line(QByteArray("N") + accounts[a].name);
            line(QByteArray("T") + accounts[a].type);
            line("^");
            line(QByteArray("!Type:") + accounts[a].type);
            for (int i = 0; i < count; ++i)
                transaction(i, count);
        }
        return out_;
    }

private:
    struct Account {
        const char* name;
        const char* type;
    };
    static constexpr Account accounts[] = {
        {"Everyday Checking", "Bank"},
        {"Rainy Day Savings", "Bank"},
        {"Travel Card", "CCard"},
        {"Wallet", "Cash"},
        {"House", "Oth A"},
    };
    // Parents stand before their children, so the category list declares "Food" ahead of
    // "Food:Groceries".
    static constexpr const char* categories[] = {"Food", "Food:Groceries", "Food:Dining", "Auto", "Auto:Fuel",
        "Auto:Service", "Utilities", "Utilities:Power", "Utilities:Water", "Household", "Medical", "Gifts",
        "Salary", "Salary:Bonus", "Rent", "Travel", "Travel:Lodging", "Education", "Insurance", "Taxes"};

    // Linear congruential step, wrapping modulo 2^32. The low bits of such a sequence repeat
    // quickly, hence the shift. The bound must not be zero. Every draw moves the shared state, so
    // adding or reordering a call changes all later rows.
    quint32 random(quint32 bound)
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % bound;
    }

    void line(const QByteArray& text)
    {
        out_ += text;
        out_ += '\n';
    }

    // Groups thousands with commas; adding 100 and dropping the first digit keeps the cents two
    // digits wide. For -1234507: "12,345", then 107 becomes "07", giving "-12,345.07".
    static QByteArray amount(qint64 cents)
    {
        const qint64 magnitude = cents < 0 ? -cents : cents;
        QByteArray units = QByteArray::number(magnitude / 100);
        for (qsizetype i = units.size() - 3; i > 0; i -= 3)
            units.insert(i, ',');
        return (cents < 0 ? "-" : "") + units + '.' + QByteArray::number(100 + magnitude % 100).mid(1);
    }

    void transaction(int index, int count)
    {
        // Dates run forward over 24 years, as an account's register does.
        const int day = int(qint64(index) * 24 * 365 / qMax(count, 1));
        const int year = 2000 + day / 365;
        const int month = 1 + (day % 365) / 31 % 12;
        // Stays within 1 to 28, so the day exists in every month, February included.
        const int dayOfMonth = 1 + day % 28;
        line("D" + QByteArray::number(month) + '/' + QByteArray::number(dayOfMonth) + '\''
            + QByteArray::number(year % 100).rightJustified(2, '0'));
        const qint64 cents = random(10) == 0 ? qint64(random(500000)) : -qint64(random(30000) + 1);
        line("T" + amount(cents));
        line(random(4) == 0 ? "C" : "CX");
        if (random(5) == 0)
            line("N" + QByteArray::number(1000 + index % 9000));
        line("P" + QByteArray(payees[random(std::size(payees))]) + ' ' + QByteArray::number(random(40)));
        if (random(3) == 0)
            line("MReceipt " + QByteArray::number(index));
        const quint32 shape = random(20);
        if (shape < 2) {
            // Split: the lines add up to the amount.
            const int lines = 2 + int(random(2));
            qint64 left = cents;
            for (int i = 0; i < lines; ++i) {
                // Halving truncates, and the last line takes what is left: -101 over three lines
                // gives -50, -25 and -26.
                const qint64 part = i + 1 < lines ? left / 2 : left;
                left -= part;
                line(QByteArray("S") + categories[random(std::size(categories))]);
                if (i == 0)
                    line("EPart " + QByteArray::number(i + 1));
                line("$" + amount(part));
            }
        } else if (shape == 2) {
            // Square brackets mark a transfer to the named account rather than a category.
            line(QByteArray("L[") + accounts[random(std::size(accounts))].name + ']');
        } else {
            line(QByteArray("L") + categories[random(std::size(categories))]
                + (random(10) == 0 ? "/Vacation" : ""));
        }
        line("^");
    }

    static constexpr const char* payees[] = {"Corner Grocery", "Fuel Stop", "City Power", "Water Works",
        "Bookshop", "Pharmacy", "Cafe Aurora", "Hardware Barn", "Employer Ltd", "Landlord"};

    const int transactions_;
    quint32 seed_ = 20240101u;
    QByteArray out_;
};

} // namespace

QByteArray qifBook(int transactions)
{
    return QifBook(transactions).text();
}

} // namespace vesmor::bench
