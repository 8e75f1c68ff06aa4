#pragma once

#include <QString>

namespace vesmor {

class AppStore;

// The whole open data file as text for other programs.

// Accounts, categories and the transactions of every account that is not an investing account,
// with their split lines, in QIF. Throws UserError ("No data to export." without an open file).
QString qifText(const AppStore& store);

// Every transaction of every account, one row per unsplit transaction or per split line, as CSV
// with a header line. Throws UserError like qifText.
QString csvText(const AppStore& store);

// File > Export to QIF…: asks where, then writes the QIF text there in one piece.
void exportQIFWithPanel(AppStore& store);

// File > Export All Transactions to CSV…: asks where, then writes the CSV text there in one piece.
void exportCSVWithPanel(AppStore& store);

} // namespace vesmor
