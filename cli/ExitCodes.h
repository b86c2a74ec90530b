#pragma once

namespace tlcli {

// The exit codes every command of tracklark-db keeps to.
enum ExitCode : int {
    kExitOk = 0,
    // check found violations; add could not add some of the files
    kExitPartial = 1,
    // the database cannot be read or is refused (one line on stderr)
    kExitUnreadable = 2,
    // bad command line (sysexits.h EX_USAGE)
    kExitUsage = 64,
    // another program was writing to the device for longer than we wait; try
    // again later (sysexits.h EX_TEMPFAIL)
    kExitBusy = 75,
};

}  // namespace tlcli
