#pragma once

#include "import/ImportSuggestions.h"
#include "import/RepeatedTexts.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// One learned payee rule: the payee and category the user accepted for a bank text's key.
struct PayeeRule {
    QString pattern;
    QString payee;
    QString category;

    bool operator==(const PayeeRule&) const = default;
};

// Where a proposed payee and category came from.
class SuggestionHint {
public:
    enum class Kind { similar, none, remembered, exact, tidied };

    static SuggestionHint similar(const QString& payee) { return SuggestionHint(Kind::similar, payee); }
    static SuggestionHint none() { return SuggestionHint(Kind::none); }
    static SuggestionHint remembered() { return SuggestionHint(Kind::remembered); }
    static SuggestionHint exact() { return SuggestionHint(Kind::exact); }
    static SuggestionHint tidied() { return SuggestionHint(Kind::tidied); }

    SuggestionHint() = default;

    Kind kind() const { return kind_; }
    // The known payee a `similar` hint names; empty for the other kinds.
    const QString& payee() const { return payee_; }
    // The explanation shown beside the proposal.
    QString text() const;

    bool operator==(const SuggestionHint& other) const
    {
        return kind_ == other.kind_ && (kind_ != Kind::similar || payee_ == other.payee_);
    }

private:
    explicit SuggestionHint(Kind kind, QString payee = {})
        : kind_(kind)
        , payee_(std::move(payee))
    {
    }
    Kind kind_ = Kind::none;
    QString payee_;
};

// The proposal for one bank text.
struct PayeeProposal {
    QString payee;
    QString category;
    SuggestionHint hint;

    bool operator==(const PayeeProposal&) const = default;
};

// The number of stored payee rules; 0 with no file open or when they cannot be counted.
int payeeRuleCount(AppStore& store);

// Every stored rule by its pattern; empty with no file open (no `db`) or when they cannot be read.
QHash<QString, PayeeRule> payeeRules(Database* db);
QHash<QString, PayeeRule> payeeRules(AppStore& store);

// Stores or refreshes the rule for the key of `bankText`: the new payee always wins, an empty
// category keeps the one learned before. Runs inside the caller's transaction when there is
// one; a failure is not reported.
void learnPayee(AppStore& store, const QString& bankText, const QString& payee, const QString& category);

// What learnPayee would leave after being called for many lines in turn, gathered first and then
// written once per key: the lines of a big bank file share far fewer keys than they are many.
class PayeeRuleBatch {
public:
    void learn(const QString& bankText, const QString& payee, const QString& category);
    // The payee key of a bank text, known by a number for learnByKey; -1 when the text has none.
    // A caller that meets one text on many lines works its key out once.
    qsizetype keyOf(const QString& bankText);
    // What learn does for a text whose key is `key` (keyOf), with the payee and the category
    // already trimmed.
    void learnByKey(qsizetype key, const QString& payee, const QString& category);
    // Stores the rules in the order their keys first came, inside the caller's transaction when
    // there is one; a rule that cannot be stored is not reported.
    void write(Database& db) const;

private:
    QList<PayeeRule> rules_;
    QStringList keys_; // each distinct key, by its number
    QHash<QString, qsizetype> keyNumbers_;
    QList<qsizetype> ruleOfKey_; // the index in rules_ of each key's rule; -1 while it has none
    // The key number of each bank text. A download of a million lines may hold tens of thousands
    // of distinct texts, each seen many times: remembering only the usual few thousand had two
    // lines in three key their text again (0.4 s of a million lines' commit). The texts
    // themselves are shared with the review; at most some ten megabytes of entries are added.
    static constexpr qsizetype payeeKeysRemembered = 1 << 18;
    RepeatedTextResults<qsizetype> keysOfTexts_ {payeeKeysRemembered};
};

// The first two meaningful upper-case words of a bank text, joined by one blank ("" when there
// are none): the key of the payee rules and of the learned suggestions.
QString payeeKey(const QString& text);

// The significant upper-case words of a text: runs of letters of at least three characters
// that are not card, payment or company words.
QSet<QString> payeeWords(const QString& text);

// The known payee whose words best match those of the text, or nothing. Between equal scores
// the payee that sorts first wins. Only the payees sharing a word with the text are looked at,
// through the suggestions' word index when it covers their payees.
std::optional<QString> closestPayee(const QString& text, const ImportSuggestions& suggestions);

// The index of the payees of `wordsByPayee` by their words.
PayeeWordIndex indexPayeeWords(const QMap<QString, QSet<QString>>& wordsByPayee);

// The payee, category and hint proposed for one bank text.
PayeeProposal smartPayee(
    const QString& text, const ImportSuggestions& suggestions, const QHash<QString, PayeeRule>& rules);

// A category for a payee name typed by the user, from the transactions recorded with that
// payee (ignoring letter case) and then from the learned suggestions; nothing when none fits.
// Reads every transaction: on a big book, a reading for beside the window.
std::optional<QString> suggestedCategory(Database& db, const QString& payee);
std::optional<QString> suggestedCategory(AppStore& store, const QString& payee);

} // namespace vesmor
