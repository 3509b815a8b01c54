// The headquarters block: the "chq" and "rhq" lines between "<events>" and the
// first event. Its last hqCount "chq" lines become "create_hq" lines behind
// the header and name=value pairs.

#include "conversion/record_conversion.h"

#include "conversion/errors.h"
#include "conversion/scanner.h"
#include "conversion/text.h"
#include "conversion/time_stamp.h"
#include "large_blocks.h"
#include "text_arena.h"
#include "zrl1_line.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zrl {

namespace {

// A "chq" line of the block, kept until the block ends. It is read as it
// passes, and what goes out of it is kept: its time and its pair "a=b"
// followed by c. A line that does not read is kept whole instead, for the
// scan to read again, and so to fail on, if the scan reaches it.
class HeadquartersLine {
public:
    static HeadquartersLine Kept(std::int32_t index, std::string_view line, detail::TextArena& texts)
    {
        std::string_view h[4];
        if (TryReadFields(line, h))
            if (const std::optional<std::int32_t> seconds = TryParseInt(h[0])) {
                const std::string_view kept[] = {h[1], "=", h[2], h[3]};
                return {index, *seconds, texts.Keep(kept), h[1].size(), h[1].size() + 1 + h[2].size()};
            }
        return {index, 0, texts.Keep(line), 0, 0};
    }

    std::int32_t index() const { return index_; }
    bool read() const { return pairSize_ > 0; }

    // Raises what reading the line raises; for a line that did not read.
    void ReadAgain() const
    {
        std::string_view h[4];
        ReadFields(text_, h);
        ParseInt(h[0]);
    }

    std::int32_t seconds() const { return seconds_; }
    std::string_view Pair() const { return text_.substr(0, pairSize_); }
    // Its fields in the order of a "create_hq" line: a, c, b.
    std::string_view A() const { return text_.substr(0, aSize_); }
    std::string_view B() const { return text_.substr(aSize_ + 1, pairSize_ - aSize_ - 1); }
    std::string_view C() const { return text_.substr(pairSize_); }

private:
    HeadquartersLine(std::int32_t index, std::int32_t seconds, std::string_view text, std::size_t aSize,
                     std::size_t pairSize)
        : index_(index), seconds_(seconds), text_(text), aSize_(aSize), pairSize_(pairSize)
    {
    }

    std::int32_t index_;
    std::int32_t seconds_;
    std::string_view text_;
    std::size_t aSize_;
    std::size_t pairSize_; // 0 for a line kept whole: a pair has at least its "="
};

} // namespace

std::string_view RecordConversion::ConvertHeadquarters()
{
    // The block's "chq" lines are kept as they pass, for the scan that checks
    // them runs backwards from the block's end; no other line is.
    // Blank lines neither end the block nor count in it.
    detail::TextArena texts;
    // A block may have millions of lines: their list in large pages, with
    // room at once for as many as the count expects, up to a million (room
    // that is never used takes no memory).
    std::vector<HeadquartersLine, detail::LargeBlockAllocator<HeadquartersLine>> chqLines;
    chqLines.reserve(static_cast<std::size_t>(std::clamp(hqCount_, 0, 1 << 20)));
    std::string_view line;
    for (;;) {
        line = ReadLine();
        if (line.empty()) {
            SkipBlankLines();
            continue;
        }
        const std::string_view name = ElementName(line);
        if (name == "chq") {
            if (hqCount_ > 0)
                chqLines.push_back(HeadquartersLine::Kept(readingLine_, line, texts));
        } else if (name != "rhq") {
            break;
        }
    }
    cursor_ = readingLine_;

    // The scan checks the lines and gives the pairs; the lines it went
    // through, the last of the block, then go out in the order of the input
    // right behind the header, also when a line fails.
    std::int32_t made = 0;
    const auto appendCreated = [&] {
        for (auto chq = chqLines.end() - made; chq != chqLines.end(); ++chq) {
            const std::string_view converted[] = {"create_hq", chq->A(), chq->C(), chq->B()};
            detail::Zrl1Line(stamps_.Text(chq->seconds()), converted).AppendTo(output_);
        }
    };
    try {
        for (auto chq = chqLines.rbegin(); made < hqCount_; ++chq) {
            // Fewer "chq" lines than the count: the scan runs on past the
            // start of the record, whose first four lines hold none.
            if (chq == chqLines.rend())
                throw EStringListError::OutOfBounds(-1);
            readingLine_ = chq->index();
            if (!chq->read())
                chq->ReadAgain();
            ++made; // the line goes out whatever becomes of its pair
            hqPairs_.Append(chq->Pair());
        }
    } catch (...) {
        appendCreated();
        throw;
    }
    appendCreated();
    readingLine_ = cursor_;
    return line;
}

} // namespace zrl
