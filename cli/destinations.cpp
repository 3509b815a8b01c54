/*
 * Decides where one record's results go before anything is read: CheckedDestinations turns OUTPUT
 * and the optional PAIRS into Destinations, each an open descriptor or a file name with its
 * identity, and RefusalOf then compares them with the INPUT's identity, with each other and with
 * what an existing file holds. Identities let two different names for one file match: an existing
 * file by its file facts, one not there yet by its folder and its name there.
 */
#include "destinations.h"

#include "quoted_name.h"
#include "system.h"

#include "conversion/file_contents.h"
#include "conversion/file_facts.h"
#include "conversion/file_names.h"

namespace zrlcli {

namespace {

// "-" stands for standard output here; when there is a descriptor, the identity comes from it, so
// /dev/stdout redirected to a file is compared as that file.
Destination DestinationOf(const std::string& name)
{
    const std::optional<int> descriptor = DescriptorNamed(name, kStandardOutput);
    return {name, descriptor, IdentityOf(name, descriptor)};
}

std::optional<Refusal> RefusalOf(const std::string& inputName, const Destinations& destinations)
{
    const Destination& output = destinations.output;
    const std::optional<Destination>& pairs = destinations.pairs;
    const FileIdentity input = IdentityOf(inputName, DescriptorNamed(inputName, kStandardInput));
    // A missing PAIRS gives a null entry that is skipped, as are devices, pipes and files not
    // there yet, whose identity is not regular.
    for (const Destination* destination : {&output, pairs ? &*pairs : nullptr}) {
        if (!destination || !destination->identity.regular)
            continue;
        // An open descriptor on the INPUT would write into the file being read; ShownName shows
        // "-" as standard output.
        if (destination->identity == input && destination->descriptor)
            return Refusal{.report = "not writing to " + ShownName(*destination) + ": it is the INPUT"};
        if (destination->identity == input)
            return Refusal{.report = "not writing over " + QuotedName(destination->name) + ": it is the INPUT"};
        // A descriptor is written into, not replaced, so its contents need no check.
        if (destination->descriptor)
            continue;
        // Only OUTPUT refused as a record points to the batch form: that is
        // what "zrlconv-cli *.zrl2" meets.
        const bool isOutput = destination == &output;
        // Reads the existing file; Other contents, such as earlier ZRL 1 lines, may be replaced.
        switch (zrl::ContentsOf(destination->name)) {
        case zrl::Contents::Zrl2Record:
            return Refusal{.report = "not writing over " + QuotedName(destination->name) + ": it is a ZRL 2 record",
                           .overRecord = isOutput};
        case zrl::Contents::OtherXml:
            return Refusal{.report = "not writing over " + QuotedName(destination->name) +
                                     ": it holds XML, not ZRL 1 lines",
                           .overRecord = isOutput};
        case zrl::Contents::Other:
            break;
        }
    }
    // Two descriptors only add to what they are open on; a device takes both.
    const bool bothDescriptors = output.descriptor && pairs && pairs->descriptor;
    // Two descriptors are skipped, as is an OUTPUT that exists but is not regular, a device that
    // may take both results. Two names of a file not there yet match when their folders share one
    // id and NameOf gives one name.
    if (pairs && !bothDescriptors && (output.identity.regular || !output.identity.exists) &&
        output.identity == pairs->identity)
        return Refusal{.report = "OUTPUT and PAIRS are the same file: " + QuotedName(pairs->name)};
    return std::nullopt;
}

} // namespace

// Names are tried hop by hop, so any link on the way that reaches a descriptor entry counts.
std::optional<int> DescriptorNamed(const std::string& name, int standardStream)
{
    if (name == kStandardStream)
        return standardStream;
    // The name, and every symbolic link on the way from it (/dev/stdout is
    // one to /proc/self/fd/1), as a save would follow them.
    for (const std::string& hop : zrl::LinksFrom(name))
        if (const std::optional<int> descriptor = DescriptorEntry(hop))
            return descriptor;
    return std::nullopt;
}

FileIdentity IdentityOf(const std::string& name, std::optional<int> descriptor)
{
    FileIdentity identity;
    // A descriptor is asked before the name, since the name may lead somewhere other than what the
    // descriptor is open on.
    if (const std::optional<zrl::FileFacts> facts = descriptor ? zrl::FactsOf(*descriptor) : zrl::FactsOf(name)) {
        identity.exists = true;
        identity.regular = facts->kind == zrl::FileFacts::Kind::Regular;
        identity.id = facts->identity;
        return identity;
    }
    // For a file not there yet, the place a save would create it is used. When that folder can be
    // examined, the folder's id and the file's name in it form the identity; otherwise the whole
    // path becomes the name and the id stays zero.
    const std::string created = zrl::SaveTargetOf(name).value_or(name);
    if (const std::optional<zrl::FileFacts> folder = zrl::FactsOf(zrl::FolderOf(created))) {
        identity.id = folder->identity;
        identity.name = zrl::NameOf(created);
    } else {
        identity.name = created;
    }
    return identity;
}

std::variant<Destinations, Refusal> CheckedDestinations(const Arguments& arguments)
{
    // Both destinations are made before RefusalOf, which compares PAIRS with OUTPUT.
    Destinations destinations{.output = DestinationOf(arguments.output)};
    if (arguments.pairs)
        destinations.pairs = DestinationOf(*arguments.pairs);
    if (std::optional<Refusal> refusal = RefusalOf(arguments.input, destinations))
        return *refusal;
    return destinations;
}

std::string ShownName(const Destination& destination)
{
    return destination.name == kStandardStream ? "standard output" : QuotedName(destination.name);
}

} // namespace zrlcli
