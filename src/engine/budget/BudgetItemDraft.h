#pragma once

#include "budget/BudgetHistory.h"
#include "budget/BudgetPlan.h"
#include "budget/BudgetSheetModes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// Whether a category and its subcategories without a budget of their own get one amount
// together or a budget line each.
enum class BudgetSubMode { combined, separate };

// One line of the separate mode.
struct BudgetSubLine {
    QString id; // the line's category; the first line is the sheet's own category
    bool include = false; // becomes a budget line on save
    QString text; // its amount per period
    QString autoText; // the amount last filled in for it, "" when none

    bool operator==(const BudgetSubLine&) const = default;
};

// What the budget item dialog knows and what the user has chosen in it, with every rule of the
// dialog: the usual-spending suggestion that fills the amount until the user types their own,
// the per-subcategory lines with their own averages, and the checks before saving. The dialog
// is a thin view over it.
class BudgetItemDraft {
public:
    struct Context {
        BudgetMonth month;
        QStringList categories; // offered for a new line
        QStringList groups; // existing sections
        BudgetHistory history;
        QStringList activeCategories; // budgeted in the month
        QStringList knownCategories; // every category of the file
    };

    BudgetItemDraft(const BudgetItemSheetMode& mode, Context context);

    const BudgetItemSheetMode& mode() const { return mode_; }
    const Context& context() const { return context_; }
    bool isEdit() const { return mode_.isEdit; }

    // --- state
    const QString& category() const { return category_; }
    const QString& group() const { return group_; }
    BudgetFreq freq() const { return freq_; }
    BudgetCostType costType() const { return costType_; }
    const QString& amountText() const { return amountText_; }
    const QString& autoText() const { return autoText_; }
    bool thisMonthOnly() const { return thisMonthOnly_; }
    int window() const { return window_; }
    BudgetSubMode subMode() const { return subMode_; }
    const QList<BudgetSubLine>& lines() const { return lines_; }
    const std::optional<QString>& error() const { return error_; }

    // --- changes the user makes
    void setCategory(const QString& category);
    void setGroup(const QString& group) { group_ = group; }
    void setFreq(BudgetFreq freq);
    void setCostType(BudgetCostType type);
    void setAmountText(const QString& text) { amountText_ = text; }
    void setThisMonthOnly(bool value) { thisMonthOnly_ = value; }
    void setWindow(int months);
    void setSubMode(BudgetSubMode mode);
    void setLineIncluded(const QString& id, bool include);
    void setLineText(const QString& id, const QString& text);
    // Puts the suggested amount into the amount field and makes it automatic again.
    void useSuggestion();

    // --- derived
    int monthsPerPeriod() const { return BudgetFreqs::monthsPerPeriod(freq_); }
    // "month", "quarter", "year".
    QString periodWord() const;
    QStringList descendants(const QString& category) const;
    QStringList freeDescendants(const QString& category) const;
    QStringList otherBudgets() const;
    // "Food (+3 subcategories)" for a category with descendants, else the category.
    QString label(const QString& category) const;
    BudgetHistory::Average usualSpending() const;
    qint64 suggestionCents() const { return usualSpending().cents * monthsPerPeriod(); }
    // The sum of the ticked lines' amounts; one that cannot be read counts 0.
    qint64 linesTotal() const;
    // "About $33.33 a month is set aside in your plan." for a quarterly or annual amount.
    QString monthlyNote() const;

    // The hint under an amount field, with the value of a calculation appended.
    static QString calcHint(const QString& text);
    // A plain amount or a calculation, to the cent; nothing when it cannot be read.
    static std::optional<qint64> parseAmount(const QString& text);

    // Checks the input and writes it through the store. False, with the reason in error() or,
    // for a failed write, in the store's error message, while anything is wrong: the dialog then
    // stays open.
    bool save(AppStore& store);

private:
    void load();
    void refresh();
    void rebuildLines();
    QString section() const;
    bool saveSeparate(AppStore& store);
    bool saveSingle(AppStore& store, qint64 cents);
    bool alreadyBudgeted(AppStore& store, const QString& category);

    BudgetItemSheetMode mode_;
    Context context_;
    QString category_;
    QString group_;
    BudgetFreq freq_ = BudgetFreq::monthly;
    BudgetCostType costType_ = BudgetCostType::flexible;
    BudgetCostType loadedCostType_ = BudgetCostType::flexible;
    bool costTypeChosen_ = false;
    QString amountText_;
    QString autoText_;
    bool thisMonthOnly_ = false;
    int window_ = 6;
    BudgetSubMode subMode_ = BudgetSubMode::combined;
    QList<BudgetSubLine> lines_;
    std::optional<QString> error_;
    bool loaded_ = false;
};

} // namespace vesmor
