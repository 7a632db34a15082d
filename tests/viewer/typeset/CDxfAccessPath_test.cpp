// Figure names as reports give them: CP932, "\" separators, another letter case.
#include "viewer/typeset/CDxfAccess.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(CDxfAccessPath, BackslashSeparatorsLetterCaseAndJapaneseNames)
{
    const std::string folder = TestPaths::freshFolder("dxfpath");
    // A drawing with a single LINE from (0, 0) to (10, 10), so a count of 1 shows that the right
    // file was opened and read.
    const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
    TestPaths::writeBytes(folder + "/ZuChap2_1.dxf", line);
    TestPaths::writeBytes(folder + "/図1.dxf", line);
    const std::string cp932 = platform::path::fromOsName(folder);
    // The first name matches the file on disk, the second differs in letter case, and the third
    // needs its CP932 bytes turned back into the name on disk.
    for (const std::string &name :
         {cp932 + "\\ZuChap2_1.dxf", cp932 + "\\ZUCHAP2_1.DXF", cp932 + "\\" + platform::sjis::fromUtf8("図1.dxf")}) {
        SCOPED_TRACE(platform::sjis::toUtf8(name));
        CDxfAccess dxf;
        EXPECT_TRUE(dxf.OpenDxf(name, CDxfAccess::kOpenRead));
        EXPECT_TRUE(dxf.ReadDxf(0x1111));
        EXPECT_EQ(1, dxf.GetEntityCount());
    }
}
