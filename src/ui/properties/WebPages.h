#pragma once

#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace vesmor {

class AppStore;

// Opens a web page in the user's browser; anything but an http or https address is refused,
// so a link stored in a data file can never start a program or open a local file. True when
// the page was handed on.
bool openWebPage(const QUrl& url);

// Whether a typed link is a web address that openWebPage would open.
bool isWebAddress(const QUrl& url);

// Replaces the browser while it lives (tests); the previous opener comes back afterwards.
class WebPageOpenerForTesting {
public:
    explicit WebPageOpenerForTesting(std::function<void(const QUrl&)> opener);
    ~WebPageOpenerForTesting();
    WebPageOpenerForTesting(const WebPageOpenerForTesting&) = delete;
    WebPageOpenerForTesting& operator=(const WebPageOpenerForTesting&) = delete;

private:
    std::function<void(const QUrl&)> previous_;
};

// The connection the property look-ups share. It lives as long as the store, so a look-up still
// finishes after the user moved on to another property or page.
QNetworkAccessManager& propertyLookupNetwork(AppStore& store);

} // namespace vesmor
