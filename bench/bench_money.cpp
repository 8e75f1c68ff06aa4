/*
 * Times the formatting and parsing of money amounts and the evaluation of arithmetic expressions.
 * The benchmarks on short inputs step through a small fixed array, one entry per iteration, so
 * their times are means over mixed inputs. The last one grows a single sum and fits its time
 * against the length.
 */
#include "core/CalcEval.h"
#include "core/Money.h"

#include "BenchSupport.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

void BM_MoneyFormat(benchmark::State& state)
{
    // The last amount is the largest value a qint64 holds, so the upper end of the range is
    // formatted too.
    const qint64 amounts[] = {0, 5, -123456, 123456789, -98765432101, 9223372036854775807LL};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Money::format(amounts[i]));
        i = (i + 1) % std::size(amounts);
    }
}
BENCHMARK(BM_MoneyFormat);

void BM_MoneyParsePlain(benchmark::State& state)
{
    bench::useScratchSettings();
    const QString texts[] = {"12.50", "(1,234.56)", "-$5", " 987654.3 "};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Money::parse(texts[i]));
        i = (i + 1) % std::size(texts);
    }
}
BENCHMARK(BM_MoneyParsePlain);

void BM_MoneyParseExpression(benchmark::State& state)
{
    bench::useScratchSettings();
    const QString texts[] = {"=12*3", "12.50 × 3 + 4", "(2+3)*4/7", "$5 + €3"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Money::parse(texts[i]));
        i = (i + 1) % std::size(texts);
    }
}
BENCHMARK(BM_MoneyParseExpression);

void BM_CalcEvalEvaluate(benchmark::State& state)
{
    bench::useScratchSettings();
    const QString texts[] = {"12.50*3+4", "-(2+3)*4/7", "1,234.50 - 34.25", "10 ÷ 4"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcEval::evaluate(texts[i]));
        i = (i + 1) % std::size(texts);
    }
}
BENCHMARK(BM_CalcEvalEvaluate);

// A long pasted sum, to show the evaluator stays linear.
void BM_CalcEvalLongSum(benchmark::State& state)
{
    bench::useScratchSettings();
    // The closing 1 gives the last plus its right operand: an argument of 1024 makes 1025 terms in
    // 5121 characters, built once before the timed loop.
    const QString text = QStringLiteral("1.25+").repeated(state.range(0)) + QStringLiteral("1");
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcEval::evaluate(text));
    // The fit needs this size; it counts repeats, not characters.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalcEvalLongSum)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

} // namespace
