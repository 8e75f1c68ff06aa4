#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace vesmor {

// The column widths of one table of transactions, in logical pixels, by column id ("date",
// "payee"…). Widths the user dragged are kept in the preferences under the table's key, one
// dictionary of numbers per key; the others come from the table's built-in defaults. Every
// row, the header and an inline editor read the same layout, so a drag moves them together.
struct ColumnLayout {
    QHash<QString, double> widths; // what the user set
    QHash<QString, double> defaults;
    QString storageKey;

    // No column is ever narrower than this, whatever is stored; an unknown column is 80 wide.
    static constexpr double minimumWidth = 30;
    static constexpr double unknownWidth = 80;

    ColumnLayout() = default;
    // Reads the widths stored under the key. A stored value that is not a dictionary of numbers
    // is ignored as a whole: the defaults apply until the next drag overwrites it.
    ColumnLayout(const QString& storageKey, const QHash<QString, double>& defaults);

    // "columns.register.42", or "columns.register.all" for the all-accounts register (whose
    // widths the editor rows of other lists share).
    static ColumnLayout registerLayout(std::optional<qint64> accountID);
    // The spending and income list of an account page: "columns.report.42" or ".all".
    static ColumnLayout reportLayout(std::optional<qint64> accountID);

    static const QHash<QString, double>& registerDefaults();
    static const QHash<QString, double>& reportDefaults();

    // The stored width, else the default, else 80; never below 30.
    double w(const QString& column) const;
    // Keeps the width (at least 30) and writes every width of the table to the preferences
    // at once.
    void set(const QString& column, double width);

    bool operator==(const ColumnLayout&) const = default;
};

} // namespace vesmor
