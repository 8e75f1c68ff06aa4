/*
 * Creates the protected file through the store, then saves it once more so the account added after
 * its creation is in it too.
 */
#include "support/ProtectedFixture.h"

#include "document/Protection.h"
#include "store/AppStore.h"

namespace vesmor::test {

void ProtectedFixture::createSecret()
{
    createProtected(*store, secret(), password);
    ASSERT_TRUE(store->isProtected()) << store->errorMessage().value_or(QString()).toStdString();
    makeAccount(QStringLiteral("Savings"));
    ASSERT_TRUE(saveProtected(*store, true)) << store->errorMessage().value_or(QString()).toStdString();
}

} // namespace vesmor::test
