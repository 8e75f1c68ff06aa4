#pragma once

#include <QComboBox>
#include <QKeySequence>

#include <optional>

namespace vesmor {

class AppStore;

// The pop-up that chooses the account money is transferred to: "—" for none, then every
// account by name, hidden ones included, except the transaction's own account: a transfer to
// itself would only write a mirror row into the same register. A stored value that names no
// listed account is kept and shown as it is, so that opening an editor never changes it.
class TransferPicker : public QComboBox {
    Q_OBJECT
public:
    explicit TransferPicker(AppStore& store, QWidget* parent = nullptr);

    // The chosen account's name; "" for no transfer.
    QString account() const { return account_; }
    void setAccount(const QString& name);

    // The account the transaction belongs to, left out of the list.
    void setOwnAccount(std::optional<qint64> accountID);

    // The key that opens the list, named in the help text.
    void setAccessKey(const QKeySequence& key);

Q_SIGNALS:
    // The user chose an entry.
    void accountChosen(const QString& name);

private:
    void refill();
    void showHelp();

    AppStore& store_;
    QString account_;
    std::optional<qint64> ownAccount_;
    QKeySequence accessKey_;
};

} // namespace vesmor
