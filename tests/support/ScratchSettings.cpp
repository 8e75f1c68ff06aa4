/*
 * Points the settings at a file in a temporary folder for the object's lifetime, then resets the
 * path.
 */
#include "support/ScratchSettings.h"

#include "prefs/AppSettings.h"

namespace vesmor::test {

ScratchSettings::ScratchSettings()
    : path_(dir_.filePath(QStringLiteral("settings.json")))
{
    AppSettings::useFile(path_);
}

ScratchSettings::~ScratchSettings()
{
    AppSettings::useFile(QString());
}

} // namespace vesmor::test
