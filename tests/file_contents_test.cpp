// Telling a ZRL 2 record or other XML from ZRL 1 lines by a file's first
// bytes, before lines are saved over it.

#include "conversion/file_contents.h"
#include "conversion/record_conversion.h"

#include "temporary_folder.h"

#include <sys/stat.h>

#include <string>

using zrl::Contents;
using zrl::ContentsOf;

namespace {

using FileContents = zrltest::TemporaryFolder;

const std::string kDeclaration(zrl::kXmlDeclaration);

TEST_F(FileContents, TellsRecordsAndXmlFromOtherFiles)
{
    const struct {
        const char* what;
        std::string bytes;
        Contents contents;
    } cases[] = {
        {"a record", kDeclaration + "\r\n<record>\r\n", Contents::Zrl2Record},
        {"a record ended by NUL", kDeclaration + std::string(1, '\0') + "junk", Contents::Zrl2Record},
        {"a record ended by CR alone", kDeclaration + "\r<record>", Contents::Zrl2Record},
        {"a record behind a tab", "\t" + kDeclaration + "\r\n", Contents::OtherXml},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", Contents::OtherXml},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kDeclaration + "\r\n", Contents::OtherXml},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0<\0?", 6), Contents::OtherXml},
        {"XML behind blank lines", "\r\n  \r\n<notes/>", Contents::OtherXml},
        {"ZRL 1 lines", "2005-05-04-23-03-22; create_hq; Plzeň; 1; 7;\r\n", Contents::Other},
        {"empty", "", Contents::Other},
        // Only the first 4 KiB are looked at.
        {"XML beyond the first 4 KiB", std::string(4096, '\n') + "<notes/>", Contents::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentsOf(Put("file", c.bytes)), c.contents) << c.what;
}

// A named pipe nobody writes to is not waited on, nor a missing file or a
// folder read.
TEST_F(FileContents, OnlyRegularFilesAreRead)
{
#ifndef _WIN32 // Windows has no named pipes in its file system
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
#endif
    ASSERT_TRUE(zrltest::MakeFolder(Path("folder")));
    for (const std::string name : {"pipe", "folder", "missing"})
        EXPECT_EQ(ContentsOf(Path(name)), Contents::Other) << name;
}

} // namespace
