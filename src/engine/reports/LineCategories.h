#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace vesmor {

class AppStore;
class TextPool;

// What the report builders ask of each distinct category text of a list of lines, worked out
// once per text however many lines carry it. A path typed with blanks around its ":" counts as
// the category it names ("Food : Groceries" is "Food:Groceries"); a text naming no level at all
// counts as no category.
// What tells the kind of a category: the stored names, and those stored as income. A copy of the
// store's, for a reading beside the window, which may not touch the store.
struct CategoryKinds {
    QSet<QString> known;
    QSet<QString> income;

    static CategoryKinds of(const AppStore& store);
};

class LineCategories {
public:
    LineCategories(const AppStore& store, const TextPool& pool);
    LineCategories(CategoryKinds kinds, const TextPool& pool);

    // The tidy path, or "" for a line without category.
    const QString& path(int index);
    // The top level of the path, or "".
    const QString& top(int index);
    // Whether the category is income, by its own flag or its nearest stored ancestor's.
    bool isIncome(int index);

private:
    struct Facts {
        bool known = false;
        QString path;
        QString top;
        bool income = false;
    };
    const Facts& facts(int index);

    CategoryKinds kinds_;
    const TextPool& pool_;
    std::vector<Facts> facts_;
};

// The tidy form of a category text: its levels trimmed of blanks, empty levels dropped.
QString tidyCategoryPath(const QString& text);

} // namespace vesmor
