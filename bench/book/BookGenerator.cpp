/*
 * Writes a synthetic household account book into a fresh SQLite file and returns counts of what it
 * holds. generateBook clears the old file, creates the schema, drops the indices, lets Writer fill
 * the tables, builds the indices again and commits; summarize then counts the stored rows. Writer
 * hands its work on through its members: categories feed the payees, accounts and payees feed the
 * events, events become transaction rows, and the row tallies decide which accounts get
 * reconciliations, so its steps must run in their given order. Chance comes from one generator
 * seeded by the plan, while each event carries a seed of its own for its details.
 */
#include "BookGenerator.h"

#include "core/AccountKind.h"
#include "database/Database.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vesmor::bench {

namespace {

// splitmix64: tiny, fast, and the same sequence on every compiler and standard library, which
// the distributions of <random> do not promise.
class Random {
public:
    explicit Random(quint64 seed)
        : state_(seed)
    {
    }
    // Unsigned arithmetic wraps at 2^64, which the generator relies on. The step is added before
    // the mixing, so a seed of 0 works like any other.
    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to n - 1: with n = 5, a shifted value of 17 gives 2. For n of 1 or less
    // the answer is 0 and nothing is drawn, so the generator does not advance.
    int below(int n) { return n <= 1 ? 0 : int((next() >> 11) % quint64(n)); }
    // Both ends are included: between(2, 5) is 2 + below(4), so 2, 3, 4 or 5.
    int between(int low, int high) { return low + below(high - low + 1); }
    // The top 53 bits divided by 2^53 fit a double exactly, so the result can be 0 but never 1.
    // WeightedPick depends on that upper limit.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

private:
    quint64 state_;
};

// Picks index i with probability proportional to weights[i].
class WeightedPick {
public:
    // Stores running totals in place of the weights: 10, 5 and 0.6 become 10, 15 and 15.6. There
    // must be at least one weight, as the pick reads the last total.
    explicit WeightedPick(const std::vector<double>& weights)
    {
        double total = 0;
        for (double w : weights)
            cumulative_.push_back(total += w);
    }
    int operator()(Random& random) const
    {
        const double x = random.unit() * cumulative_.back();
        // The first total above x marks the pick: with totals 10, 15 and 15.6, an x of 12 gives
        // index 1. As x stays below the last total, the index is always in range, and an entry of
        // weight 0 can never be chosen.
        return int(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

// Children are named relative to the top, and a colon inside a child makes a third level:
// "Service:Tires" under "Auto" is stored as "Auto:Service:Tires". A branch's income flag holds for
// its top and all its children.
struct CategoryBranch {
    const char* top;
    bool income;
    std::vector<const char*> children;
};

// About two hundred categories in two and three levels, the shape of a household's list.
const std::vector<CategoryBranch>& categoryBranches()
{
    static const std::vector<CategoryBranch> branches = {
        {"Salary", true, {"Gross Pay", "Bonus", "Overtime", "Commission", "Vacation Pay"}},
        {"Investment Income", true,
            {"Dividends", "Interest", "Capital Gains", "Capital Gains:Long Term",
                "Capital Gains:Short Term"}},
        {"Other Income", true,
            {"Gifts Received", "Refunds", "Rental Income", "Side Work", "Tax Refund", "Cash Back"}},
        {"Auto", false,
            {"Fuel", "Insurance", "Loan Payment", "Parking", "Registration", "Service", "Service:Tires",
                "Service:Oil Change", "Tolls", "Car Wash"}},
        {"Bills", false,
            {"Cable", "Electric", "Gas", "Internet", "Mobile Phone", "Water", "Trash", "Streaming",
                "Streaming:Music", "Streaming:Video"}},
        {"Business", false, {"Office Supplies", "Travel", "Meals", "Software", "Postage", "Equipment"}},
        {"Charity", false, {"Church", "Donations", "Sponsorships"}},
        {"Childcare", false,
            {"Daycare", "Babysitting", "Allowance", "Activities", "Activities:Sports",
                "Activities:Music Lessons", "School Supplies", "Tuition"}},
        {"Clothing", false, {"Adults", "Kids", "Shoes", "Dry Cleaning", "Accessories"}},
        {"Education", false, {"Books", "Tuition", "Student Loan", "Courses", "Fees"}},
        {"Entertainment", false,
            {"Movies", "Concerts", "Games", "Hobbies", "Sports Events", "Books", "Music", "Museums"}},
        {"Fees", false, {"Bank Fees", "Finance Charge", "Late Fees", "ATM Fees", "Annual Fee"}},
        {"Food", false,
            {"Groceries", "Dining Out", "Coffee Shops", "Fast Food", "Alcohol", "Delivery",
                "Dining Out:Lunch", "Dining Out:Dinner"}},
        {"Gifts", false, {"Birthdays", "Holidays", "Weddings", "Flowers"}},
        {"Health", false,
            {"Doctor", "Dentist", "Eye Care", "Pharmacy", "Insurance", "Fitness", "Fitness:Gym",
                "Fitness:Classes", "Therapy", "Hospital"}},
        {"Home", false,
            {"Mortgage", "Rent", "Repairs", "Improvement", "Furniture", "Garden", "Cleaning", "Supplies",
                "Insurance", "HOA Dues", "Property Tax", "Utilities", "Utilities:Heating Oil", "Security"}},
        {"Insurance", false, {"Life", "Umbrella", "Disability", "Renters"}},
        {"Interest Exp", false, {"Mortgage Interest", "Credit Card Interest", "Loan Interest"}},
        {"Misc", false, {"Cash", "Unknown", "Reimbursable", "Lost"}},
        {"Personal Care", false, {"Hair", "Cosmetics", "Spa", "Toiletries"}},
        {"Pets", false, {"Food", "Vet", "Grooming", "Supplies", "Boarding"}},
        {"Shopping", false,
            {"Electronics", "Hardware", "Online", "Department Store", "Hobbies", "Books", "Household"}},
        {"Taxes", false,
            {"Federal", "State", "Local", "Social Security", "Medicare", "Property", "Prior Year",
                "Tax Prep"}},
        {"Travel", false,
            {"Airfare", "Hotel", "Rental Car", "Vacation", "Vacation:Activities", "Vacation:Meals", "Train",
                "Taxi", "Baggage Fees"}},
        {"Utilities", false, {"Electricity", "Water", "Sewer", "Natural Gas"}},
    };
    return branches;
}

const char* const payeeFirst[] = {"Corner", "Blue", "Harbor", "Summit", "Maple", "Golden", "Silver", "Green",
    "North", "South", "River", "Oak", "Pine", "Cedar", "Sunset", "Lakeside", "Union", "Central", "Metro",
    "Village", "City", "Country", "Main Street", "Highland", "Valley", "Bay", "Crown", "Liberty", "Eagle",
    "Prairie", "Coastal", "Red Rock", "Stone", "Willow", "Pioneer", "Star", "Royal", "First", "Evergreen",
    "Orchard"};
const char* const payeeSecond[] = {"Grocery", "Market", "Cafe", "Bakery", "Pharmacy", "Hardware", "Diner",
    "Books", "Fitness", "Dental", "Auto Care", "Fuel", "Pizza", "Deli", "Florist", "Pet Supply", "Cleaners",
    "Outfitters", "Electric", "Water Co", "Insurance", "Clinic", "Cinema", "Salon", "Bistro", "Garden Center",
    "Tire & Lube", "Furniture", "Optical", "Coffee", "Wine & Spirits", "Sports", "Toys", "Music", "Hotel",
    "Airlines", "Taxi", "Parking", "Vet", "Tutoring"};
// The repeated empty strings are weights: four of the twelve entries are empty, so about a third
// of the drawn names get no suffix.
const char* const payeeThird[]
    = {"", "", "", "", " Inc", " LLC", " & Co", " Express", " Online", " Outlet", " #2", " Store 14"};
const char* const transferPayees[]
    = {"Online Transfer", "Payment - Thank You", "Transfer", "Automatic Payment", "Contribution"};
const char* const memos[] = {"weekly shop", "birthday", "reimbursable", "cash back 20.00", "online order",
    "monthly", "annual fee", "see receipt", "split with roommate", "deposit", "for the trip",
    "returned later", "auto-pay", "gift card", "quarterly"};
const char* const tags[] = {"Vacation", "Business", "Reimbursable", "Tax Deductible", "Kids", "Home Office",
    "Gift", "Medical", "Wedding", "Renovation", "Pets", "Charity"};
const char* const institutions[] = {"Harbor", "Summit", "Pioneer", "Lakeside", "Granite", "Evergreen",
    "Meridian", "Beacon", "Keystone", "Redwood"};

// The households's accounts cycle through these kinds, so every size has every group.
struct AccountPlan {
    AccountKind kind;
    const char* label;
    double weight; // share of ordinary transactions
};
const AccountPlan accountPlans[] = {
    {AccountKind::checking, "Checking", 10},
    {AccountKind::creditCard, "Visa", 5},
    {AccountKind::savings, "Savings", 0.6},
    {AccountKind::investment, "Brokerage", 0.4},
    {AccountKind::mortgage, "Mortgage", 0.15},
    {AccountKind::k401, "401(k)", 0.2},
    {AccountKind::creditCard, "Mastercard", 3},
    {AccountKind::checking, "Joint Checking", 4},
    {AccountKind::loanAuto, "Auto Loan", 0.15},
    {AccountKind::ira, "Roth IRA", 0.2},
    {AccountKind::moneyMarket, "Money Market", 0.3},
    {AccountKind::cash, "Wallet", 1.2},
    {AccountKind::loanStudent, "Student Loan", 0.15},
    {AccountKind::creditCard, "Store Card", 1.5},
    {AccountKind::retirement, "Pension", 0.1},
    {AccountKind::savings, "Emergency Fund", 0.3},
    {AccountKind::lineOfCredit, "Line of Credit", 0.4},
    {AccountKind::asset, "House", 0.05},
    {AccountKind::plan529, "College 529", 0.1},
};

// A payee keeps one usual category and one typical amount, so that its transactions resemble each
// other.
struct Payee {
    QString name;
    int category = 0; // index into the category names
    double scale = 0; // typical amount in cents
    bool income = false;
};

// What later steps need to know of an account already stored. Events refer to it by its position
// in the list, the database by its id, and the other side of a transfer by its name.
struct Account {
    qint64 id = 0;
    QString name;
    AccountKind kind = AccountKind::checking;
    double weight = 0;
    // Counted up as checks are written, so an account's check numbers rise in the order of entry,
    // not of date.
    int nextCheck = 1001;
    // Transaction rows written so far, both sides of a transfer counted; 0 until writeTransactions
    // runs.
    qint64 rows = 0;
};

enum class EventKind : quint8 { plain, split, transfer };

// One entry of the register before it is written: ids follow the order entries were made,
// which is mostly but not always the order of their dates.
struct Event {
    int day = 0; // days after the first day of the book
    // Sort key for the order of entry, in quarters of a day; see makeEvents.
    int entryKey = 0;
    EventKind kind = EventKind::plain;
    int account = 0;
    int other = 0; // the other account of a transfer
    // Index into payees_, except for a transfer, where it is an index into transferPayees.
    int payee = 0;
    qint64 cents = 0;
    quint64 seed = 0; // everything else about the event, drawn when it is written
};

// Grows with the square root of the size: 10,000 transactions give 8 + 3 = 11 accounts, 100,000
// give 18 and 1,000,000 give 39.
int defaultAccountCount(int transactions)
{
    return 8 + int(std::sqrt(transactions / 1000.0));
}

// The institution follows from the index and the four digits are drawn, so index 0 with the label
// Checking might become "Harbor Checking 4821".
QString accountName(const AccountPlan& plan, int index, Random& random)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(institutions[index % std::size(institutions)]),
            QString::fromLatin1(plan.label))
        .arg(random.between(1000, 9999));
}

// Good for one write() on an empty book, since each step appends to the lists below. The plan is
// held by reference and must outlive the writer.
class Writer {
public:
    Writer(Database& db, const BookPlan& plan)
        : db_(db)
        , plan_(plan)
        , random_(plan.seed)
        , first_(plan.today.addYears(-10).addDays(1))
        , historyDays_(int(first_.daysTo(plan.today)) + 1)
    {
        // Dates are formatted once here, since writing each row looks one up. The last day of
        // history is today, at index historyDays_ - 1; the 31 extra days leave room for entries
        // dated ahead, which reach index historyDays_ + 20. For a today of 2025-06-30 the book
        // starts on 2015-07-01 and has 3653 days.
        for (int d = 0; d < historyDays_ + 31; ++d)
            days_.append(first_.addDays(d).toString(u"yyyy-MM-dd"));
    }

    void write()
    {
        // The steps draw from the same random_ in turn, so one more draw in an early step changes
        // everything drawn after it, even with the same seed.
        writeCategories();
        writeAccounts();
        makePayees();
        writeTags();
        std::vector<Event> events = makeEvents();
        writeTransactions(events);
        writeValuations();
        writeReconciliations();
        writeImportChecks();
        writeAttachments();
    }

private:
    void writeCategories()
    {
        Database::Statement insert = db_.prepare(
            "INSERT INTO categories(name, description, is_income, is_tax) VALUES (?, '', ?, ?)");
        for (const CategoryBranch& branch : categoryBranches()) {
            const QString top = QString::fromLatin1(branch.top);
            addCategory(insert, top, branch.income);
            for (const char* child : branch.children) {
                const QString name = top + QLatin1Char(':') + QString::fromLatin1(child);
                addCategory(insert, name, branch.income);
            }
        }
    }

    void addCategory(Database::Statement& insert, const QString& name, bool income)
    {
        // Tax categories are the whole Taxes branch and the whole Charity branch. "Home:Property
        // Tax" is not one, as it neither starts with "Taxes" nor contains "Charity".
        const bool tax = name.startsWith(QLatin1String("Taxes")) || name.contains(QLatin1String("Charity"));
        insert.bind({name, income ? 1 : 0, tax ? 1 : 0});
        insert.step();
        // The pools hold positions in categories_, so the name has to be appended before its
        // position is taken as size - 1. Nothing may reorder categories_ afterwards.
        categories_.append(name);
        (income ? incomeCategories_ : expenseCategories_).append(int(categories_.size() - 1));
    }

    void writeAccounts()
    {
        // A positive count in the plan wins; otherwise the count follows from the number of
        // transactions.
        const int count = plan_.accounts > 0 ? plan_.accounts : defaultAccountCount(plan_.transactions);
        Database::Statement insert = db_.prepare(
            "INSERT INTO accounts(name, kind, description, credit_limit_cents, hide_lists, hide_reports)"
            " VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const AccountPlan& plan = accountPlans[i % std::size(accountPlans)];
            Account account;
            account.kind = plan.kind;
            account.name = accountName(plan, i, random_);
            // Later copies of a kind are smaller books of their own.
            account.weight = plan_.evenShares ? 1.0 : plan.weight / (1 + i / int(std::size(accountPlans)));
            // Only these kinds get a credit limit, from 2,000.00 to 15,000.00 in steps of 100.00;
            // the others store NULL and draw nothing.
            const bool card = plan.kind == AccountKind::creditCard || plan.kind == AccountKind::lineOfCredit;
            insert.bind({account.name, AccountKinds::rawValue(plan.kind),
                i % 3 == 0 ? QStringLiteral("Opened in branch") : QString(),
                card ? DbValue(qint64(random_.between(20, 150)) * 10000) : DbValue(),
                i == count - 1 ? 1 : 0, // a closed account, kept out of lists
                i == count - 2 ? 1 : 0});
            insert.step();
            // The id must be read before any other insert on this connection, or it would belong
            // to another row.
            account.id = db_.lastInsertRowId();
            accounts_.push_back(account);
        }
    }

    // Fills payees_ with distinct names and prepares the pick that favours the early ones.
    void makePayees()
    {
        const int count = 3000;
        QSet<QString> seen;
        std::vector<double> weights;
        while (int(payees_.size()) < count) {
            Payee payee;
            payee.name = QString::fromLatin1(payeeFirst[random_.below(int(std::size(payeeFirst)))])
                + QLatin1Char(' ')
                + QString::fromLatin1(payeeSecond[random_.below(int(std::size(payeeSecond)))])
                + QString::fromLatin1(payeeThird[random_.below(int(std::size(payeeThird)))]);
            // A name already taken gets a number. If that is taken too, the draw is dropped before
            // anything is added, which keeps weights and payees_ the same length.
            if (seen.contains(payee.name))
                payee.name += QStringLiteral(" %1").arg(random_.between(2, 999));
            if (seen.contains(payee.name))
                continue;
            seen.insert(payee.name);
            payee.income = random_.chance(0.04);
            const QList<int>& pool = payee.income ? incomeCategories_ : expenseCategories_;
            payee.category = pool.at(random_.below(int(pool.size())));
            payee.scale = std::exp(random_.unit() * 6.5) * 300; // 3.00 to about 2,000.00
            if (payee.income)
                payee.scale *= 8;
            // Weights fall off with rank: the first payee has 1, the tenth 1 / 10^0.95, about
            // 0.11. A few payees thus fill much of the book and many turn up rarely. The size is
            // read before the push, so ranks start at 1 and never divide by 0.
            weights.push_back(1.0 / std::pow(double(payees_.size() + 1), 0.95));
            payees_.push_back(payee);
        }
        payeePick_ = std::make_unique<WeightedPick>(weights);
    }

    void writeTags()
    {
        Database::Statement insert = db_.prepare("INSERT INTO tag_list(name) VALUES (?)");
        for (const char* tag : tags) {
            insert.bind({tag});
            insert.step();
        }
    }

    // Draws the events in memory and returns them in the order they are to be written. A transfer
    // counts as two rows, so the events together make exactly the planned number of transaction
    // rows.
    std::vector<Event> makeEvents()
    {
        std::vector<double> weights;
        std::vector<int> checking;
        std::vector<int> targets;
        for (int i = 0; i < int(accounts_.size()); ++i) {
            weights.push_back(accounts_[i].weight);
            // The first account is a checking account in every plan, so the checking list is never
            // empty. The target list is empty in a book of one account, which then gets no
            // transfers.
            if (accounts_[i].kind == AccountKind::checking)
                checking.push_back(i);
            else
                targets.push_back(i);
        }
        const WeightedPick accountPick(weights);
        std::vector<Event> events;
        events.reserve(size_t(plan_.transactions));
        qint64 rows = 0;
        while (rows < plan_.transactions) {
            Event event;
            // About one row in a hundred is entered ahead of its date.
            event.day
                = random_.chance(0.008) ? historyDays_ + random_.below(21) : random_.below(historyDays_);
            // Details drawn from this seed belong to the event, so they stay the same wherever
            // sorting puts it.
            event.seed = random_.next();
            const double kind = random_.unit();
            // About 5.3% of events are transfers. When only one row is left or there are no
            // targets, the same draw falls through and becomes a split, as it is also below 0.16.
            if (kind < 0.053 && rows + 2 <= plan_.transactions && !targets.empty()) {
                event.kind = EventKind::transfer;
                // Both sides are picked evenly, without the account weights; those steer only
                // plain and split events.
                event.account = checking[random_.below(int(checking.size()))];
                event.other = targets[random_.below(int(targets.size()))];
                event.payee = random_.below(int(std::size(transferPayees)));
                // Negative because the money leaves the checking account: from 10.00 to about
                // 10,966.00, with small sums more common than large ones.
                event.cents = -qint64(std::exp(random_.unit() * 7) * 1000);
                rows += 2;
            } else {
                event.kind = kind < 0.16 ? EventKind::split : EventKind::plain;
                event.account = accountPick(random_);
                event.payee = (*payeePick_)(random_);
                const Payee& payee = payees_[size_t(event.payee)];
                // Half to one and a half times the typical amount; the added cent keeps it from
                // being zero. A scale of 2000 and a draw of 0.25 give 2000 * 0.75 + 1 = 1501.
                const qint64 cents = qint64(payee.scale * (0.5 + random_.unit())) + 1;
                event.cents = payee.income ? cents : -cents;
                rows += 1;
            }
            // Most rows are entered in date order; some are caught up weeks or months later.
            event.entryKey = event.day * 4 + random_.below(4);
            // Four key steps make one day, so this is a delay of 20 to 400 days. An event of day
            // 100 has a key of 400 to 403; 30 days late it has 520 to 523 and sorts among those of
            // day 130, while its date stays day 100.
            if (random_.chance(0.02))
                event.entryKey += 4 * random_.between(20, 400);
            events.push_back(event);
        }
        // Stable, so events with equal keys keep the order they were drawn in and the result does
        // not depend on the library's sort.
        std::stable_sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.entryKey < b.entryKey; });
        return events;
    }

    // The mark depends on age. Entries dated after today have none and draw nothing; those of the
    // last 45 days have "*" half the time; of the older ones 97% have "X", 2% "*" and 1% none.
    QString cleared(int day, Random& random) const
    {
        if (day > historyDays_ - 1)
            return QString();
        if (day < historyDays_ - 45) {
            const double x = random.unit();
            return x < 0.97 ? QStringLiteral("X") : x < 0.99 ? QStringLiteral("*") : QString();
        }
        return random.chance(0.5) ? QStringLiteral("*") : QString();
    }

    QString tagText(Random& random) const
    {
        const double x = random.unit();
        if (x < 0.08)
            return QString::fromLatin1(tags[random.below(int(std::size(tags)))]);
        // Two tags are joined by a comma without a space. One comes from the first six and one
        // from the last six, so they always differ; the list needs at least twelve entries for
        // this.
        if (x < 0.10) {
            return QString::fromLatin1(tags[random.below(6)]) + QLatin1Char(',')
                + QString::fromLatin1(tags[6 + random.below(6)]);
        }
        return QString();
    }

    // Turns each event into rows: one for a plain entry, two for a transfer, one plus its lines
    // for a split. Rows are inserted in list order, so a later entry gets a higher id even when
    // its date is earlier.
    void writeTransactions(const std::vector<Event>& events)
    {
        Database::Statement insert = db_.prepare(
            "INSERT INTO transactions(account_id, date, check_no, payee, memo, amount_cents, cleared,"
            " category, tag, transfer_account, split_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Database::Statement split = db_.prepare("INSERT INTO splits(txn_id, category, tag, transfer_account, "
                                                "memo, amount_cents) VALUES (?, ?, ?, '', ?, ?)");
        for (const Event& event : events) {
            Random random(event.seed);
            Account& account = accounts_[size_t(event.account)];
            const QString& day = days_.at(event.day);
            const QString memo = random.chance(0.12)
                ? QString::fromLatin1(memos[random.below(int(std::size(memos)))])
                : QString();
            if (event.kind == EventKind::transfer) {
                Account& other = accounts_[size_t(event.other)];
                const QString payee = QString::fromLatin1(transferPayees[event.payee]);
                // Drawn once and used for both rows, so the two sides of a transfer agree on their
                // mark as they do on day, payee and memo.
                const QString mark = cleared(event.day, random);
                insert.bind({account.id, day, QString(), payee, memo, event.cents, mark, QString(), QString(),
                    other.name, 0});
                insert.step();
                // The partner row has the negated amount and names the first account, so the two
                // sum to zero. No id links them: each side holds only the other account's name.
                insert.bind({other.id, day, QString(), payee, memo, -event.cents, mark, QString(), QString(),
                    account.name, 0});
                insert.step();
                ++account.rows;
                ++other.rows;
                continue;
            }
            const Payee& payee = payees_[size_t(event.payee)];
            QString check;
            // Only money leaving a checking account can carry a check number, and about one such
            // row in 25 does.
            if (account.kind == AccountKind::checking && event.cents < 0 && random.chance(0.04))
                check = QString::number(account.nextCheck++);
            const QString tag = tagText(random);
            if (event.kind == EventKind::plain) {
                const QList<int>& pool = payee.income ? incomeCategories_ : expenseCategories_;
                const int category
                    = random.chance(0.85) ? payee.category : pool.at(random.below(int(pool.size())));
                // A few rows are left uncategorised, as downloads often are.
                const QString categoryName = random.chance(0.03) ? QString() : categories_.at(category);
                insert.bind({account.id, day, check, payee.name, memo, event.cents,
                    cleared(event.day, random), categoryName, tag, QString(), 0});
                insert.step();
                ++account.rows;
                continue;
            }
            const int lines = random.between(2, 5);
            // The row of a split has the full amount, an empty category and its number of lines;
            // the categories are on the lines.
            insert.bind({account.id, day, check, payee.name, memo, event.cents, cleared(event.day, random),
                QString(), tag, QString(), lines});
            insert.step();
            ++account.rows;
            // Read before the lines are inserted, since each of them changes the last id.
            const qint64 txnID = db_.lastInsertRowId();
            qint64 left = event.cents;
            for (int line = 0; line < lines; ++line) {
                // Each line but the last takes up to half of the full amount, and the last takes
                // what is left, so the lines add up to the cent. For -10000 in three lines, draws
                // of 0.5 and 0.8 give -2500 and -4000, leaving -3500. With four or five lines the
                // earlier ones can exceed the total, and the last then has the opposite sign.
                const qint64 cents
                    = line == lines - 1 ? left : qint64(double(event.cents) * random.unit() / 2);
                left -= cents;
                const QList<int>& pool = payee.income && line > 0 ? expenseCategories_
                    : payee.income                                ? incomeCategories_
                                                                  : expenseCategories_;
                // The first line keeps the payee's own category. Later lines draw an expense
                // category, for income payees too.
                const int category = line == 0 ? payee.category : pool.at(random.below(int(pool.size())));
                const QString lineMemo = random.chance(0.3)
                    ? QString::fromLatin1(memos[random.below(int(std::size(memos)))])
                    : QString();
                split.bind({txnID, categories_.at(category), line == 0 ? tag : QString(), lineMemo, cents});
                split.step();
            }
        }
    }

    // Gives each account of a valuation kind a month-end series that starts between 5,000.00 and
    // 200,000.00.
    void writeValuations()
    {
        Database::Statement insert
            = db_.prepare("INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)");
        for (const Account& account : accounts_) {
            if (!AccountKinds::isValuation(account.kind))
                continue;
            double value = double(random_.between(500, 20000)) * 1000;
            // Month ends from the first month of the book to the month after today.
            for (QDate month(first_.year(), first_.month(), 1); month <= plan_.today.addMonths(1);
                 month = month.addMonths(1)) {
                // A monthly change between about -2.5% and +3.5%, rising by about 0.5% on average:
                // a draw of 0.92 gives 0.5 * 0.06, or +3%.
                value *= 1.0 + (random_.unit() - 0.42) * 0.06;
                const QString day = month.addMonths(1).addDays(-1).toString(u"yyyy-MM-dd");
                insert.bind({account.id, day, qint64(value)});
                insert.step();
                // Now and then the statement is corrected on the same day: the later entry counts.
                if (random_.chance(0.03)) {
                    // The extra 1% goes into this row only; the next month continues from the
                    // uncorrected value.
                    insert.bind({account.id, day, qint64(value * 1.01)});
                    insert.step();
                }
            }
        }
    }

    void writeReconciliations()
    {
        Database::Statement insert = db_.prepare("INSERT INTO reconciliations(account_id, statement_date,"
                                                 " ending_cents, finished_at) VALUES (?, ?, ?, ?)");
        for (const Account& account : accounts_) {
            // Needs the tallies of writeTransactions: run before it, every account would have 0
            // rows and be skipped.
            if (AccountKinds::isValuation(account.kind) || account.rows == 0)
                continue;
            // One statement a month from 24 months ago to 2 months ago, 23 in all. The closing
            // sums are drawn freely and do not match the account's balances.
            for (int m = 24; m >= 2; --m) {
                const QDate statement = plan_.today.addMonths(-m);
                // A braced list is evaluated from left to right, so the sum is always drawn before
                // the finishing day.
                insert.bind(
                    {account.id, statement.toString(u"yyyy-MM-dd"), qint64(random_.between(-500000, 900000)),
                        statement.addDays(random_.between(2, 9)).toString(u"yyyy-MM-dd")});
                insert.step();
            }
        }
    }

    void writeImportChecks()
    {
        Database::Statement insert = db_.prepare("INSERT INTO import_check(account_id, quicken_cents,"
                                                 " imported_cents, future_cents) VALUES (?, ?, ?, ?)");
        for (size_t i = 0; i < accounts_.size() && i < 6; ++i) {
            const qint64 cents = random_.between(-900000, 900000);
            // The third account is made to differ by 12.50 and the others agree, so both outcomes
            // of the check occur in a book of three or more accounts.
            insert.bind({accounts_[i].id, cents, cents - (i == 2 ? 1250 : 0), 0});
            insert.step();
        }
    }

    void writeAttachments()
    {
        const qint64 rows = db_.query<qint64>("SELECT COUNT(*) FROM transactions", {},
                                   [](const Database::Row& r) { return r.int64(0); })
                                .value(0);
        Database::Statement insert = db_.prepare(
            "INSERT OR IGNORE INTO attachments(txn_id, name, size, added, data) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < 25 && rows > 0; ++i) {
            const QByteArray data = QByteArray("receipt ") + QByteArray::number(i);
            // The pick relies on transaction ids running from 1 to the row count without gaps. One
            // transaction may be picked twice, but the number in the name keeps the attachments
            // apart.
            insert.bind({qint64(1 + random_.below(int(rows))), QStringLiteral("receipt-%1.pdf").arg(i),
                qint64(data.size()), days_.at(historyDays_ - 1), data});
            insert.step();
        }
    }

    Database& db_;
    const BookPlan& plan_;
    Random random_;
    QDate first_;
    int historyDays_;
    QStringList days_;
    QStringList categories_;
    QList<int> incomeCategories_;
    QList<int> expenseCategories_;
    std::vector<Account> accounts_;
    std::vector<Payee> payees_;
    // Empty until makePayees has run; makeEvents dereferences it without a check.
    std::unique_ptr<WeightedPick> payeePick_;
};

BookSummary summarize(Database& db)
{
    const auto count = [&](const char* sql) {
        return db.query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); }).value(0);
    };
    BookSummary summary;
    summary.accounts = int(count("SELECT COUNT(*) FROM accounts"));
    summary.transactions = count("SELECT COUNT(*) FROM transactions");
    summary.splitLines = count("SELECT COUNT(*) FROM splits");
    summary.valuations = count("SELECT COUNT(*) FROM valuations");
    summary.categories = int(count("SELECT COUNT(*) FROM categories"));
    // Counts the names in use, those of transfers included, so it can differ from the number of
    // payees generated.
    summary.payees = int(count("SELECT COUNT(DISTINCT payee) FROM transactions"));
    // Run for its side effect: the callback fills the summary and its return value is not used. On
    // a tie the lower account id wins, and in a book without transactions both fields keep their
    // defaults.
    db.query<int>("SELECT account_id, COUNT(*) AS n FROM transactions GROUP BY account_id ORDER BY n DESC, "
                  "account_id LIMIT 1",
        {}, [&](const Database::Row& row) {
            summary.largestAccountID = row.int64(0);
            summary.largestAccountRows = row.int64(1);
            return 0;
        });
    return summary;
}

} // namespace

// Replaces whatever book is at the path.
BookSummary generateBook(const QString& path, const BookPlan& plan)
{
    // The journal files go with the book, as SQLite could otherwise take an old one for part of
    // the new file.
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(companion));
    Database db(path);
    // Nothing else reads the file while it is written, and a crash only loses a scratch file.
    db.exec("PRAGMA synchronous = OFF; PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY; PRAGMA "
            "threads = 4;");
    db.migrate();
    Database::Transaction transaction(db);
    // A bulk load is quicker into bare tables, with each index then built in one sorted pass. The
    // indices are made again from the very statements that made them.
    struct Index {
        QString name;
        QString sql;
    };
    // Indices that SQLite makes itself for UNIQUE or PRIMARY KEY constraints have no sql text and
    // cannot be dropped, so they are left out. The list is complete before the first drop, as the
    // text is gone from sqlite_master afterwards.
    const QList<Index> indices = db.query<Index>(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name", {},
        [](const Database::Row& row) {
            return Index {row.text(0), row.text(1)};
        });
    for (const Index& index : indices) {
        QString quoted = index.name;
        // A quote inside a quoted SQL name is written twice: a"b becomes "a""b".
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        db.exec(QStringLiteral("DROP INDEX \"%1\";").arg(quoted));
    }
    Writer(db, plan).write();
    for (const Index& index : indices)
        db.exec(index.sql);
    // Dropped indices, rows and rebuilt indices are committed together, so the file never shows a
    // book without its indices.
    transaction.commit();
    return summarize(db);
}

// Opens the file without creating or migrating tables, so it must already hold a book.
BookSummary summarizeBook(const QString& path)
{
    Database db(path);
    return summarize(db);
}

} // namespace vesmor::bench
