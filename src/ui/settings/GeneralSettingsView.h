#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vesmor {

class AppStore;
class PathLabel;
class Stepper;

// The General tab of the Settings window. Every control writes its preference the moment it
// changes; there is no OK or Cancel and nothing asks for confirmation. The tab shows the stored
// values again whenever a preference or the open file changes.
class GeneralSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tabSize {600, 760};

    explicit GeneralSettingsView(AppStore& store, QWidget* parent = nullptr);

    QComboBox* openingScreen() const { return openingScreen_; }
    QCheckBox* smartCategories() const { return smartCategories_; }
    QCheckBox* smartInsights() const { return smartInsights_; }
    QLabel* learnedPayees() const { return learnedPayees_; }
    QPushButton* forgetPayees() const { return forgetPayees_; }
    QComboBox* currency() const { return currency_; }
    Stepper* lookahead() const { return lookahead_; }
    QPushButton* lookaheadStandard() const { return lookaheadStandard_; }
    PathLabel* backupFolder() const { return backupFolder_; }
    QPushButton* chooseFolder() const { return chooseFolder_; }
    QPushButton* useStandardFolder() const { return useStandardFolder_; }
    QPushButton* showFolder() const { return showFolder_; }
    Stepper* backupsKept() const { return kept_; }
    QPushButton* keptStandard() const { return keptStandard_; }

    // Shows the stored preferences and the open file's learned payees.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A hidden tab waits for its next showing.
    void refreshIfShown();
    QWidget* openingSection();
    QWidget* smartSection();
    QWidget* currencySection();
    QWidget* scheduledSection();
    QWidget* backupsSection();
    void refreshOpeningScreens();

    AppStore& store_;
    QComboBox* openingScreen_ = nullptr;
    QCheckBox* smartCategories_ = nullptr;
    QCheckBox* smartInsights_ = nullptr;
    QLabel* learnedPayees_ = nullptr;
    QPushButton* forgetPayees_ = nullptr;
    QComboBox* currency_ = nullptr;
    Stepper* lookahead_ = nullptr;
    QPushButton* lookaheadStandard_ = nullptr;
    PathLabel* backupFolder_ = nullptr;
    QPushButton* chooseFolder_ = nullptr;
    QPushButton* useStandardFolder_ = nullptr;
    QPushButton* showFolder_ = nullptr;
    Stepper* kept_ = nullptr;
    QPushButton* keptStandard_ = nullptr;
    // The picker's entries as last built, so that an unchanged list is not rebuilt under an
    // open popup.
    QStringList shownCodes_;
};

} // namespace vesmor
