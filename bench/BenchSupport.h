#pragma once

#include "book/BookGenerator.h"

#include <QString>

namespace vesmor::bench {

// A folder for the files one benchmark run writes; removed when the process ends.
QString scratchFolder();

// A synthetic book of `transactions` rows made with the default plan, written once and kept in
// the book cache (VESMOR_BENCH_BOOKS, else the folder the build names) for later runs. The file
// is never opened for writing by the benchmarks: copy it first.
QString cachedBook(int transactions);

// The plan cachedBook uses for a size.
BookPlan cachedBookPlan(int transactions);

} // namespace vesmor::bench
