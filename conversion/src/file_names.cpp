/*
 * Splits paths at the platform's separators and follows chains of symbolic links, so that a save
 * writes to the file at the end of the chain. LinksFrom gives every hop, path first, or nothing
 * when a lookup fails or the chain is too long.
 */
#include "conversion/file_names.h"

#include "system.h"

namespace zrl {

namespace {
// As many links as the system follows in one path.
constexpr int kMostLinks = 40;
} // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(detail::kPathSeparators);
    // A path with no separator is taken to lie in the current folder.
    if (slash == std::string::npos)
        return ".";
    // The root keeps its separator: "/", and C:\ on Windows.
    const bool root = slash == 0 || (slash == 2 && path[1] == ':');
    return path.substr(0, root ? slash + 1 : slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(detail::kPathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsPathSeparator(char c)
{
    return detail::kPathSeparators.find(c) != std::string_view::npos;
}

std::vector<std::string> LinksFrom(const std::string& path)
{
    std::vector<std::string> hops{path};
    // Path plus up to 40 followed links; a 41st link ends the loop with an empty result.
    for (int links = 0; links <= kMostLinks; ++links) {
        const std::string& hop = hops.back();
        const std::optional<std::string> link = detail::SymbolicLinkAt(hop);
        if (!link)
            return {};
        // An empty link ends the chain at this hop.
        if (link->empty())
            return hops;
        const std::string& linked = *link;
        // Only a leading '/' counts as absolute; other links are resolved against the folder of
        // the hop that holds them.
        hops.push_back(linked.front() == '/' ? linked : FolderOf(hop) + "/" + linked);
    }
    return {};
}

std::optional<std::string> SaveTargetOf(const std::string& path)
{
    std::vector<std::string> links = LinksFrom(path);
    if (links.empty())
        return std::nullopt;
    return std::move(links.back());
}

} // namespace zrl
