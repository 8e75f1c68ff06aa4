/*
 * Checks the product's version, web and mail addresses and the labels built from them. The
 * built-in values hold until a preference replaces one, and a stored value that cannot serve as a
 * web or mail address gives way to the built-in one. Labels and the web domain are derived from
 * other values, so a change to one of those shows up in several checks.
 */
#include "app/Branding.h"
#include "prefs/AppSettings.h"
#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

class BrandingTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this is set up before the test body reads
    // or writes a preference.
    test::ScratchSettings settings;
};

} // namespace

TEST_F(BrandingTest, BuiltInValues)
{
    EXPECT_EQ(Branding::version(), "0.9.0.6");
    EXPECT_EQ(Branding::websiteURL(), QUrl("https://vesmor.app/"));
    EXPECT_EQ(Branding::guideURL(), QUrl("https://vesmor.app/guide/"));
    EXPECT_EQ(Branding::webDomain(), "vesmor.app");
    EXPECT_EQ(Branding::contactMail(), "hello@vesmor.app");
    EXPECT_EQ(Branding::bugReportMail(), "bugs@vesmor.app");
    EXPECT_EQ(Branding::supportMail(), "support@vesmor.app");
    EXPECT_EQ(Branding::contactMailURL(), QUrl("mailto:hello@vesmor.app"));
    EXPECT_EQ(Branding::footerToolTip(), "Visit vesmor.app");
    EXPECT_EQ(Branding::footerAccessibleLabel(), Branding::footerLabel() + ". " + Branding::rightsLine());
    EXPECT_EQ(Branding::splashAccessibleLabel(), Branding::footerLabel() + ", version 0.9.0.6");
}

TEST_F(BrandingTest, AddressesMayBeSetInThePreferences)
{
    AppSettings::setValue(Branding::websiteKey, " https://www.example.org/vesmor/ ");
    AppSettings::setValue(Branding::guideKey, "http://docs.example.org/guide");
    AppSettings::setValue(Branding::contactMailKey, "first.last+vesmor@mail.example.org");
    EXPECT_EQ(Branding::websiteURL(), QUrl("https://www.example.org/vesmor/"));
    EXPECT_EQ(Branding::webDomain(), "www.example.org");
    EXPECT_EQ(Branding::guideURL(), QUrl("http://docs.example.org/guide"));
    EXPECT_EQ(Branding::contactMail(), "first.last+vesmor@mail.example.org");
}

TEST_F(BrandingTest, UnusableStoredAddressesAreIgnored)
{
    for (const char* web : {"", "vesmor", "ftp://example.org/", "javascript:alert(1)", "file:///etc/passwd",
             "https://", "mailto:someone@example.org"}) {
        SCOPED_TRACE(web);
        // Each round overwrites the same key, so every value has to be refused on its own, the
        // empty one included.
        AppSettings::setValue(Branding::websiteKey, web);
        EXPECT_EQ(Branding::websiteURL(), QUrl("https://vesmor.app/"));
    }
    // Anything that could add recipients or headers to a mailto link.
    for (const char* mail : {"", "nobody", "a@b", "bugs@example.org?cc=other@example.org", "a b@example.org",
             "a@example.org&body=x", "a@example.org,b@example.org", "a@@example.org", "a%40b@example.org"}) {
        SCOPED_TRACE(mail);
        AppSettings::setValue(Branding::bugReportMailKey, mail);
        EXPECT_EQ(Branding::bugReportMail(), "bugs@vesmor.app");
    }
    // A value of another type, here a number, must also lead back to the built-in address.
    AppSettings::setValue(Branding::supportMailKey, 42);
    EXPECT_EQ(Branding::supportMail(), "support@vesmor.app");
}
