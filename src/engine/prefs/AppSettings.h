#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vesmor {

// Announces every write of a preference made through AppSettings, so that views can react
// to a changed currency or lookahead; Qt's settings have no change notification of their own.
class SettingsNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed(const QString& key);
};

} // namespace vesmor

// The program's preferences: typed reads that take the stored value at the moment of use,
// so a change made in the Settings window takes effect everywhere without a restart. The
// values live in a JSON file (~/.config/Vesmor/Vesmor.json) that keeps integers, Booleans,
// texts and lists apart; a stored value of the wrong type counts as missing.
namespace vesmor::AppSettings {

// The registered JSON settings format.
QSettings::Format jsonFormat();

// Points every later read and write at the given file instead of the user's preferences
// file, for tests and tools; an empty path goes back to the user's file.
void useFile(const QString& path);

// The file the preferences are read from and written to.
QString fileName();

// The stored value, or an invalid QVariant when the key is missing.
QVariant value(const QString& key);

// Takes effect and is announced at once; the file is written beside the caller a moment
// later, and before the program ends.
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Returns once every change made so far is in the file.
void flush();

SettingsNotifier& notifier();

// Typed reads: nothing when the key is missing or holds a value of another type. Whole
// doubles count as integers, because the file keeps no difference between 45 and 45.0.
std::optional<qint64> intValue(const QString& key);
std::optional<bool> boolValue(const QString& key);
std::optional<QString> textValue(const QString& key);
// Empty unless a list whose every element is a text is stored.
QStringList textList(const QString& key);

// "backupFolderPath" when not empty.
std::optional<QString> customBackupFolder();
// "backupsKept": 1 to 365, default 30.
int backupsKept();
// "scheduleLookaheadDays": 1 to 365, default 45.
int scheduleDays();
// "smartCategories", default true.
bool smartCategories();
// "smartInsights", default true.
bool smartInsights();
// "currencyCode" as stored, default "USD"; a code outside the currency table is kept here.
QString currencyCode();
// "startScreen", default "home".
QString startScreen();
// Currency code and lookahead joined by "|" ("EUR|30"): when it changes, every amount on
// screen must be drawn again.
QString displayKey();

} // namespace vesmor::AppSettings
