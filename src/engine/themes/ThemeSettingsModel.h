#pragma once

#include "themes/Theme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class ThemeStore;

// The Appearance tab of the Settings window without its widgets: a working copy of one theme
// that the editor changes, the rules for what may be saved, used or deleted, and the actions
// with the messages they show. Storing, naming and applying are the theme store's; this keeps
// only the working copy, the follow choice and the message line. Nothing is written until a
// button says so; choosing another theme in the list drops unsaved edits without asking.
class ThemeSettingsModel {
public:
    // Starts from the theme in use and the store's follow choice, with no message.
    explicit ThemeSettingsModel(ThemeStore& themes);
    // Starts again from the theme in use now, as when the tab is first shown.
    void begin();

    ThemeStore& themes() const { return themes_; }

    // The working copy; the editor's controls write straight into it.
    Theme& draft() { return draft_; }
    const Theme& draft() const { return draft_; }
    // Switch between the light and dark member with the desktop, handed to the store on Use.
    bool followDraft() const { return followDraft_; }
    void setFollowDraft(bool follow) { followDraft_ = follow; }
    // The line under the editor; empty when there is nothing to say.
    const QString& message() const { return message_; }
    // The theme in use changed, perhaps from the Theme menu: a line that says which theme is in
    // use names the new one.
    void themeInUseChanged();

    // The stored theme the working copy came from; nothing when no theme has its id.
    std::optional<Theme> stored() const;
    // The working copy differs from the stored theme in any field (or has none).
    bool isDirty() const;
    // The name, trimmed of spaces and tabs, is empty or is another theme's (case ignored).
    bool nameClash() const;
    bool hasPair() const;

    // --- the theme list
    static QString listAccessibleLabel(); // "Themes"
    static QString builtInSection(); // "Built-in"
    static QString customSection(); // "My Themes", shown only while there are custom themes
    // The theme drawn now carries the in-use sign (with the follow choice on, the member of the
    // pair that the desktop selects).
    bool isInUse(const Theme& theme) const;
    static QString inUseAccessibleLabel(); // "In use"
    // The four dots of a list row: the theme's first chart colours, repeated when it has fewer.
    static QList<ThemeColor> rowSwatches(const Theme& theme);
    // Makes a copy of the stored theme with this id the working copy and empties the message;
    // an unknown id changes nothing. True when the working copy was replaced.
    bool select(const QString& id);

    // --- the editor column
    static QString builtInNote(); // shown for built-in themes
    static QString followLabel(); // shown for themes with a light/dark pair

    // --- the action bar
    static QString deleteButton(); // "Delete…"
    static QString revertButton(); // "Revert"
    static QString saveAsNewButton(); // "Save as New Theme"
    static QString saveButton(); // "Save"
    bool showsDelete() const; // custom themes only
    bool showsRevert() const; // while dirty
    bool saveAsNewEnabled() const; // a name is typed
    bool showsSave() const; // custom themes only
    bool saveEnabled() const;
    // "Save and Use" while dirty, else "Use This Theme".
    QString useButtonTitle() const;
    bool useEnabled() const;

    // Puts the stored theme back as the working copy.
    void revert();
    // The actions return what was set as the message, to be announced, in order; "Save and
    // Use" announces the save and then the use. Nothing is returned when nothing happened.
    QStringList saveAsNew();
    QStringList save();
    QStringList apply();

    // --- deleting, after the confirmation
    QString deleteTitle() const; // "Delete the theme “…”?"
    static QString deleteMessage();
    static QString deleteConfirmButton(); // "Delete Theme"
    // Removes the stored custom theme and takes the theme then in use as the working copy.
    void deleteDraft();

private:
    QString setMessage(const QString& text);

    ThemeStore& themes_;
    Theme draft_;
    bool followDraft_ = false;
    QString message_;
    // The message names the theme in use.
    bool messageNamesTheme_ = false;
};

} // namespace vesmor
