/*
 * Gives the test process private user folders by pointing environment variables at subfolders of
 * one temporary root. The root sits in a function-local static, so the folders last until the
 * process exits.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace vesmor::test {

namespace {
std::unique_ptr<QTemporaryDir>& root()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    // The XDG rules demand owner-only access for the runtime folder; the others get the same.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(variable, path.toLocal8Bit());
}
} // namespace

void isolateUserFolders()
{
    root() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vesmor-test-XXXXXX");
    const QString base = root()->path();
    setFolder("HOME", base + "/home");
    setFolder("XDG_CONFIG_HOME", base + "/config");
    setFolder("XDG_DATA_HOME", base + "/data");
    setFolder("XDG_CACHE_HOME", base + "/cache");
    setFolder("XDG_RUNTIME_DIR", base + "/runtime");
    setFolder("TMPDIR", base + "/tmp");
}

QString isolatedRoot()
{
    return root() ? root()->path() : QString();
}

} // namespace vesmor::test
