/*
 * Lets one theme be edited as a draft and passes it to the ThemeStore only when an action asks for
 * it. The constructor, begin, select, revert and the actions fill the draft from the store;
 * whether it is dirty, clashes or may be used is worked out afresh on each call by looking up the
 * stored theme with the same id. The actions check those rules again themselves, call the store,
 * then set the message they return.
 */
#include "themes/ThemeSettingsModel.h"

#include "themes/ThemeStore.h"

namespace vesmor {

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

// Only a reference to the store is kept, so the store has to outlive the model.
ThemeSettingsModel::ThemeSettingsModel(ThemeStore& themes)
    : themes_(themes)
    , draft_(themes.current())
    , followDraft_(themes.followSystem())
{
}

void ThemeSettingsModel::begin()
{
    draft_ = themes_.current();
    followDraft_ = themes_.followSystem();
    // Goes through setMessage so that messageNamesTheme_ is cleared as well.
    setMessage(QString());
}

// Searches built-in themes before custom ones, the same order as ThemeStore::storedTheme, so both
// agree on what an id means.
std::optional<Theme> ThemeSettingsModel::stored() const
{
    for (const Theme& theme : Theme::builtIns()) {
        if (theme.id == draft_.id)
            return theme;
    }
    for (const Theme& theme : themes_.custom()) {
        if (theme.id == draft_.id)
            return theme;
    }
    return std::nullopt;
}

bool ThemeSettingsModel::isDirty() const
{
    const std::optional<Theme> original = stored();
    return !original || *original != draft_;
}

bool ThemeSettingsModel::nameClash() const
{
    // An empty name counts as a clash, so one test covers both reasons not to save. A custom theme
    // "Harbor" may become "harbor", as its own id is left out of the search.
    const QString name = ThemeStore::trimmedName(draft_.name);
    if (name.isEmpty())
        return true;
    // A custom theme may keep its own name in another case; a built-in one is being copied.
    const std::optional<QString> excluded = draft_.builtIn ? std::nullopt : std::optional<QString>(draft_.id);
    return themes_.isNameTaken(name, excluded);
}

bool ThemeSettingsModel::hasPair() const
{
    return Theme::pair(draft_).has_value();
}

QString ThemeSettingsModel::listAccessibleLabel()
{
    return QStringLiteral("Themes");
}

QString ThemeSettingsModel::builtInSection()
{
    return QStringLiteral("Built-in");
}

QString ThemeSettingsModel::customSection()
{
    return QStringLiteral("My Themes");
}

bool ThemeSettingsModel::isInUse(const Theme& theme) const
{
    return theme.id == themes_.effective().id;
}

QString ThemeSettingsModel::inUseAccessibleLabel()
{
    return QStringLiteral("In use");
}

QList<ThemeColor> ThemeSettingsModel::rowSwatches(const Theme& theme)
{
    const QList<ThemeColor> colors = theme.paletteColors();
    QList<ThemeColor> swatches;
    // Wraps round a short palette: colours A, B, C give A, B, C, A. The modulo relies on
    // paletteColors never being empty.
    for (int i = 0; i < 4; ++i)
        swatches.append(colors.at(i % colors.size()));
    return swatches;
}

bool ThemeSettingsModel::select(const QString& id)
{
    const Theme* found = nullptr;
    for (const Theme& theme : Theme::builtIns()) {
        if (theme.id == id) {
            found = &theme;
            break;
        }
    }
    if (!found) {
        for (const Theme& theme : themes_.custom()) {
            if (theme.id == id) {
                found = &theme;
                break;
            }
        }
    }
    if (!found)
        return false;
    // The follow choice is not part of a theme and stays as it was, even when the new draft has no
    // pair.
    draft_ = *found;
    setMessage(QString());
    return true;
}

QString ThemeSettingsModel::builtInNote()
{
    return QStringLiteral(
        "Built-in themes can't be overwritten. Change anything below, then choose Save as New Theme.");
}

QString ThemeSettingsModel::followLabel()
{
    return QStringLiteral("Switch between Light and Dark with the system appearance");
}

QString ThemeSettingsModel::deleteButton()
{
    return QStringLiteral("Delete…");
}

QString ThemeSettingsModel::revertButton()
{
    return QStringLiteral("Revert");
}

QString ThemeSettingsModel::saveAsNewButton()
{
    return QStringLiteral("Save as New Theme");
}

QString ThemeSettingsModel::saveButton()
{
    return QStringLiteral("Save");
}

bool ThemeSettingsModel::showsDelete() const
{
    return !draft_.builtIn;
}

bool ThemeSettingsModel::showsRevert() const
{
    return isDirty();
}

bool ThemeSettingsModel::saveAsNewEnabled() const
{
    // A taken name is no obstacle here, unlike in saveEnabled, because the store adds a number to
    // it.
    return !ThemeStore::trimmedName(draft_.name).isEmpty();
}

bool ThemeSettingsModel::showsSave() const
{
    return !draft_.builtIn;
}

bool ThemeSettingsModel::saveEnabled() const
{
    return isDirty() && !nameClash();
}

QString ThemeSettingsModel::useButtonTitle() const
{
    return isDirty() ? QStringLiteral("Save and Use") : QStringLiteral("Use This Theme");
}

bool ThemeSettingsModel::useEnabled() const
{
    // Using a dirty draft saves it first, so the condition is that of the matching save: a name
    // for a built-in theme, no clash for a custom one.
    if (isDirty())
        return draft_.builtIn ? saveAsNewEnabled() : !nameClash();
    if (draft_.id != themes_.current().id)
        return true;
    // The theme in use again: only a changed follow choice is something to apply.
    const bool follow = followDraft_ && hasPair();
    // The pair test hides a choice left over from another theme: with followDraft_ on, no pair and
    // a store that does not follow, both sides are false and the button stays off.
    return follow != themes_.followSystem();
}

void ThemeSettingsModel::revert()
{
    // Without a stored theme the draft stays as it is. The follow choice and the message are not
    // reverted.
    if (const std::optional<Theme> original = stored())
        draft_ = *original;
}

QString ThemeSettingsModel::setMessage(const QString& text)
{
    message_ = text;
    // Every new message starts as one that does not name the theme in use; apply sets the flag
    // again afterwards.
    messageNamesTheme_ = false;
    return text;
}

namespace {
QString nowUsing(const Theme& theme)
{
    return QStringLiteral("Now using ") + quoted(theme.name) + QLatin1Char('.');
}
} // namespace

void ThemeSettingsModel::themeInUseChanged()
{
    // Assigns message_ directly, since setMessage would clear the flag and the next change of
    // theme would no longer update the line.
    if (messageNamesTheme_)
        message_ = nowUsing(themes_.current());
}

QStringList ThemeSettingsModel::saveAsNew()
{
    if (!saveAsNewEnabled())
        return {};
    Theme copy = draft_;
    if (draft_.builtIn) {
        // An unchanged built-in name gets a suffix, so "Dusk" becomes "Dusk Copy"; a name the user
        // typed is kept.
        const QString storedName = stored().value_or(Theme()).name;
        if (copy.name.compare(storedName, Qt::CaseInsensitive) == 0)
            copy.name += QStringLiteral(" Copy");
    }
    // Takes back the store's version with its new id and final name, so later saves update the
    // copy and the message shows the name really used.
    draft_ = themes_.saveAsNew(copy);
    return {setMessage(QStringLiteral("Saved as ") + quoted(draft_.name) + QLatin1Char('.'))};
}

QStringList ThemeSettingsModel::save()
{
    // The store would ignore an update of a theme it does not hold; saying "Saved" then would
    // be untrue.
    if (draft_.builtIn || nameClash() || !stored())
        return {};
    // If this theme is in use, the store also applies it again.
    themes_.update(draft_);
    return {setMessage(QStringLiteral("Saved ") + quoted(draft_.name) + QLatin1Char('.'))};
}

QStringList ThemeSettingsModel::apply()
{
    if (!useEnabled())
        return {};
    QStringList announced;
    // Saving has to come first, because the store applies its stored theme and not the draft.
    if (isDirty())
        announced += draft_.builtIn ? saveAsNew() : save();
    // Looked up only now, as saveAsNew gives the draft another id.
    const std::optional<Theme> found = stored();
    if (!found)
        return announced;
    themes_.apply(*found, followDraft_);
    announced.append(setMessage(nowUsing(*found)));
    // Must follow setMessage, which clears the flag.
    messageNamesTheme_ = true;
    return announced;
}

QString ThemeSettingsModel::deleteTitle() const
{
    return QStringLiteral("Delete the theme ") + quoted(draft_.name) + QLatin1Char('?');
}

QString ThemeSettingsModel::deleteMessage()
{
    return QStringLiteral(
        "This can't be undone. If it's the theme in use, the Standard theme is used instead.");
}

QString ThemeSettingsModel::deleteConfirmButton()
{
    return QStringLiteral("Delete Theme");
}

void ThemeSettingsModel::deleteDraft()
{
    if (const std::optional<Theme> original = stored())
        themes_.deleteTheme(*original);
    // Read after the deletion, because deleting the theme in use makes the store fall back to
    // Standard.
    draft_ = themes_.current();
}

} // namespace vesmor
