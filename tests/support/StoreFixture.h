#pragma once

#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vesmor {
class AppStore;
}
namespace vesmor::bench {
struct BookPlan;
}

namespace vesmor::test {

// A store started on a fresh data file in a temporary folder, with scripted prompts.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the test's temporary folder.
    QString path(const QString& name) const { return folder.filePath(name); }
    // Runs SQL on the open file (test set-up only).
    void sql(const QString& script);
    // Waits for a commit made beside the window to be through and takes it in, as the window's
    // event loop would: after it a saved edit is in the file and shown, or its failure told.
    void landCommits();
    qint64 scalar(const QString& sql);
    // Another program reading the file, from now until the result is dropped: a commit, which
    // needs the file to itself, waits for it meanwhile (up to `commitWaitMs`, then fails).
    std::shared_ptr<void> holdReadLock(int commitWaitMs = 5000);
    // Adds an account straight into the file and reloads; returns its id.
    qint64 makeAccount(const QString& name, const QString& kind = QStringLiteral("checking"));
    qint64 makeTxn(qint64 accountID, const QString& date, qint64 cents, const QString& payee = {},
        const QString& category = {});
    // Where openGeneratedBook writes its book.
    QString generatedBook() const { return path(QStringLiteral("Generated.vsm")); }
    // Writes the book `plan` describes to generatedBook() and opens it in the store. It fails
    // fatally when the book does not open, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void openGeneratedBook(const bench::BookPlan& plan);
    // Waits until the bank file being read beside the window has its review or its message.
    void waitForBankFile();

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::unique_ptr<AppStore> store;
};

} // namespace vesmor::test
