// The synthetic-book generator lives with the benchmarks, whose build the tests do not share;
// the tests compile their own copy of it.
#include "../../bench/book/BookGenerator.cpp"
