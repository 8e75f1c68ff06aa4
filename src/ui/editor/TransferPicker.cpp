/*
 * Keeps the chosen account's name apart from the combo box's own index. The name in account_ is
 * what counts: refill rebuilds the entries around it when the store's accounts, the name or the
 * excluded account change, so a rebuild never alters the choice. Only an entry activated by the
 * user emits accountChosen.
 */
#include "editor/TransferPicker.h"

#include "editor/EditorAccessKeys.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {
const QString noTransfer = QStringLiteral("—");
} // namespace

TransferPicker::TransferPicker(AppStore& store, QWidget* parent)
    : QComboBox(parent)
    , store_(store)
{
    setAccessibleName(QStringLiteral("Transfer account"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    connect(&store_, &AppStore::accountsChanged, this, &TransferPicker::refill);
    connect(this, &QComboBox::activated, this, [this](int index) {
        account_ = itemData(index).toString();
        Q_EMIT accountChosen(account_);
    });
    refill();
}

void TransferPicker::setAccount(const QString& name)
{
    if (name == account_)
        return;
    account_ = name;
    refill();
}

void TransferPicker::setOwnAccount(std::optional<qint64> accountID)
{
    if (accountID == ownAccount_)
        return;
    ownAccount_ = accountID;
    refill();
}

void TransferPicker::refill()
{
    // Clearing and adding entries moves the current index; with signals blocked, listeners hear
    // nothing of it.
    const QSignalBlocker quiet(this);
    clear();
    addItem(noTransfer, QString());
    for (const Account& account : store_.accounts()) {
        // The own account stays listed while it is the stored name, so a transfer already set to
        // it keeps its place.
        if (ownAccount_ && account.id == *ownAccount_ && account.name != account_)
            continue;
        addItem(account.name, account.name);
    }
    int current = findData(account_);
    // An empty name finds the "—" entry, so only a name without an entry gets here.
    if (current < 0) {
        addItem(account_, account_);
        current = count() - 1;
    }
    setCurrentIndex(current);
    showHelp();
}

void TransferPicker::setAccessKey(const QKeySequence& key)
{
    accessKey_ = key;
    showHelp();
}

void TransferPicker::showHelp()
{
    if (accessKey_.isEmpty())
        setToolTip(account_);
    else
        setToolTip(EditorAccessKeys::withKey(
            account_.isEmpty() ? QStringLiteral("Transfer to another account") : account_, accessKey_));
}

} // namespace vesmor
