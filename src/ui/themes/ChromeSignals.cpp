/*
 * Creates the shared notification object on the first call to instance().
 */
#include "themes/ChromeSignals.h"

namespace vesmor {

ChromeSignals& ChromeSignals::instance()
{
    static ChromeSignals notifications;
    return notifications;
}

} // namespace vesmor
