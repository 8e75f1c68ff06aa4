#pragma once

#include "reports/ReportConfig.h"
#include "widgets/DialogMove.h"

#include <QInputDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vesmor {

class AppStore;
class ElidedLabel;
class PictureExport;
class ReportAtHand;

// The page of one open report: a header that leads back, names the report and sums up its
// settings, with the period of spending over time, "Customize…" and "Save Report"; below it the
// report's output, built again whenever its settings or the data file change.
class ReportView : public QWidget {
    Q_OBJECT
public:
    ReportView(AppStore& store, const ReportConfig& config, QWidget* parent = nullptr);
    ~ReportView() override;

    const ReportConfig& config() const { return config_; }
    void setConfig(const ReportConfig& config);

    // "1/1/24 – 5/15/24 · selected accounts · 2 categories": the range (or "As of …" for an
    // accounts summary without a start), then what the filters choose.
    static QString subtitle(const ReportConfig& config);

    // Saves the report: a new one under `name` (trimmed; its title when blank), a saved one under
    // its own title. On success it becomes the saved report and the status line says so.
    void saveCurrent(const QString& name);
    // Takes the customised settings; a report named apart from its type, or already saved, is
    // saved with them at once.
    void applyCustomization(const ReportConfig& customized);

    // The output widget shown now, or nullptr while the first build is pending.
    QWidget* output() const { return output_; }
    // Whether the report is read beside the window, the last output (or the spinner) shown
    // meanwhile.
    bool reading() const { return awaitingBeside_; }
    QToolButton* backButton() const { return back_; }
    ElidedLabel* titleLabel() const { return title_; }
    ElidedLabel* subtitleLabel() const { return subtitle_; }
    QWidget* periodPicker() const { return period_; }
    QPushButton* customizeButton() const { return customize_; }
    // "Save Report" before the first save, "Saved" after it; one of them is shown.
    QPushButton* saveButton() const { return save_; }
    QPushButton* savedButton() const { return saved_; }
    QInputDialog* saveAlert() const { return saveAlert_; }
    PictureExport* exporter() const { return export_; }
    MovableSheet* customizeSheet() const { return sheet_; }

Q_SIGNALS:
    void configChanged(const vesmor::ReportConfig& config);
    void backRequested();

private:
    QWidget* header();
    void refreshHeader();
    void scheduleBuild();
    void build();
    void openSaveAlert();
    void openCustomize();

    AppStore& store_;
    ReportConfig config_;
    QToolButton* back_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* subtitle_ = nullptr;
    QWidget* period_ = nullptr;
    QButtonGroup* periods_ = nullptr;
    QPushButton* customize_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saved_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* output_ = nullptr;
    PictureExport* export_ = nullptr;
    QPointer<QInputDialog> saveAlert_;
    QPointer<MovableSheet> sheet_;
    // What the output shown was built from.
    std::optional<ReportConfig> builtConfig_;
    int builtRevision_ = -1;
    bool buildPending_ = false;
    std::unique_ptr<ReportAtHand> atHand_;
    bool awaitingBeside_ = false;
};

} // namespace vesmor
