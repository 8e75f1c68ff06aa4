/*
 * Checks the bookkeeping of MonthSpans, which records inclusive runs of month numbers and finds
 * the run around a given month. Each case starts with an empty object, adds its runs, optionally
 * forgets everything from one month on, optionally adds a run again, and then asks. spanOf and
 * contains must agree in every case.
 */
#include "budget/RememberedMonths.h"

#include <QList>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

using Span = std::pair<qint64, qint64>;

// The months read are kept as runs; a run that breaks where none should makes every later
// question miss and read everything again.
TEST(MonthSpans, RunsMergeWhenTheyMeetAndAreCutWhereMonthsAreForgotten)
{
    // Both ends of a run are included, so 3 to 8 and 9 to 12 touch and become 3 to 12, while 3 to
    // 4 and 6 to 8 leave 5 uncovered. Forgetting from 7 cuts 3 to 12 down to 3 to 6, and reading 7
    // to 12 again closes the gap.
    const struct {
        const char* what;
        QList<Span> read;
        std::optional<qint64> forgottenFrom;
        std::optional<Span> readAgain;
        qint64 month;
        std::optional<Span> run;
    } cases[] = {
        {"nothing read", {}, {}, {}, 5, std::nullopt},
        {"one run", {{3, 8}}, {}, {}, 8, Span {3, 8}},
        {"a month after the run", {{3, 8}}, {}, {}, 9, std::nullopt},
        {"runs that touch", {{3, 8}, {9, 12}}, {}, {}, 4, Span {3, 12}},
        {"runs that touch, the later first", {{9, 12}, {3, 8}}, {}, {}, 12, Span {3, 12}},
        {"a run inside another", {{3, 12}, {5, 6}}, {}, {}, 12, Span {3, 12}},
        {"a run over several", {{3, 4}, {7, 8}, {11, 12}, {2, 11}}, {}, {}, 2, Span {2, 12}},
        {"runs apart", {{3, 4}, {6, 8}}, {}, {}, 5, std::nullopt},
        {"a run cut", {{3, 12}}, 7, {}, 3, Span {3, 6}},
        {"the month cut from", {{3, 12}}, 7, {}, 7, std::nullopt},
        {"later runs dropped", {{3, 4}, {8, 9}}, 4, {}, 8, std::nullopt},
        {"read again after a cut", {{3, 12}}, 7, Span {7, 12}, 3, Span {3, 12}},
    };
    for (const auto& c : cases) {
        MonthSpans spans;
        for (const auto& [first, last] : c.read)
            spans.add(first, last);
        if (c.forgottenFrom)
            spans.removeFrom(*c.forgottenFrom);
        if (c.readAgain)
            spans.add(c.readAgain->first, c.readAgain->second);
        EXPECT_EQ(spans.spanOf(c.month), c.run) << c.what;
        EXPECT_EQ(spans.contains(c.month), c.run.has_value()) << c.what;
    }
}

} // namespace
