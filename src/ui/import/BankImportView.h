#pragma once

#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

namespace vesmor {

class AppStore;
class BankImportModel;
class ImportRowsModel;

// The sheet in which the user reviews an opened bank file before its transactions are written:
// which statement of the file is shown, the account each statement goes to, the CSV column
// mapping, and for every line whether it is imported and under which payee and category.
// Everything is written into the review model at once; the sheet keeps no state of its own.
class BankImportView : public QWidget {
    Q_OBJECT
public:
    BankImportView(AppStore& store, std::shared_ptr<BankImportModel> review, QWidget* parent = nullptr);

    QTableView* list() const { return list_; }
    QComboBox* accountPicker() const { return account_; }
    QPushButton* importButton() const { return import_; }
    QLabel* summary() const { return summary_; }
    QLabel* note() const { return note_; }
    QGroupBox* csvColumns() const { return csvColumns_; }
    // The picker of a mapping field by its label ("Date", "Money out", "Date format"…).
    QComboBox* columnPicker(const QString& label) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* statementPicker();
    QWidget* destinationRow();
    QGroupBox* buildCsvColumns();
    QComboBox* addPicker(QHBoxLayout* row, const QString& label);
    QWidget* buttonBar();
    void configureList();

    void refresh();
    // The height of the scrolling part above the rows at its least, and down to the end of the
    // first line of CSV column pickers.
    int leastMappingHeight() const;
    int mappingFirstLineReach() const;
    void fitMapping();
    void refillAccounts();
    void refillColumnPickers();
    void mappingEdited();
    void cancel();
    void commit();

    AppStore& store_;
    std::shared_ptr<BankImportModel> review_;
    ImportRowsModel* rows_ = nullptr;
    QButtonGroup* statements_ = nullptr;
    QComboBox* account_ = nullptr;
    QLabel* noteIcon_ = nullptr;
    QLabel* note_ = nullptr;
    QScrollArea* mapping_ = nullptr;
    QGroupBox* csvColumns_ = nullptr;
    QList<QComboBox*> columnPickers_;
    QComboBox* dateFormat_ = nullptr;
    QCheckBox* hasHeader_ = nullptr;
    QCheckBox* flipSign_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableView* list_ = nullptr;
    QLabel* empty_ = nullptr;
    QPushButton* import_ = nullptr;
    bool filling_ = false;
};

} // namespace vesmor
