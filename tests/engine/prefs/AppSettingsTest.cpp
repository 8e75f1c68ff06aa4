/*
 * Checks how preferences are stored, typed, defaulted and written to a JSON file. The settings are
 * static calls sharing one current file, so a test changes what they see by switching that file
 * with useFile. Writes reach the disk from another thread, which is why a test that inspects the
 * file itself calls flush first. Reading back through a copy under a new name shows what really
 * reached the disk, not what memory still holds.
 */
#include "prefs/AppSettings.h"
#include "support/DiskFlushes.h"
#include "support/ScratchSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // Replaces the preferences file with the given JSON text and reads from it afresh.
    void storeFile(const QByteArray& json)
    {
        // The counter gives each call a new path, so useFile is handed a file it has not read
        // before rather than one whose values may still be in memory.
        const QString path = settings.folder() + QStringLiteral("/written-%1.json").arg(++files_);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        AppSettings::useFile(path);
    }

    // Reads what was written through a settings object that has never seen this file.
    void rereadFromCopy()
    {
        const QString copy = settings.folder() + QStringLiteral("/copy-%1.json").arg(++files_);
        // Must come before the copy: a value set a moment ago may still be waiting to be written,
        // and the copy would lack it.
        AppSettings::flush();
        ASSERT_TRUE(QFile::copy(AppSettings::fileName(), copy));
        AppSettings::useFile(copy);
    }

    test::ScratchSettings settings;

private:
    // Shared by both helpers and raised before each use. QFile::copy refuses to overwrite, so a
    // repeated number would make rereadFromCopy fail.
    int files_ = 0;
};

} // namespace

TEST_F(AppSettingsTest, DefaultsWithNothingStored)
{
    // The raw value stays invalid while the named getter answers USD: defaults are supplied on
    // reading and not stored.
    EXPECT_FALSE(AppSettings::value("currencyCode").isValid());
    EXPECT_EQ(AppSettings::currencyCode(), "USD");
    EXPECT_EQ(AppSettings::scheduleDays(), 45);
    EXPECT_EQ(AppSettings::backupsKept(), 30);
    EXPECT_FALSE(AppSettings::customBackupFolder().has_value());
    EXPECT_EQ(AppSettings::startScreen(), "home");
    EXPECT_TRUE(AppSettings::smartCategories());
    EXPECT_TRUE(AppSettings::smartInsights());
    EXPECT_EQ(AppSettings::displayKey(), "USD|45");
    EXPECT_TRUE(AppSettings::textList("recentDataFiles").isEmpty());
}

TEST_F(AppSettingsTest, IntegerPreferencesAreClamped)
{
    // Both preferences are held within 1 to 365. The last case needs the clamp to happen in 64
    // bits: 1 << 40 cut to 32 bits is 0, which would read as 1 instead of 365.
    const struct {
        qint64 stored;
        int read;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {30, 30}, {365, 365}, {400, 365}, {qint64(1) << 40, 365}};
    for (const auto& c : cases) {
        AppSettings::setValue("scheduleLookaheadDays", c.stored);
        AppSettings::setValue("backupsKept", c.stored);
        EXPECT_EQ(AppSettings::scheduleDays(), c.read) << c.stored;
        EXPECT_EQ(AppSettings::backupsKept(), c.read) << c.stored;
    }
}

TEST_F(AppSettingsTest, AValueOfTheWrongTypeCountsAsMissing)
{
    AppSettings::setValue("scheduleLookaheadDays", "30");
    AppSettings::setValue("backupsKept", true);
    AppSettings::setValue("smartCategories", 0);
    AppSettings::setValue("smartInsights", "false");
    AppSettings::setValue("currencyCode", 5);
    AppSettings::setValue("startScreen", QStringList {"budget"});
    AppSettings::setValue("backupFolderPath", 12);
    // One entry that is not text voids the whole list; the valid "/a.vsm" is not returned alone.
    AppSettings::setValue("recentDataFiles", QVariantList {"/a.vsm", 3});
    EXPECT_EQ(AppSettings::scheduleDays(), 45);
    EXPECT_EQ(AppSettings::backupsKept(), 30);
    EXPECT_TRUE(AppSettings::smartCategories());
    EXPECT_TRUE(AppSettings::smartInsights());
    EXPECT_EQ(AppSettings::currencyCode(), "USD");
    EXPECT_EQ(AppSettings::startScreen(), "home");
    EXPECT_FALSE(AppSettings::customBackupFolder().has_value());
    EXPECT_TRUE(AppSettings::textList("recentDataFiles").isEmpty());

    // The same after a restart, and in a file written by hand.
    rereadFromCopy();
    EXPECT_EQ(AppSettings::scheduleDays(), 45);
    EXPECT_TRUE(AppSettings::smartCategories());
    // 12.5 is a JSON number but not a whole one, so backupsKept gives its default 30 rather than
    // 12.
    storeFile(R"({"scheduleLookaheadDays": "30", "backupsKept": 12.5, "smartInsights": 0,
                  "currencyCode": null, "backupFolderPath": ["/x"]})");
    EXPECT_EQ(AppSettings::scheduleDays(), 45);
    EXPECT_EQ(AppSettings::backupsKept(), 30);
    EXPECT_TRUE(AppSettings::smartInsights());
    EXPECT_EQ(AppSettings::currencyCode(), "USD");
    EXPECT_FALSE(AppSettings::customBackupFolder().has_value());
}

TEST_F(AppSettingsTest, StoredPreferencesAreRead)
{
    AppSettings::setValue("currencyCode", "EUR");
    AppSettings::setValue("scheduleLookaheadDays", 30);
    AppSettings::setValue("backupFolderPath", "/home/me/Backups");
    AppSettings::setValue("startScreen", "account:Joint Checking");
    AppSettings::setValue("smartInsights", false);
    EXPECT_EQ(AppSettings::displayKey(), "EUR|30");
    EXPECT_EQ(AppSettings::customBackupFolder(), "/home/me/Backups");
    EXPECT_EQ(AppSettings::startScreen(), "account:Joint Checking");
    EXPECT_FALSE(AppSettings::smartInsights());
    EXPECT_TRUE(AppSettings::smartCategories());

    // The code is passed through without a check against known currencies, and the display key
    // follows it at once.
    AppSettings::setValue("currencyCode", "XYZ");
    EXPECT_EQ(AppSettings::displayKey(), "XYZ|30");
    // An empty path reads as no custom folder, the same as a missing key.
    AppSettings::setValue("backupFolderPath", "");
    EXPECT_FALSE(AppSettings::customBackupFolder().has_value());
    AppSettings::remove("currencyCode");
    EXPECT_EQ(AppSettings::displayKey(), "USD|30");
}

TEST_F(AppSettingsTest, TypesSurviveARestart)
{
    AppSettings::setValue("scheduleLookaheadDays", 45);
    // Too large for 32 bits, so it shows that whole numbers keep their 64-bit range through the
    // file.
    AppSettings::setValue("big", qint64(1) << 60);
    AppSettings::setValue("smartCategories", false);
    AppSettings::setValue("currencyCode", QString::fromUtf8("CHF"));
    AppSettings::setValue("digits", "30");
    AppSettings::setValue("recentDataFiles", QStringList {"/a/b.vsm", QString::fromUtf8("/ä/€.vsm")});
    // The length is given because the first byte is zero, where a plain C string would end. JSON
    // has no type for raw bytes, and these are not valid UTF-8 either.
    AppSettings::setValue("blob", QByteArray("\x00\x01\xFF", 3));
    AppSettings::setValue("ratio", 0.25);
    AppSettings::setValue("group/width", 120);

    rereadFromCopy();
    EXPECT_EQ(AppSettings::intValue("scheduleLookaheadDays"), 45);
    EXPECT_EQ(AppSettings::intValue("big"), qint64(1) << 60);
    EXPECT_EQ(AppSettings::boolValue("smartCategories"), false);
    // Types are not converted into each other: a stored false is not 0, and below the text "30" is
    // not the number 30.
    EXPECT_FALSE(AppSettings::intValue("smartCategories").has_value());
    EXPECT_EQ(AppSettings::textValue("currencyCode"), "CHF");
    EXPECT_EQ(AppSettings::textValue("digits"), "30");
    EXPECT_FALSE(AppSettings::intValue("digits").has_value());
    EXPECT_EQ(
        AppSettings::textList("recentDataFiles"), (QStringList {"/a/b.vsm", QString::fromUtf8("/ä/€.vsm")}));
    EXPECT_EQ(AppSettings::value("blob").toByteArray(), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(AppSettings::value("ratio").toDouble(), 0.25);
    EXPECT_EQ(AppSettings::intValue("group/width"), 120);

    // The file is plain JSON that keeps numbers as numbers.
    QFile file(AppSettings::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(json.value("scheduleLookaheadDays").isDouble());
    EXPECT_TRUE(json.value("smartCategories").isBool());
    EXPECT_TRUE(json.value("digits").isString());
}

TEST_F(AppSettingsTest, TheUsersFileIsJsonInTheConfigFolder)
{
    // An empty path selects the default location. Only the end of the name is compared, since the
    // config folder before it depends on the platform and user.
    AppSettings::useFile(QString());
    EXPECT_TRUE(AppSettings::fileName().endsWith("/Vesmor/Vesmor.json"))
        << qPrintable(AppSettings::fileName());
}

TEST_F(AppSettingsTest, AnUnreadableFileGivesTheDefaults)
{
    storeFile("{ this is not json");
    EXPECT_EQ(AppSettings::displayKey(), "USD|45");
    // Valid JSON, but an array where an object of keys is expected.
    storeFile("[1, 2, 3]");
    EXPECT_TRUE(AppSettings::smartInsights());
    // About a million nested arrays, none closed: a reader that recursed without a depth limit
    // would exhaust the stack here.
    storeFile(QByteArray(1 << 20, '['));
    EXPECT_EQ(AppSettings::backupsKept(), 30);
}

TEST_F(AppSettingsTest, WritesAreAnnounced)
{
    QStringList announced;
    const QMetaObject::Connection connection = QObject::connect(
        &AppSettings::notifier(), &SettingsNotifier::changed, [&](const QString& key) { announced << key; });
    AppSettings::setValue("currencyCode", "GBP");
    // Announced although nothing was stored under this key.
    AppSettings::remove("scheduleLookaheadDays");
    // The lambda holds a reference to the local list, so it must be detached before the list goes
    // out of scope.
    QObject::disconnect(connection);
    EXPECT_EQ(announced, (QStringList {"currencyCode", "scheduleLookaheadDays"}));
}

TEST_F(AppSettingsTest, AChangeIsWrittenBesideTheCallerAndOnlyWhenItChanges)
{
    const test::DiskFlushes flushes;
    AppSettings::setValue("currencyCode", "EUR");
    EXPECT_EQ(AppSettings::textValue("currencyCode"), "EUR");
    AppSettings::flush();
    EXPECT_GT(flushes.onAnyThread(), 0);
    // Even with flush called here, the disk work is done on another thread; the caller's own count
    // stays at zero.
    EXPECT_EQ(flushes.onThisThread(), 0);
    QFile file(AppSettings::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("currencyCode").toString(), "EUR");

    // A fresh counter, started once the first write is done, so that it sees only what setting the
    // same value again causes: nothing.
    const test::DiskFlushes again;
    AppSettings::setValue("currencyCode", "EUR");
    AppSettings::flush();
    EXPECT_EQ(again.onAnyThread(), 0);
}

TEST_F(AppSettingsTest, WhatIsPendingIsWrittenWhenTheFileIsLeft)
{
    const QString path = AppSettings::fileName();
    AppSettings::setValue("backupsKept", 12);
    AppSettings::remove("scheduleLookaheadDays");
    // Set after being removed while both are pending: the later call must win, so 9 is expected
    // below.
    AppSettings::setValue("scheduleLookaheadDays", 9);
    // No flush before this on purpose: switching files must itself write the pending changes, and
    // to the old path, not the new one.
    AppSettings::useFile(settings.folder() + QStringLiteral("/other.json"));
    // Values of the file just left must not show through in the new one.
    EXPECT_FALSE(AppSettings::value("backupsKept").isValid());

    AppSettings::useFile(path);
    EXPECT_EQ(AppSettings::intValue("backupsKept"), 12);
    EXPECT_EQ(AppSettings::intValue("scheduleLookaheadDays"), 9);
}
