#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace vesmor {

// How many distinct texts a memory of repeated bank texts keeps at most.
constexpr qsizetype repeatedTextsRemembered = 16384;

// The texts of one column of a bank file (payees, memos, check numbers) repeat from line to
// line. Lines whose field has the same bytes share what was made from them once (the text, or
// its place in a statement's table of texts), so that a large download allocates and keeps each
// distinct text once instead of once per line. The texts remembered are bounded, so that a
// column of texts that never repeat costs little more.
template<class Value> class RepeatedTexts {
public:
    template<class Make> Value text(QByteArrayView bytes, Make make)
    {
        if (bytes.isEmpty())
            return make(bytes);
        // A key that borrows the bytes: a text seen before costs no allocation.
        const auto found = texts_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found != texts_.cend())
            return *found;
        Value made = make(bytes);
        if (texts_.size() < repeatedTextsRemembered)
            texts_.insert(bytes.toByteArray(), made);
        return made;
    }

private:
    QHash<QByteArray, Value> texts_;
};

// What is worked out from a bank text alone (its proposed payee, its payee key), worked out once
// per distinct text on the same terms.
template<class Value> class RepeatedTextResults {
public:
    explicit RepeatedTextResults(qsizetype remembered = repeatedTextsRemembered)
        : remembered_(remembered)
    {
    }

    template<class Work> Value of(const QString& text, Work work)
    {
        const auto found = results_.constFind(text);
        if (found != results_.cend())
            return *found;
        Value made = work(text);
        if (results_.size() < remembered_)
            results_.insert(text, made);
        return made;
    }

private:
    qsizetype remembered_;
    QHash<QString, Value> results_;
};

} // namespace vesmor
