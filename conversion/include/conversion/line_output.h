#pragma once
// Where a conversion puts the lines it makes: a LineList that holds them (the
// window's), or a ResultFile that sends them on to a file as they come
// (zrlconv-cli's).

#include <cstdint>
#include <span>
#include <string_view>

namespace zrl {

class LineOutput {
public:
    virtual ~LineOutput() = default;

    // Number of lines put so far.
    virtual std::int32_t Count() const = 0;

    // Adds s after the last line.
    virtual void Append(std::string_view s) = 0;

    // Adds the line made of parts, one after another, as Append of their
    // joined text does. An output that can puts them in place without
    // joining them first: a conversion makes each of its lines so.
    virtual void AppendJoined(std::span<const std::string_view> parts);

protected:
    LineOutput() = default;
    LineOutput(const LineOutput&) = default;
    LineOutput& operator=(const LineOutput&) = default;
};

} // namespace zrl
