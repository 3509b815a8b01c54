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

// The lines, the blank lines that follow a blank line passed over as the
// conversion passes over them.
Lines ReadSkippingBlankLines(LineReader& reader)
{
    Lines lines;
    for (std::string_view line; reader.NextLine(line);) {
        lines.emplace_back(line);
        if (line.empty())
            lines.resize(lines.size() + static_cast<std::size_t>(reader.SkipBlankLines()));
    }
    return lines;
}

Lines Blank(std::size_t count)
{
    return Lines(count, "");
}

Lines Joined(std::initializer_list<Lines> parts)
{
    Lines joined;
    for (const Lines& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

std::string Repeated(std::string_view text, std::size_t count)
{
    std::string repeated;
    for (std::size_t k = 0; k < count; ++k)
        repeated += text;
    return repeated;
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
        // Blank lines in a row, many at a time, whatever their breaks.
        {"a\r\n" + Repeated("\r\n", 21) + "b", Joined({{"a"}, Blank(21), {"b"}})},
        {Repeated("\n", 25) + "x\n" + Repeated("\r\n", 9), Joined({Blank(25), {"x"}, Blank(9)})},
        {Repeated("\r\n", 6) + "  \r\n" + Repeated("\r\n", 9) + "\n\n\r" + Repeated("\n", 17) + "y",
         Joined({Blank(6 + 1 + 9 + 2), Blank(1 + 16), {"y"}})},
        {"z\r" + Repeated("\n\r", 12), Joined({{"z"}, Blank(12)})},
    };
    for (const Case& c : cases) {
        for (const std::size_t bufferSize : {1u, 2u, 3u, 5u, 8u, 64u, 1u << 20}) {
            const zrltest::BytesDescriptor file(c.bytes);
            LineReader reader(file.fd(), "in", bufferSize);
            EXPECT_EQ(ReadAll(reader), c.lines) << c.bytes.substr(0, 20) << " read " << bufferSize << " at a time";
            std::string_view line;
            EXPECT_FALSE(reader.NextLine(line)) << "the end stays the end";

            const zrltest::BytesDescriptor again(c.bytes);
            LineReader skipping(again.fd(), "in", bufferSize);
            EXPECT_EQ(ReadSkippingBlankLines(skipping), c.lines) << c.bytes.substr(0, 20) << " read " << bufferSize;
        }
    }
}

// Blank lines in a row go over at once, as many as the chunk at hand holds.
TEST(LineReader, HandsOverBlankLinesInARowAtOnce)
{
    const std::string bytes = Repeated("\n", 25) + "x";
    for (const auto& [chunkSize, skipped] : {std::pair{std::size_t{1} << 20, 24}, {std::size_t{8}, 7}}) {
        const zrltest::BytesDescriptor file(bytes);
        LineReader reader(file.fd(), "in", chunkSize);
        std::string_view line;
        ASSERT_TRUE(reader.NextLine(line));
        EXPECT_EQ(line, "");
        EXPECT_EQ(reader.SkipBlankLines(), skipped) << "read " << chunkSize << " at a time";
        EXPECT_EQ(reader.SkipBlankLines(), 0) << "none left of the run";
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
