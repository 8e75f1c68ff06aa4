#pragma once

namespace vesmor {

class AppStore;
class BankImportModel;

// Writes a reviewed bank import in one database transaction. For every statement with an
// account and selected rows: an import batch (so the import can be undone one statement at a
// time), new lines as uncleared transactions with their categories and learned payee rules,
// matched lines as links on the transactions the user typed in, and which account the bank
// account went to. A line whose recorded transaction can no longer be linked (another statement
// of the file took it, or it is gone) is inserted instead of being lost. Then the CSV mapping is
// remembered for the account, the review closes, the store reloads and the status message says
// how many lines came in. On failure nothing is written, the review stays open and the error
// message begins "The import was not saved. ".
void performBankImport(AppStore& store, BankImportModel& model);

} // namespace vesmor
