#pragma once

#include "support/StoreFixture.h"

namespace vesmor::test {

// A store whose tests work with the protected file Secret.vsm beside the fixture's Books.vsm.
class ProtectedFixture : public StoreFixture {
protected:
    static inline const QString password = QStringLiteral("correct horse battery");

    QString secret() const { return path(QStringLiteral("Secret.vsm")); }
    // Creates Secret.vsm with the account "Savings", sealed, and makes it the open file.
    void createSecret();
};

} // namespace vesmor::test
