#pragma once

#include <QDate>
#include <QString>

namespace vesmor::bench {

// What a synthetic book holds. The same plan always gives the same file, row for row.
struct BookPlan {
    // Transaction rows in the file; the two halves of a transfer count as two.
    int transactions = 10000;
    // 0 picks a household-sized number from `transactions`.
    int accounts = 0;
    // Every account takes about the same share of the ordinary rows, as in a book of many
    // accounts none of which dwarfs the others; else checking and cards take most.
    bool evenShares = false;
    quint64 seed = 20240515;
    // The book's "today": ten years of history end here, with a few rows dated up to three
    // weeks later, as entered-ahead payments are.
    QDate today = QDate(2025, 6, 30);
};

struct BookSummary {
    int accounts = 0;
    qint64 transactions = 0;
    qint64 splitLines = 0;
    qint64 valuations = 0;
    int categories = 0;
    int payees = 0;
    // The account with the most rows, the one a user of a big book opens most.
    qint64 largestAccountID = 0;
    qint64 largestAccountRows = 0;
};

// Raised whenever what generateBook writes changes, so that cached books are made anew.
constexpr int bookGeneratorVersion = 1;

// Writes a new data file at `path` (any file there is replaced) through the engine's own schema:
// accounts of every group, categories with income branches, payees, tags, split transactions,
// transfers written as both halves, valuations of investment accounts, cleared and reconciled
// marks, reconciliations, import check lines and a few attachments. Throws UserError.
BookSummary generateBook(const QString& path, const BookPlan& plan);

// The summary of a book already written with `plan`, read back from the file.
BookSummary summarizeBook(const QString& path);

} // namespace vesmor::bench
