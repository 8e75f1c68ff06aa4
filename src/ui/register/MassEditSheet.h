#pragma once

#include "core/Models.h"
#include "register/MassEdit.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vesmor {

class AppStore;

// Changes the payee, category, tags, transfer account and memo of several transactions at once.
// Each field has a checkbox that says whether it is changed; typing in a field ticks it (not
// while the sheet is still filling itself in), choosing a transfer unticks the category and
// the other way round. OK applies the ticked fields and says in the status line what was done.
class MassEditSheet : public QWidget {
    Q_OBJECT
public:
    MassEditSheet(AppStore& store, const QList<Txn>& txns, QWidget* parent = nullptr);

    // The change the ticked fields describe.
    MassEdit edit() const;
    void apply();

    QLineEdit* payeeField() const { return payee_; }
    QLineEdit* categoryField() const { return category_; }
    QLineEdit* tagField() const { return tag_; }
    QRadioButton* addTagsChoice() const { return addTags_; }
    QRadioButton* replaceTagsChoice() const { return replaceTags_; }
    QComboBox* transferPicker() const { return transfer_; }
    QPlainTextEdit* memoField() const { return memo_; }
    QCheckBox* usePayee() const { return usePayee_; }
    QCheckBox* useCategory() const { return useCategory_; }
    QCheckBox* useTag() const { return useTag_; }
    QCheckBox* useTransfer() const { return useTransfer_; }
    QCheckBox* useMemo() const { return useMemo_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void fieldEdited(QCheckBox* tick, QCheckBox* untick = nullptr);
    void refreshOK();

    AppStore& store_;
    QList<Txn> txns_;
    bool loaded_ = false;
    QLineEdit* payee_;
    QLineEdit* category_;
    QLineEdit* tag_;
    QRadioButton* addTags_;
    QRadioButton* replaceTags_;
    QComboBox* transfer_;
    QPlainTextEdit* memo_;
    QCheckBox* usePayee_;
    QCheckBox* useCategory_;
    QCheckBox* useTag_;
    QCheckBox* useTransfer_;
    QCheckBox* useMemo_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

} // namespace vesmor
