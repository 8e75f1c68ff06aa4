#pragma once

#include <QString>

#include <functional>

namespace vesmor {

class AppStore;

// The whole open data file as text for other programs.

// Accounts, categories and the transactions of every account that is not an investing account,
// with their split lines, in QIF. Throws UserError ("No data to export." without an open file).
QString qifText(const AppStore& store);

// Every transaction of every account, one row per unsplit transaction or per split line, as CSV
// with a header line. Throws UserError like qifText.
QString csvText(const AppStore& store);

// The same texts as UTF-8, handed to `put` piece by piece in order, so that the export of a large
// book is never held whole in memory. Throw like qifText, and whatever `put` throws.
using ExportSink = std::function<void(const char* data, qsizetype size)>;
void writeQif(const AppStore& store, const ExportSink& put);
void writeCsv(const AppStore& store, const ExportSink& put);

// File > Export to QIF…: asks where, then writes the QIF text there.
void exportQIFWithPanel(AppStore& store);

// File > Export All Transactions to CSV…: asks where, then writes the CSV text there.
void exportCSVWithPanel(AppStore& store);

} // namespace vesmor
