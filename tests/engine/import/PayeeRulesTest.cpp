/*
 * Tests how bank text is turned into a payee and category, how those choices are stored as rules,
 * and what is suggested for a payee typed by hand. The plain tests check the text side: splitting
 * into words, the two-word key, closeness scoring and hints. The fixture tests fill a store with
 * transactions, take suggestions and rules from it, and pass both to the proposal function.
 * Learning writes the rules table under that same key, line by line or through a batch, and both
 * ways must leave equal rows. Dates in the rules come from a fixed test clock.
 */
#include "import/PayeeRules.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

#include <QRandomGenerator>

#include <algorithm>
#include <string>
#include <vector>

using namespace vesmor;

namespace {

// QSet has no defined iteration order, so the words are sorted before comparing. The order is by
// UTF-8 bytes, and expected lists must be written in it: CAFÉ before CRÈME, OIL before SHELL.
std::vector<std::string> sorted(const QSet<QString>& words)
{
    std::vector<std::string> result;
    for (const QString& word : words)
        result.push_back(word.toStdString());
    std::sort(result.begin(), result.end());
    return result;
}

// Flattens a proposal to one line so that a failed comparison prints readably. The hint is
// compared through its text, so two hints with equal texts would pass as the same here.
std::string describe(const PayeeProposal& proposal)
{
    return QString("%1 | %2 | %3").arg(proposal.payee, proposal.category, proposal.hint.text()).toStdString();
}

class PayeeRules : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // Set before the base fixture starts, so the store is also set up under the fixed date.
        // Rules learnt in these tests therefore carry 2024-05-15 unless a test moves the clock.
        DateUtil::setClockForTesting([] { return QDateTime(QDate(2024, 5, 15), QTime(12, 0)); });
        StoreFixture::SetUp();
        account = makeAccount("Checking");
    }
    void TearDown() override
    {
        // One test turns this setting off. Removing it here, which also happens after a failed
        // assertion, keeps that from reaching later tests.
        AppSettings::remove("smartCategories");
        StoreFixture::TearDown();
        DateUtil::setClockForTesting({});
    }

    // Adds equal transactions on the one account. The number of them is what makes a name or
    // category the most used, and the date settles equal counts.
    void record(
        const QString& payee, const QString& category, int times = 1, const QString& date = "2024-01-01")
    {
        for (int i = 0; i < times; ++i)
            makeTxn(account, date, -100, payee, category);
    }

    // Joins a rule's columns into one string, sorted by pattern so that rows compare regardless of
    // when they were stored. In SQL, || gives NULL if either side is NULL, so a NULL column would
    // lose the whole row's text.
    QStringList ruleRows()
    {
        return store->db()->query<QString>("SELECT pattern || '|' || payee || '|' || category || '|' || "
                                           "updated FROM payee_rules ORDER BY pattern",
            {}, [](const Database::Row& row) { return row.text(0); });
    }

    qint64 account = 0;
};

TEST(PayeeWords, KeepSignificantLettersOfEveryScript)
{
    // Words come out in upper case, without digits, single letters or certain filler words. In the
    // third case the S after the apostrophe stands alone and drops out. J with an accent has no
    // single composed character, so it stays as two code points, while a lone surrogate half
    // splits the text like a separator.
    const struct {
        QString text;
        std::vector<std::string> words;
    } cases[] = {
        {"Shell Oil 42", {"OIL", "SHELL"}},
        {"PAYPAL NETFLIX.COM", {"NETFLIX"}},
        {"McDonald's #123", {"MCDONALD"}},
        {"Café Crème", {"CAFÉ", "CRÈME"}},
        {"Cafe\u0301 Cre\u0300me", {"CAFÉ", "CRÈME"}}, // separate accents compose
        {"straße", {"STRASSE"}},
        {"Ελληνικά ΟΤΕ", {"ΕΛΛΗΝΙΚΆ", "ΟΤΕ"}},
        {"\U00010428\U00010429\U0001042A", {"\U00010400\U00010401\U00010402"}}, // beyond the basic plane
        {"12 34 -- ##", {}},
        {"\u0301ABC j\u0301ab", {"ABC", "J\u0301AB"}}, // a mark stays with its letter, not alone
        {QStringLiteral("ABC") + QChar(0xD800) + QStringLiteral("DEF"), {"ABC", "DEF"}}, // a lone half
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted(payeeWords(c.text)), c.words) << c.text.toStdString();
}

TEST(PayeeKey, TheFirstTwoMeaningfulWords)
{
    // The key takes words in text order, unlike the unordered set above. For "POS DEBIT 12 GROCERY
    // MART", the first three pieces are passed over and GROCERY MART remains. One meaningful word
    // is enough for a key, as the last case shows; with none the key is empty, which learning
    // treats as nothing to store.
    const struct {
        QString text;
        QString key;
    } cases[] = {
        {"POS DEBIT 12 GROCERY MART", "GROCERY MART"},
        {"SQ *BLUE BOTTLE COFFEE", "BLUE BOTTLE"},
        {"AB CD EF", "AB CD"},
        {"THE ONLINE PMT", ""},
        {"A B 7", ""},
        {"café crème glacée", "CAFÉ CRÈME"},
        {"\U00010428\U00010429 x", "\U00010400\U00010401"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payeeKey(c.text).toStdString(), c.key.toStdString()) << c.text.toStdString();
}

TEST(ClosestPayee, ScoresWordsAndBreaksTiesByName)
{
    // Both payees share one word with the three in the text, a plain score of 1/3. The winner is
    // the one whose word opens the text.
    ImportSuggestions suggestions;
    suggestions.wordsByPayee.insert("Shell", {"SHELL"});
    suggestions.wordsByPayee.insert("Oil", {"OIL"});
    EXPECT_EQ(closestPayee("SHELL OIL DALLAS", suggestions), QString("Shell"));

    // With the winner gone, the other payee is left without a rival and still isn't chosen, so its
    // own score is what rules it out.
    suggestions.wordsByPayee.remove("Shell");
    EXPECT_EQ(closestPayee("SHELL OIL DALLAS", suggestions), std::nullopt)
        << "1/3 without the raise is too weak";
    // Text made of digits yields no words, so there is nothing to score and no payee comes back.
    EXPECT_EQ(closestPayee("12 34", suggestions), std::nullopt);

    // Two names with the same three words score equally, so the alphabetically first must win even
    // though it was inserted second. The payee without words must neither match nor upset the
    // scoring.
    ImportSuggestions ties;
    ties.wordsByPayee.insert("Zebra Blue Shop", {"ZEBRA", "BLUE", "SHOP"});
    ties.wordsByPayee.insert("Blue Shop Zebra", {"BLUE", "SHOP", "ZEBRA"});
    ties.wordsByPayee.insert("Empty", {});
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(closestPayee("ZEBRA BLUE SHOP", ties), QString("Blue Shop Zebra"));
}

TEST(SuggestionHintTest, TextsAndEquality)
{
    EXPECT_EQ(SuggestionHint::similar("Shell").text(),
        "Looks like “Shell”, a payee you have used before. Check the payee and category.");
    // An empty text is how describe() shows that a proposal has no hint.
    EXPECT_EQ(SuggestionHint::none().text(), "");
    // The name carried by a similar() hint is part of its equality, not just the kind of hint.
    EXPECT_EQ(SuggestionHint::similar("A"), SuggestionHint::similar("A"));
    EXPECT_NE(SuggestionHint::similar("A"), SuggestionHint::similar("B"));
    EXPECT_NE(SuggestionHint::remembered(), SuggestionHint::exact());
    EXPECT_EQ(SuggestionHint(), SuggestionHint::none());
}

TEST_F(PayeeRules, ProposalsComeFromRulesThenPayeesThenKeysThenWords)
{
    record("Acme Hardware", "Home:Tools", 2);
    record("Grocery Mart", "Food");
    record("Shell", "Auto:Fuel");
    record("Café Crème", "Food:Coffee");
    record("Netflix", "Fun");
    record("Amazon Marketplace", "Shopping");
    // The first rule has no category, so its proposal must take Food from the recorded
    // transactions. The second payee has no transactions at all, so its category can come from
    // nowhere but the rule.
    sql("INSERT INTO payee_rules(pattern, payee, category) VALUES ('GROCERY MART', 'Grocery Mart', ''),"
        " ('SUNSHINE BAKERY', 'Sunshine Bakery', 'Food:Bread')");
    // Read once and passed to each call below, so later changes to the store would not show in the
    // proposals.
    const ImportSuggestions suggestions = importSuggestions(*store);
    const QHash<QString, PayeeRule> rules = payeeRules(*store);
    // Stops the test here if the rules weren't read, as the cases below would then fail for a
    // misleading reason.
    ASSERT_EQ(rules.size(), 2);

    // The cases follow the order of the lookup. "POS DEBIT 12 GROCERY MART" reduces to the key
    // GROCERY MART and finds the rule. Next comes a payee of the same name in any letter case,
    // then one with the same key, then the closest by words. Text matching none of these is only
    // tidied and gets no category, and blank text gives an empty proposal without a hint.
    const struct {
        QString text;
        PayeeProposal expected;
    } cases[] = {
        {"POS DEBIT 12 GROCERY MART", {"Grocery Mart", "Food", SuggestionHint::remembered()}},
        {"  SUNSHINE BAKERY #55 ", {"Sunshine Bakery", "Food:Bread", SuggestionHint::remembered()}},
        {"acme hardware", {"Acme Hardware", "Home:Tools", SuggestionHint::exact()}},
        {"CAFÉ CRÈME", {"Café Crème", "Food:Coffee", SuggestionHint::exact()}},
        {"AMAZON MARKETPLACE 123 SEATTLE",
            {"Amazon Marketplace", "Shopping", SuggestionHint::similar("Amazon Marketplace")}},
        {"SHELL OIL DALLAS", {"Shell", "Auto:Fuel", SuggestionHint::similar("Shell")}},
        {"PAYPAL NETFLIX.COM", {"Netflix", "Fun", SuggestionHint::similar("Netflix")}},
        {"WALMART STORE 42", {"Walmart Store 42", "", SuggestionHint::tidied()}},
        {"ÉPICERIE DU COIN", {"Épicerie Du Coin", "", SuggestionHint::tidied()}},
        {"ABC", {"ABC", "", SuggestionHint::tidied()}},
        {"12 34", {"12 34", "", SuggestionHint::tidied()}},
        // Codes, references and other words of up to three letters keep the bank's spelling;
        // lowered they would be wrong. Ordinary short words and names read as words.
        {"RANDALL'S NEW ORLEANS LA 70116-3205LA USA",
            {"Randall's New Orleans LA 70116-3205LA USA", "", SuggestionHint::tidied()}},
        {"THANK YOU FOR SHOPPING", {"Thank You For Shopping", "", SuggestionHint::tidied()}},
        {"BEN MOSS JEWELLERS", {"Ben Moss Jewellers", "", SuggestionHint::tidied()}},
        {"ATM WITHDRAWAL POS", {"ATM Withdrawal POS", "", SuggestionHint::tidied()}},
        {"IBM CLOUD SW", {"IBM Cloud SW", "", SuggestionHint::tidied()}},
        {"BMO HARRIS BANK", {"BMO Harris Bank", "", SuggestionHint::tidied()}},
        {"BKOFAMERICA DES:PAYMENTREC ID:XXXXX3", {"Bkofamerica DES:PAYMENTREC ID:XXXXX3", "", SuggestionHint::tidied()}},
        {"AT&T WIRELESS", {"AT&T Wireless", "", SuggestionHint::tidied()}},
        {"Corner Shop", {"Corner Shop", "", SuggestionHint::tidied()}},
        {" \t ", {"", "", SuggestionHint::none()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(smartPayee(c.text, suggestions, rules)), describe(c.expected))
            << c.text.toStdString();

    // The same suggestions and rules are passed again, but with the setting off neither is used:
    // no category, no hint, and "acme hardware" isn't replaced by the recorded spelling. Capitals
    // are still tidied.
    AppSettings::setValue("smartCategories", false);
    const struct {
        QString text;
        PayeeProposal expected;
    } off[] = {
        {"POS DEBIT 12 GROCERY MART", {"POS Debit 12 Grocery Mart", "", SuggestionHint::none()}},
        {"acme hardware", {"acme hardware", "", SuggestionHint::none()}},
    };
    for (const auto& c : off)
        EXPECT_EQ(describe(smartPayee(c.text, suggestions, rules)), describe(c.expected))
            << c.text.toStdString();
}

TEST_F(PayeeRules, SuggestionsLeaveOutSplitsAndTransfersAndPreferTheMostUsed)
{
    // Two spellings of one payee, used 2 and 3 times. The spelling and the category with 3 uses
    // must both win.
    record("Corner Café", "Food", 2);
    record("CORNER CAFÉ", "Fun", 3);
    record("Landlord", "Housing");
    // Marking the transaction as split after recording it takes away this payee's sole use, so it
    // must vanish from the suggestions.
    sql("UPDATE transactions SET split_count = 2 WHERE payee = 'Landlord'");
    const ImportSuggestions suggestions = importSuggestions(*store);
    // The maps are keyed differently: names and categories by the payee in lower case, nameByKey
    // by the upper-case payee key. A lookup in the wrong form finds nothing.
    EXPECT_EQ(suggestions.nameByPayee.value("corner café"), "CORNER CAFÉ");
    EXPECT_EQ(suggestions.categoryByPayee.value("corner café"), "Fun");
    EXPECT_EQ(suggestions.nameByKey.value("CORNER CAFÉ"), "CORNER CAFÉ");
    EXPECT_EQ(suggestions.wordsByPayee.keys(), QList<QString> {"CORNER CAFÉ"})
        << "one entry per payee in any case";
    EXPECT_FALSE(suggestions.nameByPayee.contains("landlord"));
}

TEST_F(PayeeRules, LearningKeepsTheLastPayeeAndTheLastCategoryGiven)
{
    // Payee and category are trimmed before storing, and the text is reduced to its key, so POS
    // and 12 don't appear in the pattern.
    learnPayee(*store, "POS GROCERY MART 12", "  Grocery Mart ", " Food ");
    learnPayee(*store, "GROCERY MART 99", "   ", "Other"); // no payee: nothing learned
    learnPayee(*store, "12 - 34", "Numbers", "Other"); // no key: nothing learned
    EXPECT_EQ(ruleRows(), QStringList {"GROCERY MART|Grocery Mart|Food|2024-05-15"});

    // Moving the clock makes the update visible: the same row must get the new date instead of a
    // second row being added.
    DateUtil::setClockForTesting([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    // An empty category means none was given, so Food stays while the payee is replaced. The next
    // call does give one, and that replaces Food.
    learnPayee(*store, "GROCERY MART 99", "Grocery Mart Inc", "");
    EXPECT_EQ(ruleRows(), QStringList {"GROCERY MART|Grocery Mart Inc|Food|2024-06-01"});
    learnPayee(*store, "grocery mart", "Grocery Mart", "Food:Groceries");
    EXPECT_EQ(ruleRows(), QStringList {"GROCERY MART|Grocery Mart|Food:Groceries|2024-06-01"});
    EXPECT_EQ(payeeRuleCount(*store), 1);
    EXPECT_EQ(payeeRules(*store).value("GROCERY MART"),
        (PayeeRule {"GROCERY MART", "Grocery Mart", "Food:Groceries"}));
}

// Learning through a batch must be indistinguishable from repeated learnPayee() calls, including
// the order in which the rows are stored.
TEST_F(PayeeRules, LearningManyLinesAtOnceLeavesWhatLearningThemOneByOneLeaves)
{
    struct Lesson {
        const char* bankText;
        const char* payee;
        const char* category;
    };
    const Lesson lessons[] = {
        {"POS GROCERY MART 12", "Grocery Mart", "Food"},
        {"BLUE BOTTLE 1", "Blue Bottle", ""},
        {"GROCERY MART 99", "Grocery Mart Inc", ""}, // the payee changes, the category stays
        {"GROCERY MART 7", "   ", "Other"}, // no payee: nothing learned
        {"12 - 34", "Numbers", "Other"}, // no key: nothing learned
        {"blue bottle", "Blue Bottle Coffee", " Coffee "},
        {"CITY WATER", "City Water", "Utilities"},
        {"grocery mart", "Grocery Mart", ""},
    };
    // A rule stored before keeps its category against lines that bring none.
    const auto start = [&] {
        // Clears the table first so that both passes begin with the same two rows in the same
        // order. Their old date shows whether a row was really updated.
        sql("DELETE FROM payee_rules; INSERT INTO payee_rules(pattern, payee, category, updated) "
            "VALUES ('CITY WATER', 'Water', 'Bills', '2020-01-01'), ('BLUE BOTTLE', 'BB', 'Cafe', "
            "'2020-01-01')");
    };
    // Ordering by rowid reveals how a row was changed. One updated in place keeps its position,
    // while one deleted and inserted again would move to the end.
    const auto rowsInStoredOrder = [&] {
        return store->db()->query<QString>(
            "SELECT pattern || '|' || payee || '|' || category || '|' || updated "
            "FROM payee_rules ORDER BY rowid",
            {}, [](const Database::Row& row) { return row.text(0); });
    };
    start();
    for (const Lesson& lesson : lessons)
        learnPayee(*store, lesson.bankText, lesson.payee, lesson.category);
    const QStringList oneByOne = rowsInStoredOrder();

    start();
    // learn() isn't given the database, so a category already stored can only be taken into
    // account when write() runs.
    PayeeRuleBatch batch;
    for (const Lesson& lesson : lessons)
        batch.learn(lesson.bankText, lesson.payee, lesson.category);
    batch.write(*store->db());
    EXPECT_EQ(rowsInStoredOrder(), oneByOne);
    // Equal results could still be wrong in the same way, so the rows are spelled out too. CITY
    // WATER stays first although it is learnt late, because its row existed, and GROCERY MART
    // comes last as the one new row.
    EXPECT_EQ(oneByOne,
        (QStringList {"CITY WATER|City Water|Utilities|2024-05-15",
            "BLUE BOTTLE|Blue Bottle Coffee|Coffee|2024-05-15",
            "GROCERY MART|Grocery Mart|Food|2024-05-15"}));
}

// The same over random runs of lines, also learnt as a bank import's commit learns them: each
// distinct text keyed once, whatever lines it comes on.
TEST_F(PayeeRules, ARandomRunOfLinesLeavesTheSameRulesLearntOneByOneOrAllAtOnce)
{
    // Several texts share a key, so lines overwrite one another's rules, and two of the texts have
    // no key at all.
    const QStringList texts {"POS GROCERY MART 12", "grocery mart", "GROCERY MART 99", "BLUE BOTTLE 1",
        "blue bottle", "CITY WATER", "12 - 34", "", "AMZN MKTP US*2K4", "AMZN MKTP US*9Z1"};
    // Blank and padded entries are mixed in so that runs contain lines that teach nothing and
    // values that need trimming.
    const QStringList payees {"Grocery Mart", " Grocery Mart Inc ", "", "   ", "Blue Bottle", "Amazon", "Water"};
    const QStringList categories {"", " ", "Food", " Coffee ", "Utilities", "Shopping:Online"};
    const auto rowsInStoredOrder = [&] {
        return store->db()->query<QString>(
            "SELECT pattern || '|' || payee || '|' || category FROM payee_rules ORDER BY rowid", {},
            [](const Database::Row& row) { return row.text(0); });
    };
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // A fixed seed yields the same run each time, so a failure can be repeated from the seed
        // named in the trace.
        QRandomGenerator random(seed);
        struct Lesson {
            qsizetype text;
            QString payee;
            QString category;
        };
        std::vector<Lesson> lessons;
        // The lessons are drawn up front because both passes must replay the same list. With 200
        // lines over ten texts, keys come up again and again. Braced initialisation evaluates left
        // to right, which keeps the order of the draws fixed.
        for (int i = 0; i < 200; ++i)
            lessons.push_back({random.bounded(texts.size()), payees[random.bounded(payees.size())],
                categories[random.bounded(categories.size())]});

        sql("DELETE FROM payee_rules; INSERT INTO payee_rules(pattern, payee, category, updated) "
            "VALUES ('CITY WATER', 'Water', 'Bills', '2020-01-01')");
        for (const Lesson& lesson : lessons)
            learnPayee(*store, texts[lesson.text], lesson.payee, lesson.category);
        const QStringList oneByOne = rowsInStoredOrder();

        // Undoes the first pass, so the batch meets the same stored rule and not the results it is
        // compared with.
        sql("DELETE FROM payee_rules; INSERT INTO payee_rules(pattern, payee, category, updated) "
            "VALUES ('CITY WATER', 'Water', 'Bills', '2020-01-01')");
        PayeeRuleBatch batch;
        // One slot per text, holding the key the batch gave it. The -2 marks a text not yet keyed
        // and must stay distinct from what keyOf() returns, or that text would be keyed again on
        // each line.
        std::vector<qsizetype> keys(size_t(texts.size()), -2);
        for (const Lesson& lesson : lessons) {
            // Taken by reference so that the key found below is kept for later lines with the same
            // text.
            qsizetype& key = keys[size_t(lesson.text)];
            if (key == -2)
                key = batch.keyOf(texts[lesson.text]);
            // Trimmed here by the caller, whereas learnPayee() above receives the raw values and
            // must arrive at the same rules.
            batch.learnByKey(key, lesson.payee.trimmed(), lesson.category.trimmed());
        }
        batch.write(*store->db());
        EXPECT_EQ(rowsInStoredOrder(), oneByOne);
    }
}

TEST_F(PayeeRules, LearningBelongsToTheCallersTransaction)
{
    {
        // Leaving the block without a commit rolls the transaction back. If learnPayee() committed
        // by itself, the rule would survive and the count after the block would be 1.
        Database::Transaction tx(*store->db());
        learnPayee(*store, "BLUE BOTTLE", "Blue Bottle", "Coffee");
        EXPECT_EQ(payeeRuleCount(*store), 1);
    } // rolled back
    EXPECT_EQ(payeeRuleCount(*store), 0);

    // Without the table, storing and reading both fail. Learning is a side effect, so the failure
    // leaves no error on the store, and the readers answer with zero and an empty result.
    sql("DROP TABLE payee_rules");
    learnPayee(*store, "BLUE BOTTLE", "Blue Bottle", "Coffee");
    EXPECT_FALSE(store->errorMessage()) << "a rule that cannot be stored is not reported";
    EXPECT_EQ(payeeRuleCount(*store), 0);
    EXPECT_TRUE(payeeRules(*store).isEmpty());
}

TEST_F(PayeeRules, SuggestedCategoriesForTypedPayees)
{
    // One payee written three ways: letter case is ignored in every script, so Food (3 uses)
    // wins over Fun (2 uses, though more recent).
    record("Corner Café", "Food", 2, "2024-01-01");
    record("corner café", "Fun", 2, "2024-03-01");
    record("CORNER CAFÉ", "Food", 1, "2023-01-01");
    // Equally frequent: the most recent wins.
    record("Bob's Diner", "Food", 1, "2024-01-01");
    record("bob's diner", "Fun", 1, "2024-04-01");
    // Used only in split transactions or transfers.
    record("Landlord", "Housing");
    sql("UPDATE transactions SET split_count = 2 WHERE payee = 'Landlord'");
    record("Savings Transfer", "Moving");
    // Transfers are recognised by their transfer account. This payee's one use becomes a transfer,
    // so Moving must not be suggested.
    sql("UPDATE transactions SET transfer_account = 'Savings' WHERE payee = 'Savings Transfer'");
    record("Shell", "Auto:Fuel");
    record("Amazon Marketplace", "Shopping");

    // The lookup goes from the payee's name, trimmed and in any case, to its key and then to the
    // closest payee. No suggestion is a missing value, not an empty string, and that is also the
    // answer for a payee used just in splits or transfers.
    const struct {
        QString typed;
        std::optional<QString> category;
    } cases[] = {
        {"corner café", QString("Food")},
        {" CORNER CAFÉ ", QString("Food")},
        {"BOB'S DINER", QString("Fun")},
        {"Landlord", std::nullopt},
        {"Savings Transfer", std::nullopt},
        {"Amazon Marketplace Returns", QString("Shopping")}, // by the payee key
        {"Shell Station Dallas", QString("Auto:Fuel")}, // by the closest payee
        {"   ", std::nullopt},
        {"Nobody Known", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestedCategory(*store, c.typed), c.category) << c.typed.toStdString();
}

TEST_F(PayeeRules, WithoutAFileNothingIsKnown)
{
    // The local variable keeps the database alive until the test ends, while the store itself is
    // left without one.
    auto database = store->takeDatabase();
    store->setDatabase(nullptr);
    EXPECT_EQ(payeeRuleCount(*store), 0);
    EXPECT_TRUE(payeeRules(*store).isEmpty());
    // Has no result to check; the call just has to return without a database to write to.
    learnPayee(*store, "BLUE BOTTLE", "Blue Bottle", "Coffee");
    EXPECT_EQ(suggestedCategory(*store, "Blue Bottle"), std::nullopt);
    EXPECT_TRUE(importSuggestions(*store).nameByPayee.isEmpty());
}

} // namespace
