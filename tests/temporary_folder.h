#pragma once
// A folder of the test's own in the temporary folder, with the files a test
// writes and checks; removed after the test. Names are UTF-8 on every system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zrltest {

// The system's file that takes anything written and gives nothing to read.
#ifdef _WIN32
inline const std::string kNullDevice = "NUL";
#else
inline const std::string kNullDevice = "/dev/null";
#endif

// A path from a UTF-8 name, and back.
inline std::filesystem::path PathOf(const std::string& name)
{
    return std::u8string(name.begin(), name.end());
}

inline std::string NameOf(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

inline std::string Contents(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(PathOf(path), std::ios::binary).rdbuf();
    return bytes.str();
}

// The names in a folder, hidden ones included, sorted.
inline std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder), error))
        names.push_back(NameOf(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Removes path with whatever it holds; a path that is not there is no error.
inline void RemoveAll(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(path), ignored);
}

// Makes the folder path; false when it cannot.
inline bool MakeFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::create_directory(PathOf(path), error);
}

// How the tests join a folder and a name: as the system writes paths.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Removes what folder holds, hidden files included, and keeps the folder.
inline void EmptyFolder(const std::string& folder)
{
    for (const std::string& name : NamesIn(folder))
        RemoveAll(folder + "/" + name);
}

class TemporaryFolder : public testing::Test {
protected:
    // The test's files go to folder_; root_ holds it and whatever a test
    // keeps beside it, such as captured output.
    void SetUp() override
    {
        std::string temporary = NameOf(std::filesystem::temp_directory_path());
        while (temporary.size() > 1 && (temporary.back() == '/' || temporary.back() == kSeparator))
            temporary.pop_back();
        const unsigned first = std::random_device()();
        for (unsigned attempt = first; root_.empty() && attempt - first < 100; ++attempt)
            if (MakeFolder(temporary + kSeparator + "zrlconv-test-" + std::to_string(attempt)))
                root_ = temporary + kSeparator + "zrlconv-test-" + std::to_string(attempt);
        ASSERT_FALSE(root_.empty()) << "no folder of the test's own in " << temporary;
        folder_ = root_ + kSeparator + "work";
        ASSERT_TRUE(MakeFolder(folder_));
    }
    void TearDown() override { RemoveAll(root_); }

    std::string Path(const std::string& name) const { return folder_ + kSeparator + name; }

    // Writes bytes to the file name in the folder and returns its path.
    std::string Put(const std::string& name, std::string_view bytes) const
    {
        std::ofstream(PathOf(Path(name)), std::ios::binary) << bytes;
        return Path(name);
    }

    // The names in the folder, to see that nothing was left behind or lost.
    std::vector<std::string> Names() const { return NamesIn(folder_); }

    std::string root_;
    std::string folder_;
};

} // namespace zrltest
