// Custom themes as the preferences keep them: every theme that reads writes back as itself.
#include "FuzzSupport.h"

#include "themes/Theme.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::input(data, size));
    for (const QJsonValue& entry : document.array()) {
        const std::optional<Theme> theme = Theme::fromJson(entry);
        if (!theme)
            continue;
        const std::optional<Theme> again = Theme::fromJson(theme->toJson());
        if (!again || again->toJson() != theme->toJson())
            __builtin_trap();
    }
    return 0;
}
