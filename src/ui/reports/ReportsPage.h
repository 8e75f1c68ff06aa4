#pragma once

#include "reports/ReportConfig.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMessageBox;
class QScrollArea;
class QStackedWidget;

namespace vesmor {

class AppStore;
class ReportRowList;
class ReportView;

// The Reports page: the saved reports and the catalogue of report types; a row opens its report
// on the page until the report leads back.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPage(AppStore& store, QWidget* parent = nullptr);

    // The catalogue row of each type: its title, what it shows and its picture.
    struct CatalogueEntry {
        ReportType type;
        QString subtitle;
        QString icon;
    };
    static const QList<CatalogueEntry>& catalogue();

    const QList<ReportConfig>& saved() const { return saved_; }
    // Reads the saved reports again (the page does so each time its list comes on screen).
    void reloadSaved();
    void openReport(const ReportConfig& config);
    void backToList();
    // Asks before deleting the saved report.
    void confirmDelete(const ReportConfig& config);

    // The open report, or nullptr while the list is shown.
    ReportView* reportView() const;
    ReportRowList* savedList() const { return savedList_; }
    ReportRowList* catalogueList() const { return catalogueList_; }
    QLabel* emptyNote() const { return note_; }
    QMessageBox* deleteConfirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* home();
    void savedMenu(const QPoint& at);

    AppStore& store_;
    QList<ReportConfig> saved_;
    QStackedWidget* faces_ = nullptr;
    QScrollArea* home_ = nullptr;
    ReportRowList* savedList_ = nullptr;
    ReportRowList* catalogueList_ = nullptr;
    QLabel* note_ = nullptr;
    QPointer<ReportView> report_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace vesmor
