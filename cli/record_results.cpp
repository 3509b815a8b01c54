#include "record_results.h"

#include "arguments.h"

#include <unistd.h>

#include <vector>

namespace zrlcli {

Destination DestinationOf(const std::string& name)
{
    const std::optional<int> descriptor = DescriptorNamed(name, STDOUT_FILENO);
    return {name, descriptor, IdentityOf(name, descriptor)};
}

std::string DisplayName(const Destination& destination)
{
    return destination.name == kStandardStream ? "standard output" : destination.name;
}

RecordResults::RecordResults(const Destination& output, const std::optional<Destination>& pairs,
                             zrl::TemporaryFileWatch& watch)
    : outputTo_(output), pairsTo_(pairs)
{
    if (!outputTo_.descriptor) {
        outputSave_.emplace(outputTo_.name, &watch);
        // A device or a FIFO is written directly: what reached it could not
        // be taken back if the record then failed.
        if (!outputSave_->TemporaryPath().empty())
            streamed_.emplace(outputSave_->Descriptor(), outputTo_.name);
    }
    if (pairsTo_ && !pairsTo_->descriptor)
        pairsSave_.emplace(pairsTo_->name, &watch);
}

zrl::LineOutput& RecordResults::Output()
{
    if (streamed_)
        return *streamed_;
    return held_;
}

void RecordResults::Commit()
{
    std::vector<zrl::FileSave*> saves;
    if (outputSave_) {
        if (streamed_)
            streamed_->Flush();
        else
            held_.WriteToDescriptor(outputSave_->Descriptor(), outputTo_.name);
        outputSave_->Flush();
        saves.push_back(&*outputSave_);
    }
    if (pairsSave_) {
        pairs_.WriteToDescriptor(pairsSave_->Descriptor(), pairsTo_->name);
        pairsSave_->Flush();
        saves.push_back(&*pairsSave_);
    }
    if (outputTo_.descriptor)
        held_.WriteToDescriptor(*outputTo_.descriptor, DisplayName(outputTo_));
    if (pairsTo_ && pairsTo_->descriptor)
        pairs_.WriteToDescriptor(*pairsTo_->descriptor, DisplayName(*pairsTo_));
    zrl::CommitTogether(saves);
}

} // namespace zrlcli
