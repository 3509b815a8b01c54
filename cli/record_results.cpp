#include "record_results.h"

#include "arguments.h"
#include "quoted_name.h"

#include <unistd.h>

#include <vector>

namespace zrlcli {

namespace {

void Prepare(std::optional<zrl::ResultFile>& result, const Destination& destination, zrl::TemporaryFileWatch& watch)
{
    if (destination.descriptor)
        result.emplace(*destination.descriptor, destination.name);
    else
        result.emplace(destination.name, &watch);
}

} // namespace

Destination DestinationOf(const std::string& name)
{
    const std::optional<int> descriptor = DescriptorNamed(name, STDOUT_FILENO);
    return {name, descriptor, IdentityOf(name, descriptor)};
}

std::string DisplayName(const Destination& destination)
{
    return destination.name == kStandardStream ? "standard output" : QuotedName(destination.name);
}

RecordResults::RecordResults(const Destination& output, const std::optional<Destination>& pairs,
                             zrl::TemporaryFileWatch& watch)
{
    Prepare(output_, output, watch);
    if (pairs)
        Prepare(pairs_, *pairs, watch);
}

zrl::LineOutput& RecordResults::Pairs()
{
    if (pairs_)
        return *pairs_;
    return noPairs_;
}

void RecordResults::Commit()
{
    std::vector<zrl::ResultFile*> results{&*output_};
    if (pairs_)
        results.push_back(&*pairs_);
    zrl::CommitTogether(results);
}

} // namespace zrlcli
