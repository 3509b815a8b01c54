#include "save_target.h"

#include "conversion/file_contents.h"
#include "conversion/file_facts.h"

namespace zrlwindow {

namespace {

// What a file that is not a regular one is, in the window's words.
const char* KindOf(zrl::FileFacts::Kind kind)
{
    if (kind == zrl::FileFacts::Kind::Pipe)
        return "pojmenovaná roura";
    if (kind == zrl::FileFacts::Kind::Socket)
        return "soket";
    return "zařízení";
}

} // namespace

void CheckSaveTarget(const std::string& target, const std::optional<FileIdentity>& openRecord)
{
    const std::optional<zrl::FileFacts> facts = zrl::FactsOf(target);
    if (!facts || facts->kind == zrl::FileFacts::Kind::Folder)
        return;
    // Writing into a pipe or a device waits for its reader, or for good.
    if (facts->kind != zrl::FileFacts::Kind::Regular)
        throw SaveRefused("Do " + target + " neuložím: je to " + KindOf(facts->kind) + ", ne soubor");
    // A save puts a new file in place of the old one, whose contents are lost.
    if (openRecord == facts->identity)
        throw SaveRefused("Soubor " + target + " nepřepíšu: je to otevřený záznam");
    switch (zrl::ContentsOf(target)) {
    case zrl::Contents::Zrl2Record:
        throw SaveRefused("Soubor " + target + " nepřepíšu: je to záznam ZRL 2");
    case zrl::Contents::OtherXml:
        throw SaveRefused("Soubor " + target + " nepřepíšu: obsahuje XML, ne řádky ZRL 1");
    case zrl::Contents::Other:
        break;
    }
}

} // namespace zrlwindow
