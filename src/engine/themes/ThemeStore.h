#pragma once

#include "themes/SystemAppearance.h"
#include "themes/Theme.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace vesmor {

// One family of the Theme menu: the part of the names before " — " and its built-in themes.
struct ThemeFamily {
    QString family;
    QList<Theme> themes;

    bool operator==(const ThemeFamily&) const = default;
};

// The owner of the program's colour themes: the built-in list, the user's own themes, the
// chosen theme, whether the choice follows the desktop's light or dark mode, and that mode.
// Views read effective() while they draw; every change of the colours they draw with raises
// version(). Every setter announces its value even when it did not change.
class ThemeStore : public QObject {
    Q_OBJECT
public:
    // Preference keys.
    static const QString customKey; // "customThemes": the custom themes as a JSON array (bytes)
    static const QString selectedKey; // "selectedThemeID": id of the chosen theme
    static const QString followKey; // "themeFollowSystem": Boolean

    // The one store of the program, made on first use; the older program's preferences are
    // imported before it reads its own.
    static ThemeStore& shared();
    // A theme name without the spaces and tabs around it, as names are compared and saved.
    static QString trimmedName(const QString& name);

    // Loads the themes and the choice from the preferences; writes nothing. Without a source
    // of the desktop's mode the desktop counts as light.
    explicit ThemeStore(SystemAppearance* system = nullptr, QObject* parent = nullptr);

    const QList<Theme>& custom() const { return custom_; }
    const Theme& current() const { return current_; }
    bool followSystem() const { return followSystem_; }
    bool systemDark() const { return systemDark_; }
    int version() const { return version_; }

    // The theme to draw with now: the chosen one, or the member of its light/dark pair that
    // matches the desktop while the choice follows it.
    Theme effective() const;

    // The sidebar item last selected in any main window, kept only for this run of the program
    // (the window's navigation value, stored as an opaque QVariant; nothing here reads it).
    const QVariant& lastSelection() const { return lastSelection_; }
    void setLastSelection(const QVariant& item) { lastSelection_ = item; }

    // Takes another source of the desktop's mode (not owned; nullptr counts as light) and
    // follows it at once.
    void setSystemAppearance(SystemAppearance* system);
    SystemAppearance* systemAppearance() const { return system_; }

    // Makes the stored theme with this id the chosen one (an unknown id changes nothing). The
    // follow flag is kept only for a theme that has a light/dark pair.
    void apply(const Theme& theme, bool followSystem);
    // Adds a copy under a new "custom-" id and a name no other theme has; does not choose it.
    Theme saveAsNew(const Theme& theme);
    // Replaces the custom theme with the same id in place; shows it at once when it is chosen.
    void update(const Theme& theme);
    // Removes a custom theme; when it was chosen, Standard takes its place.
    void deleteTheme(const Theme& theme);

    // Whether a theme other than the one with `excludingID` has this name (case ignored).
    bool isNameTaken(const QString& name, const std::optional<QString>& excludingID = std::nullopt) const;

    // The built-in themes grouped for the Theme menu, in list order.
    static QList<ThemeFamily> menuFamilies();
    // Whether the chosen theme belongs to the family whose light member is `theme`.
    bool isInFamily(const Theme& theme) const;

    // Asks the windows, after the current event, to take the effective theme's appearance.
    void applyAppearance();

Q_SIGNALS:
    void customChanged();
    void currentChanged();
    void followSystemChanged(bool follow);
    void systemDarkChanged(bool dark);
    void versionChanged(int version);
    // "light", "dark", or anything else to follow the desktop.
    void appearanceRequested(const QString& appearance);
    // After any of the above.
    void changed();

private:
    void load();
    void watch(SystemAppearance* system);
    void refreshSystemAppearance();
    bool readSystemDark() const;
    QString uniqueName(const QString& name) const;
    void persist();
    void setCustom(QList<Theme> themes);
    void setCurrent(const Theme& theme);
    void setFollowSystem(bool follow);
    void setSystemDark(bool dark);
    void bumpVersion();
    const Theme* storedTheme(const QString& id) const;

    QList<Theme> custom_;
    // Stored entries this version cannot read; written back with the list so that a theme
    // saved by a newer program, or damaged by hand, is not lost with the next save.
    QJsonArray unreadable_;
    Theme current_;
    bool followSystem_ = false;
    bool systemDark_ = false;
    int version_ = 0;
    QVariant lastSelection_;
    QPointer<SystemAppearance> system_;
};

} // namespace vesmor
