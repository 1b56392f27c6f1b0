// Unpacking a self-extracting program's archive into a target folder, entry by entry.
#pragma once

#include "dos/drive.h"
#include "shell/detail/commands.h"
#include "shell/sfx_archive.h"

namespace krx::shell {

// Unpacks every acceptable entry through `writer` into the existing folder `target`; existing files
// are replaced only when `replace`, and otherwise kept and reported. Entries that would land
// outside the target (absolute names, drive letters, ".." parts, links in the archive or in the
// folder) and entries that are not plain files or folders are refused and reported. Each file
// appears under its name only once completely written. An entry refused or not written and a
// damaged archive are failures of the run.
void ExtractArchive(CommandRun& run, SfxArchive& archive, dos::Writer& writer,
                    const dos::Resolved& target, bool replace);

}  // namespace krx::shell
