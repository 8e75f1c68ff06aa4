/*
 * Drives a schedule editing sheet through its widgets in a shown window and checks the rule it
 * holds, the texts and preview it displays, and what reaches its save callback. A test builds a
 * ScheduleRule, hands it to present() and works on the sheet that comes back. Saving runs a
 * callback that appends the rule to saved and returns an optional failure text, which decides
 * whether the dialog stack empties or the sheet stays. The clock is fixed on Monday 2025-03-10, so
 * results that depend on today are constant.
 */
#include "schedule/ScheduleSheet.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "widgets/DialogMove.h"
#include "widgets/ValidationMessageView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Sunday comes first, while a rule's weekday counts from 1, so weekday 2 is Monday and 6 is
// Friday.
const QStringList english {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Fills in only the start and the day; the tests lean on ScheduleRule's defaults for the rest,
// among them the monthly frequency, an interval of 1 and a second day of 15. A day of 0 means the
// last day of the month.
ScheduleRule monthlyRule(const QDate& start, int day)
{
    ScheduleRule rule;
    rule.start = start;
    rule.dayOfMonth = day;
    return rule;
}

// A window with a dialog stack, the way every page presents the sheet.
class ScheduleSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 700);
        content = new QWidget;
        new QVBoxLayout(content);
        host = new DialogHost(content, &window);
        host->setGeometry(0, 0, 900, 700);
        window.show();
        // Focus and key presses need an exposed, active window, so both are settled before a test
        // body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }

    // The builder and the save callback capture rule and failure by value, so they don't depend on
    // the arguments after this returns. With a failure text each save is refused with it; without
    // one each save succeeds. Either way the rule is appended first, so saved counts attempts, not
    // successes. The result is null if the presented content is no ScheduleSheet.
    ScheduleSheet* present(const ScheduleRule& rule, std::optional<QString> failure = std::nullopt)
    {
        presenter = movableSheet(content, [this, rule, failure] {
            return new ScheduleSheet(
                QStringLiteral("Rent"), rule, english, [this, failure](const ScheduleRule& r) {
                    saved.append(r);
                    return failure;
                });
        });
        QCoreApplication::processEvents();
        return qobject_cast<ScheduleSheet*>(presenter->content());
    }

    bool open() const { return !host->stack().isEmpty(); }

    // setCurrentIndex() doesn't emit activated(), which QComboBox keeps for a user's choice, so
    // the signal is sent by hand. A missing text fails the test but returns only from this helper.
    static void choose(QComboBox* menu, const QString& text)
    {
        const int index = menu->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        menu->setCurrentIndex(index);
        Q_EMIT menu->activated(index);
    }

    static QStringList everyBoxTexts(const ScheduleSheet& sheet)
    {
        QStringList texts;
        // Takes direct children only, in child order, so the inner parts of a combo box or field
        // are not listed separately. The marks tell the kinds apart: "<1>" is an editable field,
        // "[31st]" a menu and a bare "2" a label.
        for (QWidget* child : sheet.everyBox()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (auto* label = qobject_cast<QLabel*>(child))
                texts << label->text();
            else if (auto* combo = qobject_cast<QComboBox*>(child))
                texts << "[" + combo->currentText() + "]";
            else if (auto* field = qobject_cast<QLineEdit*>(child))
                texts << "<" + field->text() + ">";
        }
        return texts;
    }

    // Declared before window, so the fixed time is still in force while the window and its
    // children are destroyed.
    test::FixedClock clock {QDateTime(QDate(2025, 3, 10), QTime(10, 0))};
    test::ScratchSettings scratch;
    QWidget window;
    QWidget* content = nullptr;
    DialogHost* host = nullptr;
    MovableSheet* presenter = nullptr;
    QList<ScheduleRule> saved;
};

// The month starts on Sunday as on the Calendar page, even where the locale starts on Monday.
TEST_F(ScheduleSheetTest, TheMonthStartsOnTheCalendarPagesWeekday)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScheduleSheet* sheet = present(monthlyRule(QDate(2025, 1, 31), 31));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QCalendarWidget*>("startCalendar")->firstDayOfWeek(), Qt::Sunday);
    QLocale::setDefault(before);
}

TEST_F(ScheduleSheetTest, ShowsTheRuleAndItsNextDates)
{
    ScheduleSheet* sheet = present(monthlyRule(QDate(2025, 1, 31), 31));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("scheduleSheetTitle")->text(), "Schedule “Rent”");
    EXPECT_EQ(sheet->repeatsMenu()->currentText(), "Monthly");
    EXPECT_EQ(everyBoxTexts(*sheet), (QStringList {"Every:", "<1>", "month(s)", "on the", "[31st]", "day"}));
    // Each date is worked out from the 31st and not from the date before it: February gives 28,
    // yet March is back at 31 and April gives 30.
    EXPECT_EQ(sheet->previewText(), "01/31/2025, 02/28/2025, 03/31/2025, 04/30/2025, …");
    QStringList offered;
    for (int i = 0; i < sheet->repeatsMenu()->count(); ++i)
        offered << sheet->repeatsMenu()->itemText(i);
    // The empty text is the menu's separator.
    EXPECT_EQ(offered,
        (QStringList {"Weekly", "Monthly", "Yearly", "", "Every two weeks", "Twice a month",
            "Every four weeks", "Quarterly", "Twice a year", "To pay estimated taxes"}));
    // The dialog is as tall as its contents, not as tall as the window.
    EXPECT_LE(sheet->height(), sheet->sizeHint().height());
}

TEST_F(ScheduleSheetTest, PreviewFollowsTheEnd)
{
    ScheduleRule rule = monthlyRule(QDate(2025, 1, 1), 1);
    ScheduleSheet* sheet = present(rule);
    choose(sheet->endsMenu(), "after");
    auto* count = sheet->findChild<QLineEdit*>("endCount");
    ASSERT_TRUE(count->isVisibleTo(sheet));
    count->clear();
    QTest::keyClicks(count, "2");
    // The count includes the start itself, so 2 covers January 1 and February 1.
    EXPECT_EQ(sheet->previewText(), "01/01/2025, 02/01/2025, …");
    choose(sheet->endsMenu(), "on date");
    EXPECT_FALSE(count->isVisibleTo(sheet));
    auto* endDate = sheet->findChild<QLineEdit*>("endDate");
    ASSERT_TRUE(endDate->isVisibleTo(sheet));
    endDate->setFocus();
    endDate->selectAll();
    QTest::keyClicks(endDate, "12/01/2024");
    // This end lies a month before the start of 2025-01-01, so no date is left to preview.
    EXPECT_EQ(sheet->previewText(), "—");
    // A day's keys move the end like anywhere else a date is typed.
    QTest::keyClick(endDate, Qt::Key_Up);
    EXPECT_EQ(sheet->rule().endDate, QDate(2024, 12, 2));
    choose(sheet->endsMenu(), "never");
    EXPECT_EQ(sheet->rule().endCount, 2); // kept for when the end comes back
    EXPECT_EQ(sheet->rule().endDate, QDate(2024, 12, 2));
}

TEST_F(ScheduleSheetTest, FixedCadencesShowTheirNumberAndKeepTheInterval)
{
    ScheduleRule rule = monthlyRule(QDate(2025, 3, 3), 3);
    rule.interval = 3;
    ScheduleSheet* sheet = present(rule);
    choose(sheet->repeatsMenu(), "Every two weeks");
    // The fixed cadence shows its 2 as a plain label, not a field, and the rule's own interval of
    // 3 must survive underneath.
    EXPECT_EQ(everyBoxTexts(*sheet), (QStringList {"Every:", "2", "week(s)", "on", "[Monday]"}));
    EXPECT_EQ(sheet->rule().interval, 3);
    EXPECT_EQ(sheet->previewText(), "03/03/2025, 03/17/2025, 03/31/2025, 04/14/2025, …");

    choose(sheet->repeatsMenu(), "To pay estimated taxes");
    const QStringList texts = everyBoxTexts(*sheet);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Due Jan 15, Apr 15, Jun 15 and Sep 15"));
    EXPECT_TRUE(sheet->everyBox()->findChildren<QComboBox*>().isEmpty());
    // The start of March 3 is past the January date, so April comes first. June 15, 2025 is a
    // Sunday, so that due date moves to Monday the 16th.
    EXPECT_EQ(sheet->previewText(), "04/15/2025, 06/16/2025, 09/15/2025, 01/15/2026, …");

    choose(sheet->repeatsMenu(), "Twice a month");
    EXPECT_EQ(everyBoxTexts(*sheet), (QStringList {"Twice a month on the", "[3rd]", "and", "[15th]"}));
}

TEST_F(ScheduleSheetTest, OpeningKeepsTheStoredDaysAndANewStartSetsThem)
{
    // A day of 0 and a second day of 20 differ from what a new start on the 10th would set (10 and
    // 24, as the Today button shows below), so opening the sheet must not work them out again.
    ScheduleRule rule = monthlyRule(QDate(2025, 1, 10), 0);
    rule.weekday = 6;
    rule.secondDay = 20;
    ScheduleSheet* sheet = present(rule);
    EXPECT_EQ(sheet->rule(), rule);
    EXPECT_EQ(everyBoxTexts(*sheet).at(4), "[last]");

    sheet->startCalendar()->setSelectedDate(QDate(2025, 1, 31));
    EXPECT_EQ(sheet->rule().start, QDate(2025, 1, 31));
    EXPECT_EQ(sheet->rule().dayOfMonth, 31);
    // The second day is put fourteen days from the first: 31 - 14 = 17 here, and 10 + 14 = 24
    // after the Today button.
    EXPECT_EQ(sheet->rule().secondDay, 17);
    EXPECT_EQ(sheet->rule().weekday, 6); // a Friday
    EXPECT_EQ(everyBoxTexts(*sheet).at(4), "[31st]");

    sheet->findChild<QPushButton*>("todayButton")->click();
    EXPECT_EQ(sheet->rule().start, QDate(2025, 3, 10));
    EXPECT_EQ(sheet->rule().dayOfMonth, 10);
    EXPECT_EQ(sheet->rule().secondDay, 24);
    EXPECT_EQ(sheet->rule().weekday, 2);
    EXPECT_EQ(sheet->startCalendar()->selectedDate(), QDate(2025, 3, 10));

    sheet->saveButton()->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].dayOfMonth, 10);
    EXPECT_FALSE(open());
}

// A proposal made on the 15th becomes twice a month on two days, never the 15th twice.
TEST_F(ScheduleSheetTest, TwiceAMonthProposesTwoDifferentDays)
{
    ScheduleRule rule = monthlyRule(QDate(2025, 3, 15), 15);
    // The case depends on the default second day being equal to the chosen day. The menu choice
    // then moves it by fourteen, 15 - 14 = 1, whereas days that already differ, such as 3 and 15,
    // are kept.
    ASSERT_EQ(rule.secondDay, 15);
    ScheduleSheet* sheet = present(rule);
    choose(sheet->repeatsMenu(), ScheduleFrequencies::rawValue(ScheduleFrequency::twiceMonth));
    EXPECT_EQ(sheet->rule().dayOfMonth, 15);
    EXPECT_EQ(sheet->rule().secondDay, 1);
}

TEST_F(ScheduleSheetTest, ReturnSavesAndEscapeCancels)
{
    ScheduleSheet* sheet = present(monthlyRule(QDate(2025, 1, 1), 1));
    auto* interval = sheet->findChild<QLineEdit*>("intervalField");
    interval->setFocus();
    // Selecting the old 1 first lets the typed 2 replace it instead of being added to it.
    interval->selectAll();
    QTest::keyClicks(interval, "2");
    QTest::keyClick(interval, Qt::Key_Return);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].interval, 2);
    EXPECT_FALSE(open());

    // In the month grid too, after moving to another day with the keys.
    sheet = present(monthlyRule(QDate(2025, 1, 1), 1));
    // The day keys are handled by the view inside the calendar widget, so focus and keys go there
    // and not to the calendar itself.
    QWidget* grid = sheet->startCalendar()->findChild<QAbstractItemView*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].start, QDate(2025, 1, 2));
    EXPECT_FALSE(open());

    sheet = present(monthlyRule(QDate(2025, 1, 1), 1));
    sheet->repeatsMenu()->setFocus();
    QTest::keyClick(sheet->repeatsMenu(), Qt::Key_Escape);
    EXPECT_FALSE(open());
    EXPECT_EQ(saved.size(), 2);
}

TEST_F(ScheduleSheetTest, AFailedSaveKeepsTheSheetAndSaysWhy)
{
    ScheduleSheet* sheet = present(monthlyRule(QDate(2025, 1, 1), 1), QStringLiteral("disk I/O error"));
    choose(sheet->repeatsMenu(), "Quarterly");
    sheet->saveButton()->click();
    EXPECT_TRUE(open());
    EXPECT_TRUE(sheet->problem()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->problem()->text(), "disk I/O error");
    // A refused save doesn't undo the edit: the sheet still holds the quarterly rule for another
    // try.
    EXPECT_EQ(sheet->rule().frequency, ScheduleFrequency::quarterly);
    // Changing anything puts the message away until the next try.
    choose(sheet->repeatsMenu(), "Yearly");
    EXPECT_FALSE(sheet->problem()->isVisibleTo(sheet));
}

} // namespace
