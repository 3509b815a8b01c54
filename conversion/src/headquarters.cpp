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
#include <vector>

namespace zrl {

namespace {

// A "chq" line of the block, kept until the block ends.
struct HeadquartersLine {
    std::int32_t index;
    std::int32_t seconds = 0; // its time field, once the scan has read it
    std::string_view text;
};

} // namespace

std::string_view RecordConversion::ConvertHeadquarters()
{
    // The block's "chq" lines are kept as they pass, for the scan that checks
    // them runs backwards from the block's end; no other line is.
    // Blank lines neither end the block nor count in it.
    detail::TextArena texts;
    // A block may have millions of lines: their lists in large pages, with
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
                chqLines.push_back({.index = readingLine_, .text = texts.Keep(line)});
        } else if (name != "rhq") {
            break;
        }
    }
    cursor_ = readingLine_;

    // The scan checks the lines, reads their times and gives the pairs; the
    // lines it went through, the last of the block, then go out in the order
    // of the input right behind the header, also when a line fails, made
    // from their fields read again and the times kept. Nothing converted is
    // kept meanwhile.
    std::int32_t made = 0;
    const auto appendCreated = [&] {
        for (auto chq = chqLines.end() - made; chq != chqLines.end(); ++chq) {
            std::string_view h[4];
            ReadFields(chq->text, h);
            const std::string_view converted[] = {"create_hq", h[1], h[3], h[2]};
            detail::Zrl1Line(stamps_.Text(chq->seconds), converted).AppendTo(output_);
        }
    };
    try {
        std::string pair;
        for (auto chq = chqLines.rbegin(); made < hqCount_; ++chq) {
            // Fewer "chq" lines than the count: the scan runs on past the
            // start of the record, whose first four lines hold none.
            if (chq == chqLines.rend())
                throw EStringListError::OutOfBounds(-1);
            readingLine_ = chq->index;
            std::string_view h[4];
            ReadFields(chq->text, h);
            chq->seconds = ParseInt(h[0]);
            ++made; // the line goes out whatever becomes of its pair
            pair.assign(h[1]).append("=").append(h[2]);
            hqPairs_.Append(pair);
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
