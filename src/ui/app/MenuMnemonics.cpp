#include "app/MenuMnemonics.h"

#include <QAction>
#include <QMenu>

#include <map>
#include <optional>
#include <set>

namespace vesmor {

namespace {

// The visible title: a menu shows the keys of an item after a tab.
qsizetype titleEnd(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text.size() : tab;
}

// The letter an item's text already marks with a single "&", if any.
std::optional<QChar> markedLetter(const QString& text)
{
    const qsizetype end = titleEnd(text);
    for (qsizetype i = 0; i + 1 < end; ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

bool typable(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Positions in the text that may carry the mark, word starts first, skipping the "&&" of a
// name shown verbatim.
QList<qsizetype> candidates(const QString& text)
{
    QList<qsizetype> starts;
    QList<qsizetype> others;
    const qsizetype end = titleEnd(text);
    bool wordStart = true;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&')) {
            ++i;
            wordStart = false;
            continue;
        }
        if (typable(c))
            (wordStart ? starts : others).append(i);
        wordStart = c.isSpace();
    }
    return starts + others;
}

// A letter an item may be chosen by, at its position in the item's text.
struct Choice {
    qsizetype position;
    char16_t letter;
};

// Letters for items, as many items as the letters allow: each item takes its first free letter;
// an item whose letters are all taken may take one from an earlier item that can move to another
// of its own (a matching found by augmenting paths).
class LetterMatching {
public:
    // `taken`: letters the menu's author marked, which never move.
    LetterMatching(const QList<QList<Choice>>& choices, const std::set<char16_t>& taken)
        : choices_(choices)
    {
        for (char16_t letter : taken)
            owner_[letter] = -1;
    }

    void place(int item)
    {
        std::set<char16_t> visited;
        augment(item, visited);
    }

    // The position chosen for each placed item.
    const std::map<int, qsizetype>& positions() const { return positions_; }

private:
    // A free letter if the item has one, else one whose holder can move to another.
    bool augment(int item, std::set<char16_t>& visited)
    {
        for (const Choice& choice : choices_[item]) {
            if (!owner_.contains(choice.letter) && visited.insert(choice.letter).second) {
                take(item, choice);
                return true;
            }
        }
        for (const Choice& choice : choices_[item]) {
            if (!visited.insert(choice.letter).second)
                continue;
            const int holder = owner_.at(choice.letter);
            if (holder >= 0 && augment(holder, visited)) {
                take(item, choice);
                return true;
            }
        }
        return false;
    }

    void take(int item, const Choice& choice)
    {
        owner_[choice.letter] = item;
        positions_[item] = choice.position;
    }

    const QList<QList<Choice>>& choices_;
    std::map<char16_t, int> owner_;
    std::map<int, qsizetype> positions_;
};

} // namespace

void assignMnemonics(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    std::set<char16_t> taken;
    for (QAction* action : actions) {
        if (const std::optional<QChar> letter = markedLetter(action->text()))
            taken.insert(letter->unicode());
    }
    QList<QAction*> unmarked;
    QList<QList<Choice>> choices;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || markedLetter(action->text()))
            continue;
        const QString text = action->text();
        QList<Choice> letters;
        std::set<char16_t> seen;
        for (qsizetype position : candidates(text)) {
            const char16_t letter = text[position].toLower().unicode();
            if (seen.insert(letter).second)
                letters.append({position, letter});
        }
        unmarked.append(action);
        choices.append(letters);
    }
    LetterMatching matching(choices, taken);
    for (int item = 0; item < int(unmarked.size()); ++item)
        matching.place(item);
    for (const auto& [item, position] : matching.positions()) {
        QString text = unmarked[item]->text();
        text.insert(position, QLatin1Char('&'));
        unmarked[item]->setText(text);
    }
}

} // namespace vesmor
