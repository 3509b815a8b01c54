#include "save_target.h"

#include "conversion/file_contents.h"

#include <sys/stat.h>

namespace zrlwindow {

namespace {

// What a file that is not a regular one is, in the window's words.
const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "pojmenovaná roura";
    if (S_ISSOCK(mode))
        return "soket";
    return "zařízení";
}

} // namespace

void CheckSaveTarget(const std::string& target, const std::optional<FileIdentity>& openRecord)
{
    struct stat status {};
    if (stat(target.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return;
    // Writing into a pipe or a device waits for its reader, or for good.
    if (!S_ISREG(status.st_mode))
        throw SaveRefused("Do " + target + " neuložím: je to " + KindOf(status.st_mode) + ", ne soubor");
    // A save puts a new file in place of the old one, whose contents are lost.
    if (openRecord == FileIdentity{status.st_dev, status.st_ino})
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
