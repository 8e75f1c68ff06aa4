/*
 * Holds newAccountNameProblem to addAccount: for each name the problem text must match exactly,
 * and adding the account must succeed just when no problem was reported.
 */
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class AccountNameProblemTest : public test::StoreFixture { };

TEST_F(AccountNameProblemTest, SaysWhatAddAccountWouldRefuse)
{
    // The third case collides with this account although it differs in case and outer blanks; the
    // message quotes the stored spelling.
    makeAccount(QStringLiteral("Savings"));
    struct Case {
        const char* name;
        std::optional<QString> problem;
    };
    const Case cases[] = {
        {"", QStringLiteral("Enter a name for the account.")},
        {" \t ", QStringLiteral("Enter a name for the account.")},
        {" SAVINGS ", QStringLiteral("An account named “Savings” already exists. Choose another name.")},
        {"Savings Two", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(newAccountNameProblem(*store, name), c.problem) << c.name;
        // The check agrees with the operation itself.
        EXPECT_EQ(addAccount(*store, name, AccountKind::cash, 0).has_value(), !c.problem) << c.name;
        // Drops whatever error a refused add left behind, so the next name starts without one.
        store->setErrorMessage(std::nullopt);
    }
}

} // namespace
