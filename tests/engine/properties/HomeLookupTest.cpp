/*
 * Tests turning a typed home address into a page on an estimate site, first with direct calls and
 * then through a local HTTP server. The direct tests split addresses, build URLs and read canned
 * JSON answers, with std::nullopt standing for no page. The fixture tests run the same steps
 * through HomeLookup::find, which reports by callback, so their helper waits on the event loop.
 * Both groups share one constant set of made-up sites, and the fixture copies it to point the two
 * queried services at its own server.
 */
#include "properties/HomeLookup.h"

#include "support/CannedHttp.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// The .test domain is reserved and never resolves publicly, so a stray request cannot reach a real
// site. The RE/MAX address already has a path, which shows that page paths are appended to it and
// do not replace it.
const HomeSites sites {"https://search.test", "https://zillow.test", "https://redfin.test",
    "https://realtor.test", "https://suggest.test", "https://remax.test/estimates", 8000};

// Malformed text gives a null document and so an empty object. A typo in a case therefore looks
// like an answer without fields, not like a parse error.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Full encoding keeps the percent escapes visible, so the comparisons check the escaping too. The
// "(none)" text lets one table column hold both pages and missing pages.
QString text(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("(none)");
}

TEST(HomeAddress, ParsesStreetCityStateAndZip)
{
    // The street is the first comma-separated part, while city and state come from the end, so
    // "Apt 4" in the middle drops out. The zip is optional and becomes an empty string, and a word
    // after it is ignored. Fewer than three parts, or a blank state, gives no result.
    const struct {
        const char* address;
        std::optional<HomeAddressParts> parts;
    } cases[] = {
        {"123 Main St, Ridgewood, NJ 07450", HomeAddressParts {"123 Main St", "Ridgewood", "NJ", "07450"}},
        {"123 Main St, Apt 4, Ridgewood, NJ 07450",
            HomeAddressParts {"123 Main St", "Ridgewood", "NJ", "07450"}},
        {"\t123 Main St ,Ridgewood,  NJ", HomeAddressParts {"123 Main St", "Ridgewood", "NJ", ""}},
        {"1 A St, Town, NJ 07450 USA", HomeAddressParts {"1 A St", "Town", "NJ", "07450"}},
        {"123 Main St, Ridgewood", std::nullopt},
        {"123 Main St, Ridgewood,   ", std::nullopt},
        {",,,", std::nullopt},
    };
    // EXPECT lets the later rows run after a failure, and the streamed address tells which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(HomeLookup::parse(c.address), c.parts) << c.address;
}

TEST(HomeAddress, SlugsDropPeriodsAndJoinWordsWithDashes)
{
    // The period goes, and the comma with its space counts as one break, so "St., Ridgewood" gives
    // "St-Ridgewood" with a single dash.
    EXPECT_EQ(HomeLookup::dashed("123 Main St., Ridgewood, NJ 07450"), "123-Main-St-Ridgewood-NJ-07450");
    // Punctuation alone leaves an empty slug, which the page builder below has to treat as no
    // page.
    EXPECT_EQ(HomeLookup::dashed(" ., . ,"), "");
}

// Typed addresses land in paths and queries; a character that ends a segment, a path or a
// query must not change which page is asked for.
TEST(HomeAddress, BuiltPagesEncodeWhatTheUserTyped)
{
    // Zillow takes the slug of the whole address and so works without a state, while RE/MAX needs
    // the parsed parts and gives nothing for "123 Main St, Ridgewood". RE/MAX upper-cases, writes
    // spaces as plus signs, keeps the period of "St." and leaves a trailing dash when there is no
    // zip. A typed "%20" must come out as "%2520", or it would be read back as a space.
    const struct {
        const char* address;
        const char* zillow;
        const char* remax;
    } cases[] = {
        {"123 Main St, Ridgewood, NJ 07450", "https://zillow.test/homes/123-Main-St-Ridgewood-NJ-07450_rb/",
            "https://remax.test/estimates/address/123+MAIN+ST-RIDGEWOOD-NJ-07450"},
        {"1 St., Town, NJ", "https://zillow.test/homes/1-St-Town-NJ_rb/",
            "https://remax.test/estimates/address/1+ST.-TOWN-NJ-"},
        {"12/3 A?b#c, T%20n, NJ", "https://zillow.test/homes/12%2F3-A%3Fb%23c-T%2520n-NJ_rb/",
            "https://remax.test/estimates/address/12%2F3+A%3FB%23C-T%2520N-NJ-"},
        {"123 Main St, Ridgewood", "https://zillow.test/homes/123-Main-St-Ridgewood_rb/", "(none)"},
        {" , . ", "(none)", "(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(HomeLookup::zillowPage(c.address, sites)), c.zillow) << c.address;
        EXPECT_EQ(text(HomeLookup::remaxPage(c.address, sites)), c.remax) << c.address;
    }
}

TEST(HomeAddress, SearchesAndServiceQueriesCarryTheWholeAddress)
{
    // The ampersand, hash and plus each mean something in a URL: left raw, they would split the
    // value, start the fragment or be read as a space.
    const QString address = "1 A&B St #2, Town+Ville, NJ";
    const std::optional<QUrl> search = HomeSources::searchURL(HomeSource::realtor, address, sites);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->host(), "search.test");
    EXPECT_EQ(search->path(), "/search");
    EXPECT_EQ(
        QUrlQuery(*search).queryItemValue("q", QUrl::FullyDecoded), address + " home value site:realtor.com");
    // Form-style decoders read a raw plus as a space, so the one in "Town+Ville" must be sent as
    // an escape.
    EXPECT_FALSE(search->toString(QUrl::FullyEncoded).contains('+'));

    const QUrl redfin = HomeLookup::redfinRequest(address, sites);
    EXPECT_EQ(redfin.path(), "/stingray/do/location-autocomplete");
    // Comparing the full item list also catches extra parameters and a changed order, which
    // looking up single keys would miss.
    EXPECT_EQ(QUrlQuery(redfin).queryItems(QUrl::FullyDecoded),
        (QList<std::pair<QString, QString>> {{"location", address}, {"v", "2"}}));

    // The Realtor page is built from the parsed parts, so an address without a state gives no
    // request at all.
    EXPECT_FALSE(HomeLookup::realtorRequest("123 Main St, Ridgewood", sites));
    const std::optional<QUrl> realtor = HomeLookup::realtorRequest(address, sites);
    ASSERT_TRUE(realtor);
    EXPECT_EQ(realtor->toString(QUrl::RemoveQuery), "https://suggest.test/suggest");
    EXPECT_EQ(QUrlQuery(*realtor).queryItems(QUrl::FullyDecoded),
        (QList<std::pair<QString, QString>> {
            {"input", address}, {"client_id", "qtv-lamp"}, {"limit", "3"}, {"area_types", "address"}}));
}

TEST(HomeAddress, SitesKeepTheirStoredNames)
{
    // The names are compared as an ordered list, so this fixes both their spelling and the order
    // of the sites. Renaming one would cut it off from estimates saved under the old name.
    QStringList names;
    for (HomeSource source : HomeSources::all()) {
        names << HomeSources::rawValue(source);
        EXPECT_EQ(HomeSources::fromRawValue(HomeSources::rawValue(source)), source);
    }
    EXPECT_EQ(names, (QStringList {"Zillow", "Redfin", "Realtor.com", "RE/MAX", "Compass", "Homes.com"}));
    // Matching is exact, including case, and an unknown name gives no source instead of a default
    // one.
    EXPECT_EQ(HomeSources::fromRawValue("zillow"), std::nullopt);
    EXPECT_EQ(HomeSources::fromRawValue("Rocket Mortgage"), std::nullopt);
}

TEST(RedfinAnswer, GivesAPropertyPageOnTheSiteOnly)
{
    // A text url in exactMatch settles the answer, even when it turns out to be a city page. Only
    // when it is missing or not text, like the number 5, are the section rows searched, and the
    // first row with a url wins. An address starting with "//" or "/\" can be resolved as another
    // host, so both give nothing, while an "@" later in the path is ordinary text.
    const struct {
        const char* answer;
        const char* page;
    } cases[] = {
        {R"({"payload":{"exactMatch":{"url":"/NJ/Ridgewood/123-Main-St/home/1"}}})",
            "https://redfin.test/NJ/Ridgewood/123-Main-St/home/1"},
        {R"({"payload":{"sections":[{"rows":[{"name":"x"}]},{"rows":[{"url":"/NJ/x/home/2"},{"url":"/home/3"}]}]}})",
            "https://redfin.test/NJ/x/home/2"},
        // An exact match that is no property page wins over the sections all the same.
        {R"({"payload":{"exactMatch":{"url":"/city/30749/NJ/Ridgewood"},"sections":[{"rows":[{"url":"/home/4"}]}]}})",
            "(none)"},
        {R"({"payload":{"exactMatch":{"url":5},"sections":[{"rows":[{"url":"/home/4"}]}]}})",
            "https://redfin.test/home/4"},
        {R"({"payload":{"sections":[{"rows":[]}]}})", "(none)"},
        {R"({"payload":[]})", "(none)"},
        {R"({"other":{}})", "(none)"},
        {R"({"payload":{"exactMatch":{"url":"//evil.test/home/1"}}})", "(none)"},
        {R"({"payload":{"exactMatch":{"url":"https://evil.test/home/1"}}})", "(none)"},
        {R"({"payload":{"exactMatch":{"url":"/\\evil.test/home/1"}}})", "(none)"},
        {R"({"payload":{"exactMatch":{"url":"/home/1@evil.test"}}})", "https://redfin.test/home/1@evil.test"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(HomeLookup::redfinPage(json(c.answer), sites)), c.page) << c.answer;
}

TEST(RealtorAnswer, BuildsThePageFromTheIdentifier)
{
    const HomeAddressParts parts {"123 Main St.", "Glen Rock", "NJ", "07450"};
    // The identifier is split after five characters, so "1234567890" becomes M12345-67890 and
    // "123456" becomes M12345-6. Exactly five characters leave nothing for the second half and
    // give no page, and neither does an identifier sent as a number. An empty zip still keeps its
    // place, hence the double underscore.
    const struct {
        const char* answer;
        HomeAddressParts parts;
        const char* page;
    } cases[] = {
        {R"({"autocomplete":[{"mpr_id":"1234567890"}]})", parts,
            "https://realtor.test/realestateandhomes-detail/123-Main-St_Glen-Rock_NJ_07450_M12345-67890"},
        {R"({"autocomplete":[{"mpr_id":"123456"}]})", {"1 A St", "Town", "NJ", ""},
            "https://realtor.test/realestateandhomes-detail/1-A-St_Town_NJ__M12345-6"},
        {R"({"autocomplete":[{"mpr_id":"12345/../x?"}]})", parts,
            "https://realtor.test/realestateandhomes-detail/"
            "123-Main-St_Glen-Rock_NJ_07450_M12345-%2F..%2Fx%3F"},
        {R"({"autocomplete":[{"mpr_id":"12345"}]})", parts, "(none)"},
        {R"({"autocomplete":[{"mpr_id":1234567890}]})", parts, "(none)"},
        {R"({"autocomplete":[]})", parts, "(none)"},
        {R"({"autocomplete":{"mpr_id":"1234567890"}})", parts, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(HomeLookup::realtorPage(json(c.answer), c.parts, sites)), c.page) << c.answer;
}

// The services are played by a server on 127.0.0.1; nothing here reaches the internet.
class HomeLookupOverHttp : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the network manager goes before the server it
    // talks to. Each test gets a new fixture, and with it an empty request list.
    test::CannedHttp server;
    QNetworkAccessManager network;

    // Works on a copy, so the shared constant stays as it is. Redfin's address serves both the
    // query and the page, so its results start with the server's address, while Realtor pages keep
    // realtor.test because only the suggest address changes.
    HomeSites local(int timeoutMs = 8000) const
    {
        HomeSites here = sites;
        here.redfin = server.address();
        here.realtorSuggest = server.address();
        here.timeoutMs = timeoutMs;
        return here;
    }

    std::optional<QUrl> find(HomeSource source, const QString& address, const HomeSites& where)
    {
        // A separate flag is needed because an empty page is a valid result. The callback writes
        // to these locals by reference, so it has to run before this method returns.
        bool finished = false;
        std::optional<QUrl> page;
        HomeLookup::find(network, source, address, where, [&](std::optional<QUrl> found) {
            page = found;
            finished = true;
        });
        // Runs the event loop until the callback has come, or returns at once if it already has.
        // Ten seconds outlast the default lookup timeout of eight, so a slow lookup ends by its
        // own rule first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
        return page;
    }
};

TEST_F(HomeLookupOverHttp, RedfinAnswersAreReadWithOrWithoutTheirPrefix)
{
    const QByteArray answer = R"({"payload":{"exactMatch":{"url":"/NJ/Ridgewood/home/77"}}})";
    // With "{}&&" in front the body is not valid JSON, so the first round passes only if the
    // prefix is removed before parsing.
    for (const QByteArray& body : {"{}&&" + answer, answer}) {
        server.answer({200, body});
        EXPECT_EQ(text(find(HomeSource::redfin, "123 Main St, Ridgewood, NJ", local())),
            server.address() + "/NJ/Ridgewood/home/77");
    }
    // Fatal on purpose, since first() below needs a list that is not empty.
    ASSERT_EQ(server.requests().size(), 2);
    const test::CannedHttp::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target,
        "/stingray/do/location-autocomplete?location=123%20Main%20St%2C%20Ridgewood%2C%20NJ&v=2");
    EXPECT_EQ(request.userAgent,
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
        "Gecko) Version/17.0 Safari/605.1.15");
}

TEST_F(HomeLookupOverHttp, EveryFailedAnswerFindsNothing)
{
    // The bodies of the status, delay and size cases hold a usable identifier, so only the failure
    // itself can explain an empty result. The slow answer takes 3000 ms against a 300 ms timeout.
    // The large one is valid JSON padded by 1100 * 1024 = 1,126,400 bytes.
    const struct {
        const char* label;
        test::CannedHttp::Response response;
        int timeoutMs;
    } cases[] = {
        {"not found", {404, R"({"autocomplete":[{"mpr_id":"1234567890"}]})"}, 8000},
        {"server error", {500, R"({"autocomplete":[{"mpr_id":"1234567890"}]})"}, 8000},
        {"html", {200, "<html><body>Access denied</body></html>", "text/html"}, 8000},
        {"array", {200, R"([{"mpr_id":"1234567890"}])"}, 8000},
        {"wrong shape", {200, R"({"autocomplete":"none"})"}, 8000},
        {"too slow", {200, R"({"autocomplete":[{"mpr_id":"1234567890"}]})", "application/json", 3000}, 300},
        {"too large",
            {200,
                "{\"autocomplete\":[{\"mpr_id\":\"1234567890\"}],\"pad\":\"" + QByteArray(1100 * 1024, 'x')
                    + "\"}"},
            8000},
    };
    for (const auto& c : cases) {
        server.answer(c.response);
        EXPECT_EQ(
            find(HomeSource::realtor, "123 Main St, Ridgewood, NJ 07450", local(c.timeoutMs)), std::nullopt)
            << c.label;
    }
    // The same address with a good answer must succeed, which shows that the failures above did
    // not come from the setup.
    server.answer({200, R"({"autocomplete":[{"mpr_id":"1234567890"}]})"});
    EXPECT_EQ(text(find(HomeSource::realtor, "123 Main St, Ridgewood, NJ 07450", local())),
        "https://realtor.test/realestateandhomes-detail/123-Main-St_Ridgewood_NJ_07450_M12345-67890");
}

TEST_F(HomeLookupOverHttp, SitesWithoutAServiceAskNothing)
{
    // Without a state, Realtor has no request to send and RE/MAX no page to build. Zillow's page
    // needs only the slug and so comes back without any request.
    const QString address = "123 Main St, Ridgewood";
    EXPECT_EQ(find(HomeSource::compass, address, local()), std::nullopt);
    EXPECT_EQ(find(HomeSource::homes, address, local()), std::nullopt);
    EXPECT_EQ(find(HomeSource::realtor, address, local()), std::nullopt);
    EXPECT_EQ(find(HomeSource::remax, address, local()), std::nullopt);
    EXPECT_EQ(text(find(HomeSource::zillow, address, local())),
        "https://zillow.test/homes/123-Main-St-Ridgewood_rb/");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HomeLookupOverHttp, AServiceThatIsNotThereFindsNothing)
{
    HomeSites nowhere = local();
    // Port 1 on the loopback address normally has no listener, so the connection is refused.
    nowhere.redfin = "http://127.0.0.1:1";
    EXPECT_EQ(find(HomeSource::redfin, "123 Main St, Ridgewood, NJ", nowhere), std::nullopt);
    // QNetworkAccessManager can also open file addresses. The lookup must still finish and call
    // back, with no page.
    nowhere.redfin = "file:///etc";
    EXPECT_EQ(find(HomeSource::redfin, "123 Main St, Ridgewood, NJ", nowhere), std::nullopt);
}

} // namespace
