#pragma once
// The failures that stop a conversion or a file operation, and how they are
// told to people. Each carries the message shown to people, composed as
// UTF-8; the library raises no others but std::bad_alloc. A program reports a
// failure in one place, with DescribeFailure.

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zrl {

// Common base: catch this to report any failure the conversion names.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line index outside the list: "List index out of bounds (%d)", or a list
// that cannot take another line: "Unable to insert a line".
class EStringListError : public Error {
public:
    using Error::Error;
    static EStringListError OutOfBounds(std::int64_t index);
    // A list, or a file of lines, that already holds the most lines a list
    // can count (2,147,483,647).
    static EStringListError CannotInsert();
};

// A character position outside the text: "Range check error".
class ERangeError : public Error {
public:
    ERangeError();
};

// A text that is no integer: "'%s' is not a valid integer value", the text
// decoded from windows-1250.
class EConvertError : public Error {
public:
    explicit EConvertError(std::string_view windows1250Text);
};

// Common base of the file errors. The message is the one the window shows,
// ending with the name of the file; the name and the system's reason for the
// failure travel beside it, for a program that shows names its own way.
class FileError : public Error {
public:
    FileError(const std::string& action, const std::string& fileName, int systemError);

    // What could not be done, the message without the name: "Cannot open file".
    const std::string& Action() const noexcept { return action_; }

    // The name the message ends with, as the caller gave it.
    const std::string& FileName() const noexcept { return fileName_; }

    // The errno of the call that failed; 0 when the system gave none.
    int SystemError() const noexcept { return systemError_; }

private:
    std::string action_;
    std::string fileName_;
    int systemError_;
};

// A file that cannot be opened for reading: "Cannot open file %s".
class EFOpenError : public FileError {
public:
    explicit EFOpenError(const std::string& fileName, int systemError = 0);
};

// A file that cannot be created: "Cannot create file %s".
class EFCreateError : public FileError {
public:
    explicit EFCreateError(const std::string& fileName, int systemError = 0);
};

// A write, flush or rename that failed: "Cannot write file %s".
class EFWriteError : public FileError {
public:
    explicit EFWriteError(const std::string& fileName, int systemError = 0);
};

// How DescribeFailure words a failure.
struct FailureWording {
    // The system's reason after the message of a file error, in place of the
    // full stop: "Cannot open file x: No such file or directory".
    bool systemReason = false;
    // How the file of a file error is named; as the caller gave it when empty.
    std::function<std::string(const FileError&)> fileName = {};
};

// The system's words for the errno value systemError, the same on every
// system: "No such file or directory".
std::string SystemReason(int systemError);

// The message people are shown for a failure, ended as ReportText ends it:
// the error's own message, or "Out of memory." for an allocation that failed.
std::string DescribeFailure(const std::exception& failure, const FailureWording& wording = {});

// The message as the error report shows it: a "." is added when the last
// character sorts after "." (byte value above 46), and a message of more than
// 300 bytes keeps its first and last 150 or so with "…" between.
std::string ReportText(std::string message);

} // namespace zrl
