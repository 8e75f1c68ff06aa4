#pragma once

// The synthetic books of the benchmarks, for tests that need a big, realistic data file.
#include "../../bench/book/BookGenerator.h"
