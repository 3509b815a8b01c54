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
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zrl {

namespace {

// A "chq" line of the block, kept until the block ends. It is read as it
// passes, and only what goes out of it is kept: its time and copies of its
// fields a, b and c. A line that does not read is kept whole instead, for
// the scan to read again, and so to fail on, if the scan reaches it.
class HeadquartersLine {
public:
    static HeadquartersLine Read(std::int32_t index, std::string_view line, detail::TextArena& texts)
    {
        std::string_view h[4];
        if (TryReadFields(line, h))
            if (const std::optional<std::int32_t> seconds = TryParseInt(h[0]))
                return {index, *seconds, KeepFields(line, {h[1], h[2], h[3]}, texts), true};
        return {index, 0, {texts.Keep(line)}, false};
    }

    std::int32_t Index() const { return index_; }
    bool WasRead() const { return wasRead_; }

    // Reads the line again, which raises what reading it raises; for a line
    // that did not read.
    [[noreturn]] void RaiseAgain() const
    {
        std::string_view h[4];
        ReadFields(fields_[0], h);
        ParseInt(h[0]);
        throw ERangeError(); // not reached: the line did not read
    }

    std::int32_t Seconds() const { return seconds_; }
    std::string_view A() const { return fields_[0]; }
    std::string_view B() const { return fields_[1]; }
    std::string_view C() const { return fields_[2]; }

private:
    using Fields = std::array<std::string_view, 3>;

    HeadquartersLine(std::int32_t index, std::int32_t seconds, const Fields& fields, bool wasRead)
        : index_(index), seconds_(seconds), fields_(fields), wasRead_(wasRead)
    {
    }

    // Copies of the fields of line, one after another; or, where they
    // overlap (a line of another shape can give its rest as more than one
    // field), views of a copy of the line, so that no line takes more than
    // its own size.
    static Fields KeepFields(std::string_view line, const Fields& fields, detail::TextArena& texts)
    {
        Fields kept;
        if (fields[0].size() + fields[1].size() + fields[2].size() <= line.size()) {
            const std::string_view copy = texts.Keep(fields);
            std::size_t at = 0;
            for (std::size_t k = 0; k < kept.size(); at += fields[k].size(), ++k)
                kept[k] = copy.substr(at, fields[k].size());
        } else {
            const std::string_view copy = texts.Keep(line);
            for (std::size_t k = 0; k < kept.size(); ++k)
                if (!fields[k].empty())
                    kept[k] = copy.substr(static_cast<std::size_t>(fields[k].data() - line.data()), fields[k].size());
        }
        return kept;
    }

    std::int32_t index_;
    std::int32_t seconds_;
    Fields fields_; // the line itself in the first for a line that did not read
    bool wasRead_;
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
                chqLines.push_back(HeadquartersLine::Read(readingLine_, line, texts));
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
            detail::Zrl1Line(stamps_.Text(chq->Seconds()), converted).AppendTo(output_);
        }
    };
    try {
        std::string pair;
        for (auto chq = chqLines.rbegin(); made < hqCount_; ++chq) {
            // Fewer "chq" lines than the count: the scan runs on past the
            // start of the record, whose first four lines hold none.
            if (chq == chqLines.rend())
                throw EStringListError::OutOfBounds(-1);
            readingLine_ = chq->Index();
            if (!chq->WasRead())
                chq->RaiseAgain();
            ++made; // the line goes out whatever becomes of its pair
            pair.assign(chq->A()).append("=").append(chq->B());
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
