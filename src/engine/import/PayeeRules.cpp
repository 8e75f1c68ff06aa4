#include "import/PayeeRules.h"

#include "core/Blanks.h"
#include "core/DateUtil.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vesmor {

namespace {

// Words of bank texts that say how a payment was made, not whom it went to.
const QSet<QString>& keyStopWords()
{
    static const QSet<QString> words {"POS", "DEBIT", "PURCHASE", "CARD", "CHECKCARD", "PMT", "PAYMENT",
        "ACH", "WEB", "TST", "SQ", "PP", "THE", "ONLINE", "RECURRING"};
    return words;
}

// A longer list for comparing payees: company suffixes and filler words say nothing about who
// the payee is either.
const QSet<QString>& wordStopWords()
{
    static const QSet<QString> words {"POS", "DEBIT", "CREDIT", "PURCHASE", "CARD", "CHECKCARD", "PMT",
        "PAYMENT", "ACH", "WEB", "TST", "SQ", "PP", "PAYPAL", "THE", "ONLINE", "RECURRING", "INC", "LLC",
        "CORP", "CO", "AND", "OF", "USA", "US", "COM", "WWW", "AUTOPAY", "AUTO", "PAY", "TRANSACTION",
        "STORE"};
    return words;
}

// The runs of letters of the upper-cased text, looked at code point by code point so that
// letters outside the Basic Multilingual Plane count as letters. A combining mark stays with
// the letter it follows, and the text is composed first, so that a word typed with a separate
// accent is the same word as one typed with a precomposed letter.
QStringList letterRuns(const QString& text)
{
    const QString upper = text.toUpper().normalized(QString::NormalizationForm_C);
    QStringList runs;
    // A run is a stretch of the composed text itself, taken whole once it ends: a big bank file
    // asks for the runs of hundreds of thousands of texts, and building each run a letter at a
    // time cost more than everything else its import writes.
    qsizetype start = -1;
    const qsizetype size = upper.size();
    for (qsizetype at = 0; at < size;) {
        const QChar unit = upper.at(at);
        qsizetype width = 1;
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && at + 1 < size && upper.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, upper.at(at + 1));
            width = 2;
        }
        if (QChar::isLetter(c) || (start >= 0 && QChar::isMark(c))) {
            if (start < 0)
                start = at;
        } else if (start >= 0) {
            runs << upper.sliced(start, at - start);
            start = -1;
        }
        at += width;
    }
    if (start >= 0)
        runs << upper.sliced(start);
    return runs;
}

// The characters of a word as the user sees them: its code points without the combining marks.
int characterCount(const QString& word)
{
    int count = 0;
    for (const char32_t c : word.toUcs4()) {
        if (!QChar::isMark(c))
            ++count;
    }
    return count;
}

bool hasLetter(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

// Banks often send names in capitals; those read better with each word capitalised.
bool isAllCapitals(const QString& text)
{
    return text.toUcs4().size() > 3 && text == text.toUpper() && hasLetter(text);
}

// The ordinary words and first names of up to three letters that payees are made of: written in
// capitals by a bank, they read as words ("New Orleans", "Thank You", "Ben Moss"). Two-letter
// words that are also the codes of states and provinces ("LA", "IN", "OR") are not among them.
bool isOrdinaryShortWord(const QString& word)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w :
            {"of", "to", "at", "by", "on", "my", "we", "go", "no", "so", "do", "up", "du", "le", "et", "au", "el",
                "the", "and", "new", "you", "for", "our", "all", "one", "two", "six", "ten", "big", "top", "red",
                "sun", "sea", "bay", "inn", "bar", "pub", "spa", "gym", "art", "car", "oil", "pet", "zoo", "fun",
                "box", "air", "way", "day", "hot", "dog", "cat", "pie", "tea", "bed", "hat", "joy", "ice", "old",
                "key", "fit", "eat", "her", "his", "she", "see", "yes", "not", "now", "own", "out", "low", "get",
                "bag", "man", "men", "boy", "toy", "kid", "pay", "des", "les", "aux", "der", "die", "das", "und",
                "von", "zum", "zur", "del", "los", "las", "ben", "tom", "sam", "ann", "amy", "bob", "dan", "ted",
                "tim", "kim", "jim", "ron", "roy", "ray", "sue", "pat", "eve", "max", "leo", "ian", "eli", "jon",
                "ken", "lee", "don", "joe", "zoe", "liz", "meg", "jen", "jan", "jay", "guy", "hal", "val", "mae",
                "ada"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words.contains(word.toLower());
}

// Words with digits in them, or with letters after a sign inside them, are codes and
// references ("70116-3205LA", "DES:PAYMENTREC", "AT&T"): lowering them would make them wrong,
// so they keep the bank's spelling. So do other words of three letters or fewer, which are
// mostly initials and codes ("USA", "IBM", "ATM", "POS", "SW"). An apostrophe joins the letters
// of a name ("MACY'S").
bool keepsBankSpelling(const QString& word)
{
    bool afterSign = false;
    int letters = 0;
    for (const char32_t c : word.toUcs4()) {
        if (QChar::isDigit(c))
            return true;
        if (QChar::isLetter(c)) {
            if (afterSign)
                return true;
            ++letters;
        } else if (!QChar::isMark(c) && c != U'\'' && c != U'\u2019') {
            afterSign = true;
        }
    }
    return letters <= 3 && !isOrdinaryShortWord(word);
}

// Each word's first character upper case and the others lower case, in the user's locale.
// Words are delimited by white space only.
QString capitalizedWords(const QString& text)
{
    const QLocale locale;
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            result.append(text.at(i));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(i, end - i);
        if (keepsBankSpelling(word)) {
            result += word;
            i = end;
            continue;
        }
        // The first character with its surrogate pair and combining marks.
        const QList<uint> points = word.toUcs4();
        qsizetype firstLength = 1;
        while (firstLength < points.size() && QChar::isMark(char32_t(points.at(firstLength))))
            ++firstLength;
        const QString first
            = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), firstLength);
        result += locale.toUpper(first) + locale.toLower(word.mid(first.size()));
        i = end;
    }
    return result;
}

std::optional<QString> valueOf(const QHash<QString, QString>& map, const QString& key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd())
        return std::nullopt;
    return *found;
}

// The category used most often with the payee, ignoring letter case in every script, among
// unsplit transactions that are not transfers; the most recent use settles a tie.
std::optional<QString> mostUsedCategory(Database& db, const QString& payee)
{
    struct Use {
        QString payee;
        QString category;
        qint64 count = 0;
        QString lastDate;
    };
    // Letter case never changes the number of characters, so comparing lengths in SQL narrows
    // the rows without losing a spelling; the comparison itself is made here because SQLite's
    // NOCASE folds ASCII letters only.
    const QList<Use> uses = db.query<Use>(
        "SELECT payee, category, COUNT(*), MAX(date) FROM transactions\n"
        "WHERE length(payee) = ? AND category <> '' AND split_count = 0 AND transfer_account = ''\n"
        "GROUP BY payee, category",
        {qint64(payee.toUcs4().size())}, [](const Database::Row& row) {
            return Use {row.text(0), row.text(1), row.int64(2), row.text(3)};
        });
    QMap<QString, Use> byCategory;
    for (const Use& use : uses) {
        if (use.payee.compare(payee, Qt::CaseInsensitive) != 0)
            continue;
        Use& total = byCategory[use.category];
        total.category = use.category;
        total.count += use.count;
        total.lastDate = qMax(total.lastDate, use.lastDate);
    }
    std::optional<Use> best;
    for (const Use& use : byCategory) {
        if (!best || use.count > best->count || (use.count == best->count && use.lastDate > best->lastDate))
            best = use;
    }
    if (!best)
        return std::nullopt;
    return best->category;
}

} // namespace

QString SuggestionHint::text() const
{
    switch (kind_) {
    case Kind::similar:
        return QStringLiteral("Looks like “%1”, a payee you have used before. Check the payee and category.")
            .arg(payee_);
    case Kind::none:
        return QString();
    case Kind::remembered:
        return QStringLiteral(
            "Remembered from an earlier import. Vesmor filled in the payee and category you used then.");
    case Kind::exact:
        return QStringLiteral(
            "A payee you have used before. The category is the one you give it most often.");
    case Kind::tidied:
        return QStringLiteral(
            "New to Vesmor. The bank's text was tidied up; choose a category and Vesmor will remember it.");
    }
    return QString();
}

int payeeRuleCount(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return 0;
    try {
        return int(db->query<qint64>("SELECT COUNT(*) FROM payee_rules", {}, [](const Database::Row& row) {
                         return row.int64(0);
                     }).value(0));
    } catch (const UserError&) {
        return 0;
    }
}

QHash<QString, PayeeRule> payeeRules(AppStore& store)
{
    return payeeRules(store.db());
}

QHash<QString, PayeeRule> payeeRules(Database* db)
{
    QHash<QString, PayeeRule> rules;
    if (!db)
        return rules;
    try {
        const QList<PayeeRule> rows = db->query<PayeeRule>(
            "SELECT pattern, payee, category FROM payee_rules", {}, [](const Database::Row& row) {
                return PayeeRule {row.text(0), row.text(1), row.text(2)};
            });
        for (const PayeeRule& rule : rows)
            rules.insert(rule.pattern, rule);
    } catch (const UserError&) {
        rules.clear();
    }
    return rules;
}

void learnPayee(AppStore& store, const QString& bankText, const QString& payee, const QString& category)
{
    if (Database* db = store.db()) {
        PayeeRuleBatch rule;
        rule.learn(bankText, payee, category);
        rule.write(*db);
    }
}

void PayeeRuleBatch::learn(const QString& bankText, const QString& payee, const QString& category)
{
    learnByKey(keyOf(bankText), Blanks::trimmed(payee), Blanks::trimmed(category));
}

qsizetype PayeeRuleBatch::keyOf(const QString& bankText)
{
    return keysOfTexts_.of(bankText, [this](const QString& text) -> qsizetype {
        const QString key = payeeKey(text);
        if (key.isEmpty())
            return -1;
        const auto known = keyNumbers_.constFind(key);
        if (known != keyNumbers_.cend())
            return *known;
        keys_.append(key);
        ruleOfKey_.append(-1);
        keyNumbers_.insert(key, keys_.size() - 1);
        return keys_.size() - 1;
    });
}

void PayeeRuleBatch::learnByKey(qsizetype key, const QString& payee, const QString& category)
{
    if (key < 0 || payee.isEmpty())
        return;
    qsizetype& rule = ruleOfKey_[key];
    if (rule < 0) {
        rule = rules_.size();
        rules_.append({keys_[key], payee, category});
        return;
    }
    rules_[rule].payee = payee;
    if (!category.isEmpty())
        rules_[rule].category = category;
}

void PayeeRuleBatch::write(Database& db) const
{
    if (rules_.isEmpty())
        return;
    const QString today = DateUtil::todayISO();
    try {
        Database::Statement store
            = db.prepare("INSERT INTO payee_rules(pattern, payee, category, updated) VALUES (?,?,?,?)\n"
                         "ON CONFLICT(pattern) DO UPDATE SET payee = excluded.payee,\n"
                         "    category = CASE WHEN excluded.category <> '' THEN excluded.category ELSE "
                         "payee_rules.category END,\n"
                         "    updated = excluded.updated");
        for (const PayeeRule& rule : rules_) {
            try {
                store.bind({rule.pattern, rule.payee, rule.category, today});
                store.step();
            } catch (const UserError&) {
                // A rule is a convenience: the import it belongs to must not fail for it.
            }
        }
    } catch (const UserError&) {
        // Nor must a rule table that cannot be written to.
    }
}

QString payeeKey(const QString& text)
{
    QStringList kept;
    for (const QString& word : letterRuns(text)) {
        if (characterCount(word) < 2 || keyStopWords().contains(word))
            continue;
        kept << word;
        if (kept.size() == 2)
            break;
    }
    return kept.join(QLatin1Char(' '));
}

QSet<QString> payeeWords(const QString& text)
{
    QSet<QString> words;
    for (const QString& word : letterRuns(text)) {
        if (characterCount(word) >= 3 && !wordStopWords().contains(word))
            words.insert(word);
    }
    return words;
}

namespace {

// How well a payee of `candidateWords` words, `common` of them among the text's `textWords`,
// matches the text; nothing below the least score a proposal needs.
std::optional<double> matchScore(qsizetype common, qsizetype textWords, qsizetype candidateWords, bool hasLongWord)
{
    if (common == 0 || candidateWords == 0)
        return std::nullopt;
    const double ratio = double(common) / double(textWords + candidateWords - common);
    double score = ratio;
    // A short payee name wholly contained in a longer bank text ("Shell" in "SHELL OIL
    // DALLAS") is a good match even though most of the text's words are not in it.
    if (common == candidateWords && hasLongWord)
        score = ratio <= 0.75 ? 0.75 : ratio;
    if (score < 0.6)
        return std::nullopt;
    return score;
}

} // namespace

PayeeWordIndex indexPayeeWords(const QMap<QString, QSet<QString>>& wordsByPayee)
{
    PayeeWordIndex index;
    index.payees.reserve(wordsByPayee.size());
    index.wordCounts.reserve(wordsByPayee.size());
    index.longWord.reserve(wordsByPayee.size());
    for (auto entry = wordsByPayee.cbegin(); entry != wordsByPayee.cend(); ++entry) {
        const auto place = qint32(index.payees.size());
        bool hasLongWord = false;
        for (const QString& word : entry.value()) {
            index.placesByWord[word].append(place);
            if (characterCount(word) > 3)
                hasLongWord = true;
        }
        index.payees.append(entry.key());
        index.wordCounts.append(qint32(entry.value().size()));
        index.longWord.append(hasLongWord);
    }
    return index;
}

std::optional<QString> closestPayee(const QString& text, const ImportSuggestions& suggestions)
{
    const QSet<QString> words = payeeWords(text);
    if (words.isEmpty())
        return std::nullopt;
    std::optional<PayeeWordIndex> ownIndex;
    if (suggestions.wordIndex.payees.size() != suggestions.wordsByPayee.size())
        ownIndex = indexPayeeWords(suggestions.wordsByPayee);
    const PayeeWordIndex& index = ownIndex ? *ownIndex : suggestions.wordIndex;
    // The places of the payees sharing a word with the text, once for each word shared: in order,
    // each run of one place counts its common words, and the payees come in the map's order.
    std::vector<qint32> shared;
    for (const QString& word : words) {
        const auto places = index.placesByWord.constFind(word);
        if (places != index.placesByWord.cend())
            shared.insert(shared.end(), places->cbegin(), places->cend());
    }
    std::sort(shared.begin(), shared.end());
    std::optional<qint32> best;
    double bestScore = 0.0;
    for (auto run = shared.cbegin(); run != shared.cend();) {
        const qint32 place = *run;
        const auto runEnd = std::find_if(run, shared.cend(), [place](qint32 other) { return other != place; });
        const std::optional<double> score
            = matchScore(runEnd - run, words.size(), index.wordCounts.at(place), index.longWord.at(place));
        if (score && (!best || *score > bestScore)) {
            best = place;
            bestScore = *score;
        }
        run = runEnd;
    }
    if (!best)
        return std::nullopt;
    return index.payees.at(*best);
}

PayeeProposal smartPayee(
    const QString& text, const ImportSuggestions& suggestions, const QHash<QString, PayeeRule>& rules)
{
    const QString trimmed = Blanks::trimmed(text);
    if (trimmed.isEmpty())
        return {QString(), QString(), SuggestionHint::none()};
    const QString tidied = isAllCapitals(trimmed) ? capitalizedWords(trimmed) : trimmed;
    if (!AppSettings::smartCategories())
        return {tidied, QString(), SuggestionHint::none()};

    const QString key = payeeKey(trimmed);
    const QString lower = trimmed.toLower();
    if (!key.isEmpty()) {
        const auto rule = rules.constFind(key);
        if (rule != rules.constEnd()) {
            const QString category = !rule->category.isEmpty()
                ? rule->category
                : suggestions.categoryByPayee.value(rule->payee.toLower());
            return {rule->payee, category, SuggestionHint::remembered()};
        }
    }
    if (const auto name = valueOf(suggestions.nameByPayee, lower))
        return {*name, suggestions.categoryByPayee.value(lower), SuggestionHint::exact()};
    if (!key.isEmpty()) {
        if (const auto name = valueOf(suggestions.nameByKey, key))
            return {*name, suggestions.categoryByKey.value(key), SuggestionHint::similar(*name)};
    }
    if (const auto name = closestPayee(trimmed, suggestions))
        return {*name, suggestions.categoryByPayee.value(name->toLower()), SuggestionHint::similar(*name)};
    return {tidied, QString(), SuggestionHint::tidied()};
}

std::optional<QString> suggestedCategory(AppStore& store, const QString& payee)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    return suggestedCategory(*db, payee);
}

std::optional<QString> suggestedCategory(Database& db, const QString& payee)
{
    const QString name = Blanks::trimmed(payee);
    if (name.isEmpty())
        return std::nullopt;
    try {
        if (const auto category = mostUsedCategory(db, name))
            return category;
    } catch (const UserError&) {
        // The learned suggestions below may still know the payee.
    }
    const QString key = payeeKey(name);
    if (key.isEmpty())
        return std::nullopt;
    const ImportSuggestions suggestions = importSuggestions(&db);
    if (const auto category = valueOf(suggestions.categoryByKey, key))
        return category;
    if (const auto closest = closestPayee(name, suggestions))
        return valueOf(suggestions.categoryByPayee, closest->toLower());
    return std::nullopt;
}

} // namespace vesmor
