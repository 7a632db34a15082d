// Hostile numbers in a report or its settings lay out as the largest value
// the layout holds: an element larger than the page stands alone on its
// page, and the pages around it are those of an element just too large.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"

using namespace orvintest;

namespace {

class OrvinWindowBounds : public OrvinWindowTest {
protected:
    // Pages of a report opened from the command line, -1 when it did not open.
    int pagesOf(const std::string &source, const std::string &settings = {})
    {
        const std::string report = writeReport("bounds.OUT", source);
        std::vector<std::string> arguments;
        if (!settings.empty()) {
            const std::string folder = TestPaths::freshFolder("settings");
            TestPaths::writeBytes(folder + "/Orvin.ini", settings);
            arguments.push_back("-ini" + platform::path::fromOsName(folder));
        }
        arguments.push_back(report);
        if (!start(arguments) || !app().Document()->IsLoaded())
            return -1;
        const int pages = app().Document()->GetPageTables().PageCount();
        program.reset();
        return pages;
    }
};

}

TEST_F(OrvinWindowBounds, HugeValuesLayOutAsAnElementTooLargeForThePage)
{
    struct Case {
        const char *hostile;
        const char *tooLarge;
        bool inTheFlow; // takes lines of the page (a text box floats)
    };
    const Case cases[] = {
        {"@Font;Scale=1e30;Text=x", "@Font;Scale=1000;Text=x", true},
        {"@Font;ExternalLeading=2147483647;Text=x", "@Font;ExternalLeading=5000;Text=x", true},
        {"@Title;Scale=1e30;Text=t", "@Title;Scale=1000;Text=t", true},
        {"@Textbox;Scale=1e30;Text=abc", "@Textbox;Scale=1000;Text=abc", false},
        {"@Time;Scale=1e30;", "@Time;Scale=1000;", true},
        {"@DefaultPage;LineSpace=2147483647;", "@DefaultPage;LineSpace=5000;", true},
        {"@Text_Begin;Scale=1e30\r\nx\r\n@Text_End;", "@Text_Begin;Scale=1000\r\nx\r\n@Text_End;", true},
        {"@Grap=fig.dxf;Top=5;Height=1e30;NextPos=1;", "@Grap=fig.dxf;Top=5;Height=3000;NextPos=1;", true},
    };
    for (const Case &c : cases) {
        const auto report = [](const char *line) { return std::string("a\r\n") + line + "\r\nb\r\nc\r\n"; };
        const int tooLarge = pagesOf(report(c.tooLarge));
        EXPECT_GE(tooLarge, c.inTheFlow ? 2 : 1) << c.tooLarge;
        EXPECT_EQ(pagesOf(report(c.hostile)), tooLarge) << c.hostile;
    }
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowBounds, HugeSettingsLayOutAsValuesTooLargeForThePage)
{
    const std::string report = "a\r\nb\r\nc\r\n";
    struct Case {
        const char *hostile;
        const char *tooLarge;
    };
    const Case cases[] = {
        {"[Page]\r\nDy=2147483647\r\n", "[Page]\r\nDy=5000\r\n"},
        {"[Page]\r\nDx=2147483647\r\n", "[Page]\r\nDx=5000\r\n"},
        {"[Section2]\r\nIndent=2147483647\r\n", "[Section2]\r\nIndent=900\r\n"},
        {"[Page]\r\nStartPage=2147483647\r\n", "[Page]\r\nStartPage=99999999\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pagesOf(report + "@Title;Section=2;Text=t\r\n", c.hostile),
                  pagesOf(report + "@Title;Section=2;Text=t\r\n", c.tooLarge))
            << c.hostile;
}
