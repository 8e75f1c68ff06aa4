/*
 * Passes web addresses to one replaceable opener, by default the desktop's own handler, and hands
 * out one network manager per store for property look-ups. Both are created on first use.
 */
#include "properties/WebPages.h"

#include "store/AppStore.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>

namespace vesmor {

namespace {

std::function<void(const QUrl&)>& opener()
{
    static std::function<void(const QUrl&)> open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return open;
}

} // namespace

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

bool openWebPage(const QUrl& url)
{
    if (!isWebAddress(url))
        return false;
    opener()(url);
    return true;
}

// Nested replacements must end in reverse order, since each puts back the opener it found.
WebPageOpenerForTesting::WebPageOpenerForTesting(std::function<void(const QUrl&)> open)
    : previous_(std::exchange(opener(), std::move(open)))
{
}

WebPageOpenerForTesting::~WebPageOpenerForTesting()
{
    opener() = std::move(previous_);
}

QNetworkAccessManager& propertyLookupNetwork(AppStore& store)
{
    static const QString name = QStringLiteral("propertyLookups");
    // Later calls find the manager by its name among the store's direct children.
    if (auto* network = store.findChild<QNetworkAccessManager*>(name, Qt::FindDirectChildrenOnly))
        return *network;
    auto* network = new QNetworkAccessManager(&store);
    network->setObjectName(name);
    return *network;
}

} // namespace vesmor
