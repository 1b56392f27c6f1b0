// Unpacking a self-extracting program's archive into a target folder, entry by entry.
#pragma once

#include "dos/dos_world.h"
#include "shell/command_interpreter.h"
#include "shell/sfx_archive.h"

namespace krx::shell {

// Unpacks every acceptable entry into the existing folder `target`; existing files are replaced
// only when `replace`, and otherwise kept and reported. Entries that would land outside the
// target (absolute names, drive letters, ".." parts, links in the archive or in the folder) and
// entries that are not plain files or folders are refused and reported. Each file appears under
// its name only once completely written. Returns the exit status: 0 when every entry was
// unpacked or kept, 1 when any was refused, could not be written, or the archive is damaged.
int ExtractArchive(dos::DosWorld& world, SfxArchive& archive, const dos::Resolved& target,
                   bool replace, const Output& out, const Progress& progress);

}  // namespace krx::shell
