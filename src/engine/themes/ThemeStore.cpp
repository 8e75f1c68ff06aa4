/*
 * Keeps the custom themes, the chosen theme and the follow choice, reads them from the settings on
 * construction and writes them back when they change. What is drawn is not stored but worked out
 * by effective() from the chosen theme, the follow choice and the last known desktop appearance.
 * The small setters each store a value and then emit its own signal; the public operations call
 * them in order and finish with one changed(). Updating or deleting the theme in use ends in
 * apply(), which emits that signal itself.
 */
#include "themes/ThemeStore.h"

#include "document/DataFiles.h"
#include "prefs/AppSettings.h"

#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

namespace vesmor {

const QString ThemeStore::customKey = QStringLiteral("customThemes");
const QString ThemeStore::selectedKey = QStringLiteral("selectedThemeID");
const QString ThemeStore::followKey = QStringLiteral("themeFollowSystem");

namespace {

// The desktop announces a change before every application has taken it up.
constexpr int systemSettleMs = 300;

const QString familySeparator = QStringLiteral(" — ");

} // namespace

QString ThemeStore::trimmedName(const QString& text)
{
    // Only spaces and tabs are removed, while QString::trimmed() would take line breaks too. Text
    // made up only of blanks ends with start equal to end and gives an empty string.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

ThemeStore& ThemeStore::shared()
{
    // Made once and never destroyed: views may still read it while the program winds down.
    static ThemeStore* instance = [] {
        // Has to run before the constructor, which reads the settings at once.
        LegacySettings::run();
        return new ThemeStore();
    }();
    return *instance;
}

ThemeStore::ThemeStore(SystemAppearance* system, QObject* parent)
    : QObject(parent)
{
    // The order matters: systemDark_ is read through the source that watch() sets, and
    // applyAppearance() needs the loaded theme as well as systemDark_.
    load();
    watch(system);
    systemDark_ = readSystemDark();
    applyAppearance();
}

void ThemeStore::load()
{
    const QVariant stored = AppSettings::value(customKey);
    if (stored.typeId() == QMetaType::QByteArray) {
        const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray());
        // Each theme is read on its own: one damaged entry costs only itself.
        for (const QJsonValue& entry : document.array()) {
            // An entry that cannot be read is kept in its raw form so that persist() can write it
            // back.
            if (std::optional<Theme> theme = Theme::fromJson(entry))
                custom_.append(*theme);
            else
                unreadable_.append(entry);
        }
    }

    // Custom themes must be loaded by now, since the chosen id may be one of theirs. An id that
    // matches nothing falls back to Standard, but the setting itself is not rewritten here.
    const QString chosen = AppSettings::textValue(selectedKey).value_or(QStringLiteral("standard"));
    const Theme* found = storedTheme(chosen);
    current_ = found ? *found : Theme::standard();
    // Same rule as in apply(): following is on only for a theme that has a pair.
    followSystem_ = AppSettings::boolValue(followKey).value_or(false) && Theme::pair(current_).has_value();
}

// The pointer may lead into custom_, so it must not be kept across a change of that list.
const Theme* ThemeStore::storedTheme(const QString& id) const
{
    for (const Theme& theme : Theme::builtIns()) {
        if (theme.id == id)
            return &theme;
    }
    for (const Theme& theme : custom_) {
        if (theme.id == id)
            return &theme;
    }
    return nullptr;
}

Theme ThemeStore::effective() const
{
    if (!followSystem_)
        return current_;
    const std::optional<ThemePair> pair = Theme::pair(current_);
    // Can happen during apply(): currentChanged is emitted while followSystem_ still has its old
    // value, so a slot asking for the effective theme may meet a theme without a pair.
    if (!pair)
        return current_;
    return systemDark_ ? pair->dark : pair->light;
}

void ThemeStore::setSystemAppearance(SystemAppearance* system)
{
    watch(system);
    refreshSystemAppearance();
}

void ThemeStore::watch(SystemAppearance* system)
{
    // Cuts the old source off first, so that its signals no longer start a refresh here.
    if (system_)
        disconnect(system_, nullptr, this, nullptr);
    system_ = system;
    if (system_) {
        // Several signals in a row each start a timer; the later refreshes return early when the
        // appearance is the same.
        connect(system_, &SystemAppearance::maybeChanged, this,
            [this] { QTimer::singleShot(systemSettleMs, this, &ThemeStore::refreshSystemAppearance); });
    }
}

bool ThemeStore::readSystemDark() const
{
    return system_ && system_->isDark();
}

void ThemeStore::refreshSystemAppearance()
{
    const bool dark = readSystemDark();
    if (dark == systemDark_)
        return;
    // Must be read before setSystemDark, because effective() depends on that value.
    const QString before = effective().id;
    setSystemDark(dark);
    // The version rises only when another theme is drawn. Without following, a switch from light
    // to dark leaves it alone, yet changed() is still emitted.
    if (effective().id != before)
        bumpVersion();
    applyAppearance();
    Q_EMIT changed();
}

void ThemeStore::apply(const Theme& theme, bool followSystem)
{
    const Theme* stored = storedTheme(theme.id);
    if (!stored)
        return;
    // The stored theme, not the argument: unsaved edits in the argument are not shown.
    const Theme chosen = *stored;
    // Works with a copy, because a slot called by the signals below could replace custom_ and
    // leave the pointer dangling.
    setCurrent(chosen);
    setFollowSystem(followSystem && Theme::pair(chosen).has_value());
    // Raised even if the id is the same, since update() comes through here with new colours for
    // the theme in use.
    bumpVersion();
    AppSettings::setValue(selectedKey, chosen.id);
    // Saves the value after the pair test, not the caller's wish.
    AppSettings::setValue(followKey, followSystem_);
    applyAppearance();
    Q_EMIT changed();
}

Theme ThemeStore::saveAsNew(const Theme& theme)
{
    Theme added = theme;
    // A fresh id means the copy never replaces the theme it was made from. The copy is not put
    // into use here.
    added.id = QStringLiteral("custom-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    added.name = uniqueName(trimmedName(theme.name));
    added.builtIn = false;
    QList<Theme> themes = custom_;
    themes.append(added);
    setCustom(std::move(themes));
    persist();
    Q_EMIT changed();
    return added;
}

void ThemeStore::update(const Theme& theme)
{
    if (theme.builtIn)
        return;
    QList<Theme> themes = custom_;
    auto it = std::find_if(themes.begin(), themes.end(), [&](const Theme& t) { return t.id == theme.id; });
    if (it == themes.end())
        return;
    *it = theme;
    // The list must hold the new version before apply() runs, because apply() takes the theme from
    // there and not from its argument.
    setCustom(std::move(themes));
    persist();
    if (theme.id == current_.id)
        apply(theme, followSystem_);
    else
        Q_EMIT changed();
}

void ThemeStore::deleteTheme(const Theme& theme)
{
    if (theme.builtIn)
        return;
    QList<Theme> themes = custom_;
    themes.removeIf([&](const Theme& t) { return t.id == theme.id; });
    setCustom(std::move(themes));
    persist();
    // The theme is already gone from the list, so the choice moves to Standard with following off,
    // and the saved id no longer points at a deleted theme.
    if (theme.id == current_.id)
        apply(Theme::standard(), false);
    else
        Q_EMIT changed();
}

bool ThemeStore::isNameTaken(const QString& name, const std::optional<QString>& excludingID) const
{
    // Compares names as given, ignoring case only; trimming is left to the caller.
    auto taken = [&](const QList<Theme>& themes) {
        return std::any_of(themes.cbegin(), themes.cend(), [&](const Theme& theme) {
            return (!excludingID || theme.id != *excludingID)
                && theme.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    return taken(Theme::builtIns()) || taken(custom_);
}

QString ThemeStore::uniqueName(const QString& name) const
{
    const QString base = name.isEmpty() ? QStringLiteral("My Theme") : name;
    if (!isNameTaken(base))
        return base;
    // Counts from 2: with "Dusk" and "Dusk 2" taken the result is "Dusk 3". The loop ends because
    // the list of themes is finite.
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!isNameTaken(candidate))
            return candidate;
    }
}

QList<ThemeFamily> ThemeStore::menuFamilies()
{
    QList<ThemeFamily> families;
    for (const Theme& theme : Theme::builtIns()) {
        // A name such as "Dusk — Dark" goes to the family "Dusk"; a name without the separator is
        // its own family. Families keep the order in which they first appear.
        const qsizetype cut = theme.name.indexOf(familySeparator);
        const QString family = cut < 0 ? theme.name : theme.name.left(cut);
        auto it = std::find_if(
            families.begin(), families.end(), [&](const ThemeFamily& f) { return f.family == family; });
        if (it == families.end())
            families.append({family, {theme}});
        else
            it->themes.append(theme);
    }
    return families;
}

bool ThemeStore::isInFamily(const Theme& theme) const
{
    const std::optional<ThemePair> pair = Theme::pair(current_);
    // Matches the light member only, whichever member is current; without a pair the answer is
    // false for every theme.
    return pair && pair->light.id == theme.id;
}

void ThemeStore::applyAppearance()
{
    // Read now and carried along by value, so the queued call delivers the appearance of this
    // moment even if the theme changes before it runs.
    const QString appearance = effective().appearance;
    // Taken up after the current event, like a change the windows receive from the desktop.
    QMetaObject::invokeMethod(
        this, [this, appearance] { Q_EMIT appearanceRequested(appearance); }, Qt::QueuedConnection);
}

void ThemeStore::persist()
{
    QJsonArray themes;
    for (const Theme& theme : custom_)
        themes.append(theme.toJson());
    // Without this, the first save would drop the entries that load() could not read. They move
    // behind the readable ones.
    for (const QJsonValue& entry : unreadable_)
        themes.append(entry);
    AppSettings::setValue(customKey, QJsonDocument(themes).toJson(QJsonDocument::Compact));
}

void ThemeStore::setCustom(QList<Theme> themes)
{
    // Stored before the signal, so slots that read the list see the new one; the setters below
    // keep the same order.
    custom_ = std::move(themes);
    Q_EMIT customChanged();
}

void ThemeStore::setCurrent(const Theme& theme)
{
    current_ = theme;
    Q_EMIT currentChanged();
}

void ThemeStore::setFollowSystem(bool follow)
{
    followSystem_ = follow;
    Q_EMIT followSystemChanged(follow);
}

void ThemeStore::setSystemDark(bool dark)
{
    systemDark_ = dark;
    Q_EMIT systemDarkChanged(dark);
}

void ThemeStore::bumpVersion()
{
    ++version_;
    Q_EMIT versionChanged(version_);
}

} // namespace vesmor
