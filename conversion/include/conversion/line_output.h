#pragma once
// Where a conversion puts the lines it makes: a LineList that holds them (the
// window's), a ResultFile that sends them on to a file as they come
// (zrlconv-cli's), or NoLines for a result nobody asked for.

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
    // joining them first: a conversion hands over its long lines so, which
    // may be megabytes.
    virtual void AppendJoined(std::span<const std::string_view> parts);

protected:
    LineOutput() = default;
    LineOutput(const LineOutput&) = default;
    LineOutput& operator=(const LineOutput&) = default;
};

// Takes lines and keeps none, counting them: the headquarters pairs when
// zrlconv-cli is not asked for them.
class NoLines final : public LineOutput {
public:
    std::int32_t Count() const override { return count_; }
    void Append(std::string_view) override { ++count_; }

private:
    std::int32_t count_ = 0;
};

} // namespace zrl
