#pragma once

#include "graphs/CustomGraph.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace vesmor {

class AppStore;
class CustomGraphView;
class ReportRowList;

// The Custom Graphs page: the saved graphs and a new one; an open graph takes the page's place
// until it leads back. The page alone writes the saved list.
class CustomGraphsPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomGraphsPage(AppStore& store, QWidget* parent = nullptr);

    const QList<CustomGraph>& saved() const { return saved_; }
    // The open graph; nothing while the list is shown.
    const std::optional<CustomGraph>& current() const { return current_; }
    bool isSaved(const CustomGraph& graph) const;

    void newGraph();
    void openGraph(const CustomGraph& graph);
    void backToList();
    // Stores the graph in place of the saved one with its id, or after the others.
    void persist(const CustomGraph& graph);
    // Asks before deleting every saved graph with that graph's id.
    void confirmDelete(const CustomGraph& graph);

    CustomGraphView* graphView() const { return view_; }
    ReportRowList* savedList() const { return savedList_; }
    QLabel* savedHeading() const { return savedHeading_; }
    QPushButton* newButton() const { return new_; }
    QMessageBox* deleteConfirmation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* home();
    void reloadSaved();
    void savedMenu(const QPoint& at);
    void deleteSaved(const QString& id);

    AppStore& store_;
    QList<CustomGraph> saved_;
    std::optional<CustomGraph> current_;
    QStackedWidget* faces_ = nullptr;
    QScrollArea* home_ = nullptr;
    QLabel* savedHeading_ = nullptr;
    ReportRowList* savedList_ = nullptr;
    QPushButton* new_ = nullptr;
    CustomGraphView* view_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};

} // namespace vesmor
