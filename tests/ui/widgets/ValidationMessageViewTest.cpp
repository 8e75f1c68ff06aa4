/*
 * Checks when a validation message announces itself and which colour it is drawn in. The first
 * test records the announcements while the message is shown, reworded and hidden; the second
 * switches the shared theme and reads the colour from the label's palette and from the drawn
 * pixels. Theme changes are followed by a few rounds of events before anything is read.
 */
#include "widgets/ValidationMessageView.h"
#include "support/ScratchSettings.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Several rounds, because handling one event can post others.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The theme store is shared by the whole process, so TearDown puts the standard theme back for the
// tests that follow.
class ValidationMessageViewTest : public ::testing::Test {
protected:
    void SetUp() override { installThemes(); }
    void TearDown() override
    {
        ThemeStore::shared().apply(Theme::standard(), false);
        settle();
    }
    test::ScratchSettings settings;
};

TEST_F(ValidationMessageViewTest, SpokenWhenShownAndWhenItsSentenceChanges)
{
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* message = new ValidationMessageView(QStringLiteral("Enter a name."), &sheet);
    column->addWidget(message);
    // Hidden explicitly, so showing the sheet does not show the message with it, and the spy must
    // still be empty afterwards.
    message->hide();
    QSignalSpy spoken(message, &ValidationMessageView::announced);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_TRUE(spoken.isEmpty());

    message->show();
    message->setText(QStringLiteral("Enter a name."));
    message->setText(QStringLiteral("An account named “Visa” already exists."));
    message->hide();
    message->setText(QStringLiteral("Enter an amount."));
    message->show();
    // Shown, changed, shown again; the same sentence again and a change while hidden say nothing.
    QStringList texts;
    for (const QList<QVariant>& call : spoken)
        texts << call.constFirst().toString();
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("Error: Enter a name."),
            QStringLiteral("Error: An account named “Visa” already exists."),
            QStringLiteral("Error: Enter an amount.")}));
}

TEST_F(ValidationMessageViewTest, DrawnInTheThemesNegativeColourOrRed)
{
    ValidationMessageView message(QStringLiteral("The amounts of the split lines do not add up."));
    message.resize(420, 40);
    message.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&message));
    auto* label = message.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->wordWrap());

    ThemeStore::shared().apply(Theme::standard(), false);
    settle();
    // The desktop's red, deepened until it reads on the window.
    const QColor red = label->palette().color(QPalette::WindowText);
    EXPECT_GT(red.redF(), 0.75);
    EXPECT_LT(red.greenF(), 0.3);
    EXPECT_GE(
        ThemePaint::contrast(red, message.palette().color(QPalette::Window)), ThemePaint::bodyTextContrast);

    Theme mine = Theme::standard();
    mine.name = QStringLiteral("Signal");
    // Equal red and blue without green cannot be mistaken for the standard red checked above.
    mine.negative = ThemeColor {0.5, 0.0, 0.5};
    const Theme stored = ThemeStore::shared().saveAsNew(mine);
    ThemeStore::shared().apply(stored, false);
    settle();
    const QColor purple = label->palette().color(QPalette::WindowText);
    EXPECT_NEAR(purple.redF(), 0.5, 0.01);
    EXPECT_NEAR(purple.blueF(), 0.5, 0.01);
    // The warning mark is drawn in the same colour.
    const QImage picture = message.grab().toImage();
    // Only the leftmost 18 logical pixels are searched, to find the mark and not the text, which
    // has the same colour. Pixels are read in device units, so at a ratio of 2 the search covers
    // 36 columns. It stops at the first match.
    bool markInPurple = false;
    for (int x = 0; x < 18 * picture.devicePixelRatio() && !markInPurple; ++x) {
        for (int y = 0; y < picture.height() && !markInPurple; ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            markInPurple = qAbs(pixel.redF() - 0.5) < 0.05 && pixel.greenF() < 0.05
                && qAbs(pixel.blueF() - 0.5) < 0.05;
        }
    }
    EXPECT_TRUE(markInPurple);
    // Takes the saved theme out of the shared store again, so that later tests do not find it
    // there.
    ThemeStore::shared().deleteTheme(stored);
}

} // namespace
