/*
 * Feeds short sitemaps to ParseSitemap and compares the entries that come back, in order, by name,
 * target and nesting level. ExpectEntries does the comparing and puts the case name into its
 * failure messages, since many cases share one test. The first test covers variations in markup
 * and nesting, the second input that stops early.
 */
#include "help/sitemap.h"

#include <gtest/gtest.h>

#include "core/tests/qt_print.h"

namespace hydrolark::help {
namespace {

// Texts are UTF-8. An entry without a Local parameter is expected with an empty `local`, and
// `level` counts from 0 for the outermost list.
struct Expected {
    const char* name;
    const char* local;
    int level;
};

void ExpectEntries(const char* caseName, const QByteArray& html,
                   std::initializer_list<Expected> expected) {
    const std::vector<SitemapEntry> got = ParseSitemap(html);
    // The sizes must agree before got[i] is read. A mismatch leaves this helper alone, so the
    // caller's later cases still run.
    ASSERT_EQ(got.size(), expected.size()) << caseName;
    size_t i = 0;
    for (const Expected& e : expected) {
        EXPECT_EQ(got[i].name, QString::fromUtf8(e.name)) << caseName << " entry " << i;
        EXPECT_EQ(got[i].local, QString::fromUtf8(e.local)) << caseName << " entry " << i;
        EXPECT_EQ(got[i].level, e.level) << caseName << " entry " << i;
        ++i;
    }
}

TEST(ParseSitemap, ToleratesHowHelpToolsWriteThem) {
    // B sits one list deeper than A; closing the inner list brings C back to level 0, though no
    // item was ever closed.
    ExpectEntries("nested lists, unclosed items",
                  "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                  "<param name=\"Local\" value=\"a.html\"></OBJECT>"
                  "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\">"
                  "<param name=\"Local\" value=\"b.html\"></OBJECT></UL>"
                  "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C\"></OBJECT>"
                  "</UL>",
                  {{"A", "a.html", 0}, {"B", "b.html", 1}, {"C", "", 0}});
    ExpectEntries("lower case, single quotes and bare values",
                  "<ul><li><object type='text/sitemap'><param name=name value=Plain>"
                  "<param name='local' value='p.html'></object></ul>",
                  {{"Plain", "p.html", 0}});
    ExpectEntries("entities and a comment",
                  "<!-- <object type=\"text/sitemap\"><param name=\"Name\" value=\"no\"> -->"
                  "<UL><LI><OBJECT type=\"text/sitemap\">"
                  "<param name=\"Name\" value=\"Q &amp; A &#176; &lt;x&gt;\"></OBJECT></UL>",
                  {{"Q & A ° <x>", "", 0}});
    // This type shares the beginning "text/site" with the real entries, so the whole type has to
    // be compared.
    ExpectEntries("the settings block is no entry",
                  "<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"x\">"
                  "</OBJECT><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" "
                  "value=\"Y\"></OBJECT></UL>",
                  {{"Y", "", 0}});
    // The first Name and the first Local win; K2 and 2.html are dropped.
    ExpectEntries("an index entry with two topics shows the first",
                  "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"K\">"
                  "<param name=\"Local\" value=\"1.html\"><param name=\"Name\" value=\"K2\">"
                  "<param name=\"Local\" value=\"2.html\"></OBJECT></UL>",
                  {{"K", "1.html", 0}});
    // Surplus closes must not push the level below 0, and an object outside any list still counts,
    // at level 0.
    ExpectEntries("a close with no open list",
                  "</UL></UL><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Z\">"
                  "</OBJECT>",
                  {{"Z", "", 0}});
    // The byte E9 is é in Windows-1252 but not valid UTF-8 on its own.
    ExpectEntries("Windows-1252 bytes",
                  "<object type=text/sitemap><param name=Name value=\"Caf\xe9\">"
                  "</object>",
                  {{"Café", "", 0}});
}

TEST(ParseSitemap, TruncatedInputGivesWhatIsComplete) {
    // A is kept because its object was closed; the second entry ends before its name does and
    // gives nothing.
    ExpectEntries("cut inside a tag",
                  "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                  "</OBJECT><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" val",
                  {{"A", "", 0}});
    ExpectEntries("cut inside a quote", "<OBJECT type=\"text/sitemap", {});
    ExpectEntries("cut inside a comment", "<!-- never closed <OBJECT>", {});
    ExpectEntries("empty", "", {});
}

}  // namespace
}  // namespace hydrolark::help
