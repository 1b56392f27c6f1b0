// The demo kit installed in a real terminal, then run in a real DOSBox without a display: every
// installed program and both launchers, and the start line the installer ends with, each line the
// programs print read back from files written inside DOSBox.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "demo/dos_stub.h"
#include "tests/e2e/host_process.h"
#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

// A DOSBox that has not ended by then has hung: the run fails rather than waits.
constexpr auto kDosBoxDeadline = 60s;
// Where the test's batch files and the programs' output live on C:.
constexpr std::string_view kTestFolder = "KRXTEST";

// What DOSBox needs to run here: no display, no sound, as fast as it goes.
constexpr std::string_view kQuietSettings =
    "[sdl]\nfullscreen=false\n"
    "[cpu]\ncycles=max\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
    "[sblaster]\nsbtype=none\n"
    "[gus]\ngus=false\n"
    "[midi]\nmpu401=none\nmididevice=none\n";

// DOSBox's environment: HOME, where it reads the user's configuration, and no display.
std::map<std::string, std::string> DosBoxEnvironment(const fs::path& home) {
  return {{"HOME", home.string()},
          {"SDL_VIDEODRIVER", "dummy"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"DISPLAY", ""}};
}

fs::path DemoDistribution() {
  return ProgramPath("install").parent_path().parent_path() / "demo" / "dist";
}

// Every package of the demo kit into C:\LOG-KRX: LOG-KRX with the SAM launcher (SAM on the hard
// disk, C:\SAM), JR-KRX with the BuckMaster launcher, RIG-KRX and the utilities; no guide printed.
::testing::AssertionResult InstallWhole(PtyScreen& pty) {
  ::testing::AssertionResult reached = KeepDefaultTarget(pty);
  if (!reached) return reached;
  return AnswerAll(pty,
                   {
                       {21, "MAKE NEW DIRECTORY (Y/N)?", "Y"},
                       {10, "Do you want to install LOG-KRX (Y/N)?", "Y"},
                       {25, "HIT ANY KEY", "x"},
                       {10, "Are you using the SAM callsign database program (Y/N)?", "Y"},
                       {12, "Is your SAM callsign database program on CD-ROM (Y/N)?", "N"},
                       {16, "What is the HARD DRIVE DIRECTORY used for SAM? C:\\SAM", tty::Enter},
                       {10, "Do you want to install JR-KRX (Y/N)?", "Y"},
                       {25, "HIT ANY KEY", "x"},
                       {10, "Are you using the SAM callsign database program (Y/N)?", "N"},
                       {10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "Y"},
                       {10, "Do you want to install RIG-KRX (Y/N)?", "Y"},
                       {25, "HIT ANY KEY", "x"},
                       {10, "Do you want to install REGISTERED USER utilities (Y/N)?", "Y"},
                       {25, "HIT ANY KEY", "x"},
                       {24, "PRINT user's guides (Y/N)?", "N"},
                   });
}

// A DOS text: CR LF line ends.
std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines of a text DOS wrote, without their line ends (the command interpreter ends the lines
// it echoes with LF alone, programs end theirs with CR LF).
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The line a stand-in prints: it names itself first and its command tail last, in quotes.
::testing::AssertionResult RanWith(const std::string& line, std::string_view program,
                                   std::string_view tail) {
  const std::string ending = "command tail \"" + std::string(tail) + "\"";
  if (line.starts_with(std::string(program) + " (") && line.ends_with(ending)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected " << program << " with tail \"" << tail << "\", got: " << line;
}

class DosBoxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dosbox = FindHostProgram("dosbox");
    if (!dosbox) GTEST_SKIP() << "dosbox is missing (scripts/setup.sh test installs it)";
    ASSERT_TRUE(fs::is_directory(DemoDistribution())) << DemoDistribution() << " was not built";
    fs::copy(DemoDistribution(), dist.path(), fs::copy_options::recursive);
    fs::create_directory(driveC.path());
  }

  // DOSBox on its own configuration: C: mounted on the folder installed into, the batch file run
  // and DOSBox left.
  HostRun RunDosBox(std::string_view batchFile) {
    const fs::path config = scratch / "dosbox.conf";
    WriteFile(config, std::string(kQuietSettings) + "[autoexec]\nmount c \"" +
                          driveC.path().string() + "\"\nc:\ncall " + std::string(batchFile) +
                          "\nexit\n");
    // DOSBox writes a configuration of its own into HOME on its first start.
    fs::create_directory(scratch / "home");
    return RunHostProgram(
        HostCommand{
            {dosbox->string(), "-conf", config.string()}, DosBoxEnvironment(scratch / "home"), {}},
        kDosBoxDeadline);
  }

  fs::path TestFile(std::string_view name) const { return driveC / kTestFolder / name; }

  std::optional<fs::path> dosbox;
  TempDir dist;
  TempDir driveC;
  TempDir scratch;
};

TEST_F(DosBoxRun, EveryInstalledProgramAndBothLaunchersRun) {
  PtyScreen pty(InstallerOptions(dist.path(), driveC.path()));
  ASSERT_TRUE(InstallWhole(pty));
  ASSERT_TRUE(pty.WaitUntil([](const PtyScreen& screen) {
    return screen.Find("The installation was a success!").has_value();
  })) << pty.Dump();
  ASSERT_EQ(pty.WaitExit(), 0);

  // The programs the launchers start beside the installed ones: SAM's interface in C:\SAM, and
  // BuckMaster's resident part on the PATH.
  const auto standIn = [](std::string_view name) {
    return demo::DosProgramShowingTail(std::string(name) + " (test stand-in), command tail \"",
                                       "\"", 0);
  };
  WriteFile(driveC / "SAM" / "SAMAPI.EXE", standIn("SAMAPI"));
  WriteFile(TestFile("BUCKTSR.EXE"), standIn("BUCKTSR"));

  // Each installed program once, its output into a file of its own; then a batch file that CALLs
  // both launchers, run by a second command interpreter whose output goes into one file. That
  // one reads its commands from a file: DOSBox's COMMAND /C would stop at the end of the first
  // batch file CALLed, where DOS goes on with the caller.
  const struct {
    std::string_view program;
    std::string_view tail;
  } programs[] = {
      {"LOG-KRX", " /CALL Q0KRX"}, {"JR-KRX", " FIELD.DAY"},    {"RIG-KRX", " /COM2 9600"},
      {"DX-KRX", " DXCC.OLD"},     {"VIEW-KRX", " LOGKRX.DOC"},
  };
  const std::string testFolder = "C:\\" + std::string(kTestFolder) + "\\";
  std::vector<std::string> run = {"@ECHO OFF", "PATH Z:\\;" + testFolder, "CD \\LOG-KRX"};
  for (const auto& p : programs) {
    run.push_back(std::string(p.program) + std::string(p.tail) + " > " + testFolder +
                  std::string(p.program) + ".TXT");
  }
  run.push_back("COMMAND < " + testFolder + "LAUNCH.IN > " + testFolder + "LAUNCH.TXT");
  WriteFile(TestFile("RUN.BAT"), DosLines(run));
  WriteFile(TestFile("LAUNCH.BAT"),
            DosLines({"@ECHO OFF", "CALL LOG.BAT /A Q0KRX", "ECHO LOG.BAT returned",
                      "CALL JR.BAT /B W1AW", "ECHO JR.BAT returned"}));
  WriteFile(TestFile("LAUNCH.IN"), DosLines({testFolder + "LAUNCH.BAT", "EXIT"}));

  const HostRun dosboxRun = RunDosBox(testFolder + "RUN.BAT");
  ASSERT_TRUE(dosboxRun.status.has_value())
      << "DOSBox still ran after " << kDosBoxDeadline.count() << " s:\n"
      << dosboxRun.output;
  EXPECT_EQ(*dosboxRun.status, 0) << dosboxRun.output;

  for (const auto& p : programs) {
    const std::vector<std::string> lines =
        LinesOf(ReadFile(TestFile(std::string(p.program) + ".TXT")));
    ASSERT_EQ(lines.size(), 1u) << p.program << " printed no line:\n" << dosboxRun.output;
    EXPECT_TRUE(RanWith(lines[0], p.program, p.tail));
  }

  // What the launchers ran, in order, each with the arguments it gave, and both returned.
  std::vector<std::string> launched;
  for (const std::string& line : LinesOf(ReadFile(TestFile("LAUNCH.TXT")))) {
    if (line.find("command tail \"") != std::string::npos || line == "LOG.BAT returned" ||
        line == "JR.BAT returned") {
      launched.push_back(line);
    }
  }
  ASSERT_EQ(launched.size(), 8u) << ReadFile(TestFile("LAUNCH.TXT"));
  EXPECT_TRUE(RanWith(launched[0], "SAMAPI", " C:\\SAM"));
  EXPECT_TRUE(RanWith(launched[1], "LOG-KRX", " /A Q0KRX"));
  EXPECT_TRUE(RanWith(launched[2], "SAMAPI", " /R"));
  EXPECT_EQ(launched[3], "LOG.BAT returned");
  EXPECT_TRUE(RanWith(launched[4], "BUCKTSR", ""));
  EXPECT_TRUE(RanWith(launched[5], "JR-KRX", " /B W1AW"));
  EXPECT_TRUE(RanWith(launched[6], "BUCKTSR", " /U"));
  EXPECT_EQ(launched[7], "JR.BAT returned");
}

// The line a success ends with, pasted into a shell: the user's DOSBox starts in the target and
// runs the program there, whether C: is the folder the user's DOSBox configuration mounts or one
// the line mounts itself. A batch file stands in for the interactive program: it runs the
// program, writing its line beside it, and leaves DOSBox.
TEST_F(DosBoxRun, TheStartLineRunsTheProgramWhereItWasInstalled) {
  const struct {
    const char* name;
    bool configMountsC;
    const char* folder;  // with blanks and shell characters
  } cases[] = {{"C: from the DOSBox configuration", true, "my dos games"},
               {"C: from KRX_DRIVE_C", false, "it's $HOME & more"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir home;
    const fs::path folder = scratch / c.folder;
    fs::create_directory(folder);
    WriteFile(home / ".dosbox" / "dosbox-0.74-3.conf",
              std::string(kQuietSettings) + "[autoexec]\n" +
                  (c.configMountsC ? "mount c \"" + folder.string() + "\"\n" : ""));

    PtyOptions options = InstallerOptions(dist.path(), folder, {{"HOME", home.path().string()}});
    if (c.configMountsC) options.env.erase("KRX_DRIVE_C");
    PtyScreen pty(options);
    ASSERT_TRUE(KeepDefaultTarget(pty));
    ASSERT_TRUE(InstallLogKrxAlone(pty));
    pty.Press("N");
    ASSERT_EQ(pty.WaitExit(), 0) << pty.Dump();

    const std::vector<std::string> output = LinesOf(pty.Output());
    ASSERT_FALSE(output.empty());
    std::string line = output.back();
    EXPECT_EQ(line.find("-c 'mount c "), c.configMountsC ? std::string::npos : 7u) << line;
    const std::string program = " -c 'LOG-KRX'";
    ASSERT_TRUE(line.starts_with("dosbox ") && line.ends_with(program)) << line;
    line.replace(line.size() - program.size(), program.size(), " -c 'KRXRUN'");
    WriteFile(folder / "LOG-KRX" / "KRXRUN.BAT",
              DosLines({"@ECHO OFF", "LOG-KRX /CALL Q0KRX > STARTED.TXT", "EXIT"}));

    HostCommand shell{{"/bin/sh", "-c", line}, DosBoxEnvironment(home.path()), {}};
    shell.env["PATH"] = dosbox->parent_path().string() + ":/usr/bin:/bin";
    const HostRun run = RunHostProgram(shell, kDosBoxDeadline);
    ASSERT_TRUE(run.status.has_value())
        << "DOSBox still ran after " << kDosBoxDeadline.count() << " s:\n"
        << run.output;
    EXPECT_EQ(*run.status, 0) << run.output;
    const std::vector<std::string> started = LinesOf(ReadFile(folder / "LOG-KRX" / "STARTED.TXT"));
    ASSERT_EQ(started.size(), 1u) << line << "\n" << run.output;
    EXPECT_TRUE(RanWith(started[0], "LOG-KRX", " /CALL Q0KRX"));
  }
}

}  // namespace
}  // namespace krx::test
