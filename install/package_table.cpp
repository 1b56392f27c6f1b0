// The package table as constant data.
#include "install/package_table.h"

namespace krx::install {

// The row order fixes package numbers 1 to 4; only the first two get batch names, and only the
// last renames DXCC.LIB without setting the run name.
const std::array<PackageRow, 4> PackageTable = {{
    {"LOGKRX.EXE", "LOG-KRX", "LOG-KRX", 20, "", "LOG", true, false},
    {"JRKRX.EXE", "JR-KRX", "JR-KRX", 20, "", "JR", true, false},
    {"RIGKRX.EXE", "RIG-KRX", "RIG-KRX", 20, "(Rig-KRX is used for KENWOOD radios only)", "", true,
     false},
    {"KRXUTIL.EXE", "DX-KRX", "REGISTERED USER utilities", 10, "", "", false, true},
}};

// at() throws std::out_of_range for numbers outside 1 to 4.
const PackageRow& PackageFor(int package) { return PackageTable.at(package - 1); }

}  // namespace krx::install
