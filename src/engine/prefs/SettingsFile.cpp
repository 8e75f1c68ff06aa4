#include "prefs/SettingsFile.h"

#include <QMap>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vesmor {

namespace {

// Long enough to gather the several preferences one click or one drag changes into one write,
// short enough that a crash right after loses nothing the user would miss.
constexpr std::chrono::milliseconds gatherDelay {250};

// A change not yet written: a value, or nothing for a removed key.
using Changes = QMap<QString, std::optional<QVariant>>;

std::unique_ptr<QSettings> openSettings(QSettings::Format format, const QString& path)
{
    auto settings = path.isEmpty()
        ? std::make_unique<QSettings>(format, QSettings::UserScope, QStringLiteral("Vesmor"), QStringLiteral("Vesmor"))
        : std::make_unique<QSettings>(path, format);
    // System-wide files would otherwise answer for keys the user never set.
    settings->setFallbacksEnabled(false);
    return settings;
}

QVariantMap contents(const QSettings& settings)
{
    QVariantMap map;
    for (const QString& key : settings.allKeys())
        map.insert(key, settings.value(key));
    return map;
}

void applyChanges(QVariantMap& map, const Changes& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value())
            map.insert(it.key(), *it.value());
        else
            map.remove(it.key());
    }
}

// Same type and same value: an int of 45 set over a stored 45.0 is still written, so the
// file keeps the type the program now uses.
bool sameValue(const QVariant& stored, const QVariant& value)
{
    return stored.typeId() == value.typeId() && stored == value;
}

} // namespace

struct SettingsFile::State {
    QSettings::Format format;
    QString path;
    QString fileName;

    mutable std::mutex mutex;
    QVariantMap values;
    Changes pending;
    bool writing = false;
    bool hurry = false;
    bool stopping = false;
    std::condition_variable wake;
    std::condition_variable written;
    std::thread writer;

    void change(const QString& key, const std::optional<QVariant>& value);
    void writeLoop();
    QVariantMap write(QSettings& settings, const Changes& batch);
};

void SettingsFile::State::change(const QString& key, const std::optional<QVariant>& value)
{
    std::lock_guard lock(mutex);
    const auto stored = values.constFind(key);
    const bool unchanged = value ? stored != values.cend() && sameValue(*stored, *value) : stored == values.cend();
    // What is held already counts what is still pending.
    if (unchanged)
        return;
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    pending.insert(key, value);
    wake.notify_all();
}

void SettingsFile::State::writeLoop()
{
    // Made on this thread and used only here, so the window's reads never meet the lock
    // Qt holds on the file while it writes and flushes.
    std::unique_ptr<QSettings> settings;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !pending.isEmpty(); });
        if (pending.isEmpty())
            break;
        wake.wait_for(lock, gatherDelay, [this] { return stopping || hurry; });
        hurry = false;
        Changes batch;
        batch.swap(pending);
        writing = true;
        lock.unlock();
        if (!settings)
            settings = openSettings(format, path);
        QVariantMap fresh = write(*settings, batch);
        lock.lock();
        // What changed while the file was written stays as the caller set it.
        applyChanges(fresh, pending);
        values = std::move(fresh);
        writing = false;
        written.notify_all();
    }
}

QVariantMap SettingsFile::State::write(QSettings& settings, const Changes& batch)
{
    for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
        if (it.value())
            settings.setValue(it.key(), *it.value());
        else
            settings.remove(it.key());
    }
    // Merges with what another of the user's windows wrote since, then reads that back too.
    settings.sync();
    return contents(settings);
}

SettingsFile::SettingsFile(QSettings::Format format, const QString& path)
    : state_(std::make_unique<State>())
{
    state_->format = format;
    state_->path = path;
    {
        const std::unique_ptr<QSettings> settings = openSettings(format, path);
        state_->fileName = settings->fileName();
        state_->values = contents(*settings);
    }
    state_->writer = std::thread([state = state_.get()] { state->writeLoop(); });
}

SettingsFile::~SettingsFile()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->wake.notify_all();
    }
    state_->writer.join();
}

QString SettingsFile::fileName() const
{
    return state_->fileName;
}

QVariant SettingsFile::value(const QString& key) const
{
    std::lock_guard lock(state_->mutex);
    return state_->values.value(key);
}

void SettingsFile::setValue(const QString& key, const QVariant& value)
{
    state_->change(key, value);
}

void SettingsFile::remove(const QString& key)
{
    state_->change(key, std::nullopt);
}

void SettingsFile::flush()
{
    std::unique_lock lock(state_->mutex);
    if (state_->pending.isEmpty() && !state_->writing)
        return;
    state_->hurry = true;
    state_->wake.notify_all();
    state_->written.wait(lock, [this] { return state_->pending.isEmpty() && !state_->writing; });
}

} // namespace vesmor
