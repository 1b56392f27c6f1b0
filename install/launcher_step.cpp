// LauncherStep and WriteSamBatch: ask which callsign database the user has and write the log
// program's launcher batch file into the target directory.
#include "install/detail/steps.h"

namespace krx::install {

namespace {

// The questions of the launcher step; the hard-disk question is built around the API program's
// name by WriteSamBatch.
constexpr std::string_view kSamQuestion = "Are you using the SAM callsign database program";
constexpr std::string_view kBuckMasterQuestion = "Are you using the BuckMaster CD-ROM (April 95+)";
constexpr std::string_view kCdRomQuestion = "Is your SAM callsign database program on CD-ROM";
constexpr std::string_view kCdLetterText = "What is the LETTER of your CD-ROM drive?";
constexpr std::string_view kHardDiskQuestionStart = "Do you have ";
constexpr std::string_view kHardDiskQuestionEnd = " installed on your HARD DRIVE";
constexpr std::string_view kApiDirText = "What is the HARD DRIVE DIRECTORY used for SAM?";

// Defaults put into the edit fields before the user changes them.
constexpr std::string_view kDefaultCdLetter = "D";
constexpr std::string_view kDefaultApiDir = "C:\\SAM";
constexpr std::string_view kCdRomApiName = "SAMAPICD";
constexpr std::string_view kHardDiskApiName = "SAMAPI";
constexpr std::string_view kCdRomApiDir = ":\\API";
constexpr std::string_view kCdRomDataDir = ":\\SAMCDDAT";

constexpr std::string_view kBatchExtension = ".BAT";
constexpr std::string_view kLogProgramSuffix = "-KRX %1 %2";
constexpr std::string_view kBuckMasterLoad = "BUCKTSR";
constexpr std::string_view kBuckMasterUnload = "BUCKTSR /U";
constexpr std::string_view kSamBatchTitle = "REM BATCH file to start SAM and run Log-KRX - Q0KRX";
constexpr std::string_view kInstalledStamp = "REM Installed: ";
constexpr std::string_view kChangeDirectory = "CD ";
constexpr std::string_view kUnloadSwitch = " /R";

// Every question is asked at column 10 of the given row; any nonzero answer from AskYesNo counts
// as yes.
bool Ask(Installer& in, int row, std::string_view prompt) {
  int answer = 0;
  AskYesNo(in, row, 10, prompt, answer);
  return answer != 0;
}

// The CD-ROM setup uses its own API program, SAMAPICD, wherever that program is installed.
std::string_view ApiName(bool onCdRom) { return onCdRom ? kCdRomApiName : kHardDiskApiName; }

// "mm-dd-yyyy hh:mm:ss", 24-hour clock.
std::string DateTimeText(const std::tm& now) {
  char text[64];
  // strftime gives 0 when the text does not fit; this format takes 19 characters, well inside the
  // buffer.
  const std::size_t length = std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &now);
  return std::string(text, length);
}

// Runs the log program with up to two arguments passed through.
std::string LogProgramLine(std::string_view batchName) {
  // For example "LOG" gives "LOG-KRX %1 %2".
  return std::string(batchName) + std::string(kLogProgramSuffix);
}

void WriteBatchFile(Installer& in, const std::vector<std::string>& lines) {
  // For a target "C:\LOG-KRX" and batch name "LOG" this writes "C:\LOG-KRX\LOG.BAT".
  in.dos.WriteTextFile(
      TargetFilePath(in.state.targetPath, in.state.batchName + std::string(kBatchExtension)),
      lines);
}

}  // namespace

std::vector<std::string> PlainBatchLines(std::string_view batchName, bool buckMaster) {
  // With BuckMaster the TSR is loaded before the log program and unloaded with /U after it.
  if (!buckMaster) return {LogProgramLine(batchName)};
  return {std::string(kBuckMasterLoad), LogProgramLine(batchName), std::string(kBuckMasterUnload)};
}

std::vector<std::string> SamBatchLines(const InstallState& state, const SamSetup& sam,
                                       const std::tm& now) {
  // An empty letter stays empty, since substr of length 1 on an empty string gives an empty
  // string.
  const std::string cdLetter = sam.cdLetter.substr(0, 1);
  // Hard-disk paths are used unless SAM is on CD-ROM with its API not on the hard disk.
  const bool onHardDisk = !sam.onCdRom || sam.apiOnHardDisk;
  const std::string_view apiName = ApiName(sam.onCdRom);
  std::string apiDir = onHardDisk ? sam.apiDir : cdLetter + std::string(kCdRomApiDir);
  // The backslash lets the program name be appended: "C:\SAM" becomes "C:\SAM\", and CD letter "D"
  // gives "D:\API\". An empty directory becomes just "\".
  if (!apiDir.ends_with('\\')) apiDir += '\\';
  // On the hard disk the data directory is the API directory without the added backslash
  // ("C:\SAM"); on CD-ROM only it is "D:\SAMCDDAT".
  const std::string dataDir =
      onHardDisk ? apiDir.substr(0, apiDir.size() - 1) : cdLetter + std::string(kCdRomDataDir);
  const std::string api = apiDir + std::string(apiName);

  // Examples: hard disk only gives "C:\SAM\SAMAPI C:\SAM"; CD with API on the hard disk gives
  // "C:\SAM\SAMAPICD D:\SAMCDDAT C:\SAM"; CD only gives "D:\API\SAMAPICD D:\SAMCDDAT D:\SAMCDDAT".
  std::string loadLine = api + ' ';
  if (sam.onCdRom) loadLine += cdLetter + std::string(kCdRomDataDir) + ' ';
  loadLine += dataDir;

  // The batch switches to the target disk and directory before loading the API, runs the log
  // program, then unloads the API with /R.
  return {std::string(kSamBatchTitle),
          std::string(kInstalledStamp) + DateTimeText(now),
          state.targetDisk,
          std::string(kChangeDirectory) + state.targetDir,
          loadLine,
          LogProgramLine(state.batchName),
          api + std::string(kUnloadSwitch)};
}

void WriteSamBatch(Installer& in) {
  SamSetup sam;
  sam.onCdRom = Ask(in, 12, kCdRomQuestion);
  if (sam.onCdRom) {
    sam.cdLetter = std::string(kDefaultCdLetter);
    PrintAt(in.con, kCdLetterText, 13, 10, 0);
    // Column 51 is just past the 40-character text that starts at column 10.
    EditField(in, 13, 51, sam.cdLetter);
    sam.apiOnHardDisk =
        Ask(in, 15,
            std::string(kHardDiskQuestionStart) + std::string(ApiName(sam.onCdRom)) +
                std::string(kHardDiskQuestionEnd));
  }
  // When SAM is not on CD-ROM, apiOnHardDisk keeps its default true, so the directory is asked in
  // every case except CD-only.
  if (sam.apiOnHardDisk) {
    sam.apiDir = kDefaultApiDir;
    PrintAt(in.con, kApiDirText, 16, 10, 0);
    // Column 57 is just past the 46-character question starting at column 10.
    EditField(in, 16, 57, sam.apiDir);
  }
  WriteBatchFile(in, SamBatchLines(in.state, sam, in.dos.LocalTime()));
}

void LauncherStep(Installer& in, int package) {
  ClearScreen(in.con);
  in.state.samAnswer = Ask(in, 10, kSamQuestion);
  // Set before either branch, because both batch writers read the name from the state.
  in.state.batchName = PackageFor(package).batchName;
  if (in.state.samAnswer) {
    WriteSamBatch(in);
  } else {
    // Only this branch clears; the SAM branch keeps its first question on screen above its
    // follow-ups on rows 12 to 16.
    ClearScreen(in.con);
    in.state.buckMasterAnswer = Ask(in, 10, kBuckMasterQuestion);
    WriteBatchFile(in, PlainBatchLines(in.state.batchName, in.state.buckMasterAnswer));
  }
  ClearScreen(in.con);
}

}  // namespace krx::install
