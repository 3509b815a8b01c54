#include "conversion/line_reader.h"

#include "conversion/record_conversion.h"
#include "conversion_runs.h"
#include "temporary_folder.h"
#include "test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <thread>

using namespace zrl;
using zrltest::ExpectError;
using Lines = std::vector<std::string>;

namespace {

Lines ReadAll(LineReader& reader)
{
    Lines lines;
    for (std::string_view line; reader.NextLine(line);)
        lines.emplace_back(line);
    return lines;
}

} // namespace

TEST(LineReader, SplitsAndCutsLeadingSpacesWhereverTheBufferEnds)
{
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\n\nc\r", {"a", "b", "", "c"}},
        {"", {}},
        {"x", {"x"}},
        {"\n\r", {"", ""}},   // LF CR: a break, then an empty line
        {"a\r\r\n", {"a", ""}}, // the LF goes with the second CR
        {"   ", {""}},         // a last line of spaces alone is a line
        {"  x \r\n   \r\n\ty", {"x ", "", "\ty"}},
        {std::string(40, ' ') + "deep\r\n" + std::string(40, ' '), {"deep", ""}},
        {std::string("a\r\nb\0c\n", 7), {"a", "b"}}, // a NUL byte ends the record
        {std::string("\0a", 2), {}},
        {std::string(100, 'w') + "\r\n" + std::string(3, 'v'), {std::string(100, 'w'), "vvv"}},
    };
    for (const Case& c : cases) {
        for (const std::size_t bufferSize : {1u, 2u, 3u, 5u, 8u, 64u, 1u << 20}) {
            const zrltest::BytesDescriptor file(c.bytes);
            LineReader reader(file.fd(), "in", bufferSize);
            EXPECT_EQ(ReadAll(reader), c.lines) << c.bytes.substr(0, 20) << " read " << bufferSize << " at a time";
            std::string_view line;
            EXPECT_FALSE(reader.NextLine(line)) << "the end stays the end";
        }
    }
}

#ifndef _WIN32 // pipes whose writers never stop, ended by SIGPIPE
// Only what the conversion needs is read: a pipe whose writer never closes
// it, or never stops writing, does not hold the reader.
TEST(LineReader, ReadsNoFurtherThanNeeded)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "a\r\nb\0more", 9), 9);
    {
        LineReader reader(ends[0], "-");
        EXPECT_EQ(ReadAll(reader), (Lines{"a", "b"})) << "no read waits for what a NUL byte ends";
    }
    close(ends[0]);
    close(ends[1]);

    // A stream that is no record fails its first check at its first line.
    signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(pipe(ends), 0);
    std::thread yes([writeEnd = ends[1]] {
        while (write(writeEnd, "y\ny\ny\ny\n", 8) > 0) {
        }
        close(writeEnd);
    });
    {
        LineReader input(ends[0], "-");
        LineList output;
        LineList pairs;
        RecordConversion conversion(input, output, pairs);
        EXPECT_FALSE(conversion.ConvertRecord());
        EXPECT_EQ(conversion.StoppedAt(), 0);
    }
    close(ends[0]); // the writer's next write fails, and it ends
    yes.join();
}

#endif

using ReaderFiles = zrltest::TemporaryFolder;

TEST_F(ReaderFiles, WhatCannotBeReadRaisesFileOpenError)
{
    ExpectError<EFOpenError>([&] { LineReader reader(Path("missing")); }, "Cannot open file " + Path("missing"));
    ExpectError<EFOpenError>([&] { LineReader reader(Path("")); }, "Cannot open file " + Path(""));
#ifndef _WIN32 // a folder opened to read, which Windows does not open so
    const int fd = open(Path("").c_str(), O_RDONLY | O_DIRECTORY);
    ExpectError<EFOpenError>([&] { LineReader reader(fd, "dir"); }, "Cannot open file dir");
    close(fd);
#endif
}
