/*
 * Opens the password dialogs, the save panel and the alerts for real and answers them as a user
 * would. Each call on the prompts blocks until its dialog is closed, so a ModalDriver is set up
 * before the call, and its timer fills in and closes the dialog from within it. The callbacks note
 * what they saw in local variables captured by reference, which the test compares once the call
 * has returned.
 */
#include "app/PasswordDialogs.h"
#include "app/WidgetPrompts.h"
#include "document/PasswordPrompt.h"
#include "store/AppStore.h"
#include "support/ScratchSettings.h"
#include "ui/app/ModalDriver.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesmor;
using vesmor::test::ModalDriver;

namespace {

// What is typed into the two fields in one round of the new-password dialog.
struct Entry {
    QString first;
    QString second;
};

// The order of the members matters: the scratch settings are in place before the store is made,
// and the prompts are built from the store. They are destroyed the other way round.
class PasswordDialogsTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
    AppStore store;
    WidgetPrompts prompts {store};
};

TEST_F(PasswordDialogsTest, NewPasswordIsAskedAgainUntilLongEnoughAndTypedTheSameTwice)
{
    const QList<Entry> entries {
        {"seven77", "seven77"}, // 7 characters, even when both agree
        {"eightch8", "eightch9"}, // long enough, but different
        {"eightch8", "eightch8"},
    };
    QStringList explanations;
    QStringList titles;
    // The callback may use driver although it is being built here, because it runs only later,
    // from the timer. The driver hands over each dialog object once, so every round has to bring a
    // new one to be answered.
    ModalDriver<NewPasswordDialog> driver([&](NewPasswordDialog* dialog) {
        explanations << dialog->explanationLabel()->text();
        titles << dialog->windowTitle();
        EXPECT_EQ(dialog->firstField()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->secondField()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(dialog->firstField()->text().isEmpty()) << "a new round starts with empty fields";
        // The driver counts a dialog before calling back, so the first one sees answered() as 1
        // and takes entry 0. With value(), a dialog too many would get an empty entry instead of
        // reading past the end.
        const Entry entry = entries.value(driver.answered() - 1);
        QTest::keyClicks(dialog->firstField(), entry.first);
        QTest::keyClicks(dialog->secondField(), entry.second);
        dialog->acceptButton()->click();
    });

    const auto password
        = PasswordPrompt::askNew(prompts, QStringLiteral("Set a Password"), QStringLiteral("Set Password"));

    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(*password, QStringLiteral("eightch8"));
    // The first text is the introduction, and each later one gives the reason the round before was
    // refused: "seven77" agreed but was too short, then "eightch8" and "eightch9" differed.
    EXPECT_EQ(explanations,
        QStringList({QStringLiteral("Choose a password of at least 8 characters. Kelmarrow cannot recover a "
                                    "forgotten password, so keep it somewhere safe."),
            QStringLiteral("The password must be at least 8 characters. Try again."),
            QStringLiteral("The two passwords don’t match. Try again.")}));
    // Three equal titles also prove that there were exactly three rounds.
    EXPECT_EQ(titles, QStringList(3, QStringLiteral("Set a Password"))) << "the title stays";
}

TEST_F(PasswordDialogsTest, CancelInEitherDialogAnswersNothing)
{
    ModalDriver<NewPasswordDialog> newDriver([](NewPasswordDialog* dialog) {
        // Something is typed before cancelling, so that an answer built from the fields in spite
        // of the cancel would be noticed.
        QTest::keyClicks(dialog->firstField(), QStringLiteral("whatever1"));
        dialog->reject();
    });
    EXPECT_FALSE(PasswordPrompt::askNew(
        prompts, QStringLiteral("Change Password"), QStringLiteral("Change Password")));

    QString accessibleName;
    // Both drivers are running now, but each reacts only to its own type of dialog.
    ModalDriver<ExistingPasswordDialog> existingDriver([&](ExistingPasswordDialog* dialog) {
        accessibleName = dialog->field()->accessibleName();
        dialog->reject();
    });
    EXPECT_FALSE(
        prompts.existingPasswordDialog(QStringLiteral("Household.vsm"), QStringLiteral("Enter it.")));
    EXPECT_EQ(accessibleName, QStringLiteral("Password for Household.vsm"));
}

TEST_F(PasswordDialogsTest, ExistingPasswordDialogAnswersWhatWasTypedEvenWhenEmpty)
{
    QStringList messages;
    // The null string types nothing, so the first dialog is accepted with its field empty.
    QStringList typed {QString(), QStringLiteral("right one")};
    ModalDriver<ExistingPasswordDialog> driver([&](ExistingPasswordDialog* dialog) {
        messages << dialog->messageLabel()->text();
        EXPECT_EQ(dialog->acceptButton()->text(), QStringLiteral("Open"));
        QTest::keyClicks(dialog->field(), typed.value(driver.answered() - 1));
        dialog->acceptButton()->click();
    });
    // An empty answer is still an answer: a cancelled dialog gives no value, and that would not
    // compare equal to QString().
    EXPECT_EQ(prompts.existingPasswordDialog(QStringLiteral("A.vsm"), QStringLiteral("First.")), QString());
    EXPECT_EQ(prompts.existingPasswordDialog(QStringLiteral("A.vsm"), QStringLiteral("Second.")),
        QStringLiteral("right one"));
    EXPECT_EQ(messages, QStringList({QStringLiteral("First."), QStringLiteral("Second.")}));
}

TEST_F(PasswordDialogsTest, SavePanelCarriesTheProtectionCheckboxAndItsAnswer)
{
    QTemporaryDir folder;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("New Vesmor File");
    panel.message = QStringLiteral("Choose where to save the new, empty data file.");
    panel.proposedName = QStringLiteral("Vesmor.vsm");
    panel.startFolder = folder.path();
    panel.protectCheckbox = true;
    panel.prompt = QStringLiteral("Create");

    ModalDriver<QFileDialog> driver([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), panel.title);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Create"));
        // The label and the checkbox are found by object name, so those names must stay the same
        // in the panel and here.
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("panelMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), panel.message);
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("protectCheckbox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Protect with a password (encrypts the file)"));
        EXPECT_FALSE(box->isChecked());
        // The box starts unchecked, so a true in the answer can only come from this line.
        box->setChecked(true);
        dialog->selectFile(folder.filePath(QStringLiteral("Household")));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto choice = prompts.chooseSaveLocation(panel);

    ASSERT_TRUE(choice.has_value());
    // The name comes back as it was chosen: no ".vsm" is added at this point.
    EXPECT_EQ(choice->path, folder.filePath(QStringLiteral("Household")));
    EXPECT_TRUE(choice->protect);
}

TEST_F(PasswordDialogsTest, AlertAnswersTheIndexOfTheChosenButton)
{
    ModalDriver<QMessageBox> driver([](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("Remove password protection?"));
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Cancel"))
                button->click();
        }
    });
    const int answer
        = prompts.alert({QStringLiteral("Remove password protection?"), QStringLiteral("Details."),
            {QStringLiteral("Remove Password"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning});
    // The number is the place in the list given to alert(), where Cancel is second, and does not
    // depend on how the platform arranges the buttons.
    EXPECT_EQ(answer, 1);
}

} // namespace

// A stray Return must never throw data away: an alert whose first button destroys something
// gives the default to the button after it; Escape always cancels.
TEST(WidgetPromptsAlert, ReturnNeverChoosesADestructiveButton)
{
    test::ScratchSettings settings;
    AppStore store;
    WidgetPrompts prompts {store};
    // One alert, the key pressed in it and the index of the button that key must choose.
    struct Case {
        QStringList buttons;
        bool destructive;
        Qt::Key key;
        int chosen;
    };
    // With "Move to Trash" and "Keep Them" marked destructive, Return gives 1. With "Open" and
    // "Cancel" not marked, Return gives 0. Escape gives 1 in both, even where the second button is
    // not called Cancel.
    const QList<Case> cases {
        {{"Revert File", "Cancel"}, true, Qt::Key_Return, 1},
        {{"Move to Trash", "Keep Them"}, true, Qt::Key_Return, 1},
        {{"Move to Trash", "Keep Them"}, true, Qt::Key_Escape, 1},
        {{"Open", "Cancel"}, false, Qt::Key_Return, 0},
        {{"Open", "Cancel"}, false, Qt::Key_Escape, 1},
    };
    for (const Case& entry : cases) {
        QString defaultTitle;
        // Made anew in each pass, so it ends with the pass and no earlier driver can answer the
        // next alert with the wrong key.
        ModalDriver<QMessageBox> driver([&](QMessageBox* box) {
            // Read before the key is pressed, because the key closes the box. No default button
            // would show as an empty title.
            defaultTitle = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, entry.key);
        });
        const int chosen = prompts.alert({QStringLiteral("Sure?"), QString(), entry.buttons,
            UserPrompts::AlertStyle::warning, entry.destructive});
        const std::string name = entry.buttons.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(chosen, entry.chosen) << name;
        EXPECT_EQ(defaultTitle, entry.buttons.value(entry.destructive ? 1 : 0)) << name;
    }
}
