#pragma once

#include <QByteArray>

namespace vesmor::bench {

// The text of a QIF export standing in for the books of a long-time user of another finance
// program: a category list, five accounts, and `transactions` transactions spread over them,
// about one in ten split in two or three lines and one in twenty a transfer. The same count
// always gives the same text.
QByteArray qifBook(int transactions);

} // namespace vesmor::bench
