#pragma once

#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vesmor {
class AppStore;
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
    qint64 scalar(const QString& sql);
    // Adds an account straight into the file and reloads; returns its id.
    qint64 makeAccount(const QString& name, const QString& kind = QStringLiteral("checking"));
    qint64 makeTxn(qint64 accountID, const QString& date, qint64 cents, const QString& payee = {},
        const QString& category = {});

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::unique_ptr<AppStore> store;
};

} // namespace vesmor::test
