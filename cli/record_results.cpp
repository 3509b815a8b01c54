/*
 * Builds the output result file always and the pairs file only when the destinations name one,
 * then commits whichever exist in a single call, so neither reaches its place without the other.
 */
#include "record_results.h"

#include <vector>

namespace zrlcli {

namespace {

void Prepare(std::optional<zrl::ResultFile>& result, const Destination& destination, zrl::TemporaryFileWatch& watch)
{
    // A destination with an open descriptor is written there; any other is created by name, with
    // watch handed on.
    if (destination.descriptor)
        result.emplace(*destination.descriptor, destination.name);
    else
        result.emplace(destination.name, &watch);
}

} // namespace

RecordResults::RecordResults(const Destinations& destinations, zrl::TemporaryFileWatch& watch)
{
    Prepare(output_, destinations.output, watch);
    if (destinations.pairs)
        Prepare(pairs_, *destinations.pairs, watch);
}

zrl::LineOutput& RecordResults::Pairs()
{
    if (pairs_)
        return *pairs_;
    return noPairs_;
}

void RecordResults::Commit()
{
    // The constructor always emplaces output_, so dereferencing it here holds.
    std::vector<zrl::ResultFile*> results{&*output_};
    if (pairs_)
        results.push_back(&*pairs_);
    zrl::CommitTogether(results);
}

} // namespace zrlcli
