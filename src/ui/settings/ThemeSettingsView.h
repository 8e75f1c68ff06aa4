#pragma once

#include "themes/ThemeSettingsModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;

namespace vesmor {

class ThemeEditorControls;
class ThemeListModel;
class ThemePreview;
class ThemeStore;

// The Appearance tab of the Settings window: the built-in and custom themes on the left; on the
// right a working copy of one of them with a live preview, the editing controls, a feedback
// line and the actions that save it over a custom theme, save it as a new one, revert it,
// delete a custom theme or make a theme the one in use.
class ThemeSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tabSize {830, 600};

    explicit ThemeSettingsView(ThemeStore& themes, QWidget* parent = nullptr);
    ~ThemeSettingsView() override;

    const ThemeSettingsModel& model() const { return model_; }
    ThemeEditorControls* controls() const { return controls_; }
    QListView* list() const { return list_; }
    ThemeListModel* listModel() const { return listModel_; }
    ThemePreview* preview() const { return preview_; }
    QLabel* builtInNote() const { return builtInNote_; }
    QCheckBox* followBox() const { return follow_; }
    QLabel* messageLabel() const { return message_; }
    QWidget* messageRow() const { return messageRow_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* revertButton() const { return revert_; }
    QPushButton* saveAsNewButton() const { return saveAsNew_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* useButton() const { return use_; }
    // The delete confirmation while it is shown.
    QMessageBox* deleteConfirmation() const { return confirmation_; }

    // Chooses the theme with this id in the list, as a click on its row does.
    void selectTheme(const QString& id);

Q_SIGNALS:
    // Assistive technology was told to say this message.
    void announced(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildList();
    QWidget* buildEditor();
    QWidget* buildButtons(QWidget* parent);
    void listSelectionChanged();
    void confirmDelete();
    void announce(const QStringList& messages);
    void refresh();
    void showMessage();
    void refreshButtons();
    void showDraftInList();
    void paintMessageMark();

    ThemeStore& themes_;
    ThemeSettingsModel model_;
    ThemeListModel* listModel_ = nullptr;
    QListView* list_ = nullptr;
    ThemeEditorControls* controls_ = nullptr;
    ThemePreview* preview_ = nullptr;
    QLabel* builtInNote_ = nullptr;
    QCheckBox* follow_ = nullptr;
    QWidget* messageRow_ = nullptr;
    QLabel* messageMark_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* revert_ = nullptr;
    QPushButton* saveAsNew_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* use_ = nullptr;
    QPointer<QMessageBox> confirmation_;
    bool showingDraft_ = false;
    bool shownOnce_ = false;
};

} // namespace vesmor
