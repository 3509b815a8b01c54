#pragma once
// Where a conversion puts the lines it makes: a LineList that holds them (the
// window's), or a ResultFile that sends them on to a file as they come
// (zrlconv-cli's).

#include <cstdint>
#include <string_view>

namespace zrl {

class LineOutput {
public:
    virtual ~LineOutput() = default;

    // Number of lines put so far.
    virtual std::int32_t Count() const = 0;

    // Adds s after the last line.
    virtual void Append(std::string_view s) = 0;

protected:
    LineOutput() = default;
    LineOutput(const LineOutput&) = default;
    LineOutput& operator=(const LineOutput&) = default;
};

} // namespace zrl
