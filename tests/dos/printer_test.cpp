// The printer backends: appending to a host file, and piping to a command that may fail.
#include "dos/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace krx::dos {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// More than a pipe holds, so a command that does not read makes the write fail or wait for it.
const std::string kMoreThanAPipeHolds(1 << 20, 'x');

TEST(FilePrinter, AppendsToWhatTheFileHeld) {
  TempDir dir;
  WriteFile(dir / "printer.txt", "earlier job\r\n");
  auto printer = OpenPrinter((dir / "printer.txt").string());
  EXPECT_TRUE(printer->Send("\f\r\n"));
  EXPECT_TRUE(printer->Send("line \xC9\xCD\r\n"));
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "printer.txt"), "earlier job\r\n\f\r\nline \xC9\xCD\r\n");
}

TEST(FilePrinter, AFileThatCannotBeOpenedFailsAndALaterSendTriesAgain) {
  TempDir dir;
  auto printer = OpenPrinter((dir / "missing" / "printer.txt").string());
  EXPECT_FALSE(printer->Send("first\r\n"));
  std::filesystem::create_directory(dir / "missing");
  EXPECT_TRUE(printer->Send("second\r\n"));
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "missing" / "printer.txt"), "second\r\n");
}

TEST(FilePrinter, ARelativeSettingStaysTheFileItNamedAtTheStart) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto printer = OpenPrinter("printer.txt");
  std::filesystem::current_path(before);
  EXPECT_TRUE(printer->Send("text\r\n"));
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "printer.txt"), "text\r\n");
}

TEST(FilePrinter, AFullDeviceIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto printer = OpenPrinter("/dev/full");
  EXPECT_FALSE(printer->Send("line\r\n"));
}

TEST(PipePrinter, SendsEveryByteToTheCommand) {
  TempDir dir;
  const std::string out = (dir / "out.txt").string();
  auto printer = OpenPrinter("|cat > '" + out + "'");
  EXPECT_TRUE(printer->Send("\f\r\n"));
  EXPECT_TRUE(printer->Send("first \xB3 line\r\n"));
  EXPECT_TRUE(printer->Send("second line\r\n"));
  printer.reset();  // closing the pipe lets the command finish
  EXPECT_EQ(ReadFile(out), "\f\r\nfirst \xB3 line\r\nsecond line\r\n");
}

// Each of these commands does not take what is sent: the send fails, however little it is, and
// the test lives on (a broken pipe must not end the program).
TEST(PipePrinter, ACommandThatIsMissingOrStopsReadingIsAFailure) {
  const char* commands[] = {
      "|krx-no-such-printer-command", "|exit 3", "|",
      "|sleep 0.2",  // still running when the send is made, gone before it reads
  };
  for (const char* command : commands) {
    auto printer = OpenPrinter(command);
    EXPECT_FALSE(printer->Send("\f\r\n")) << command;
  }
}

TEST(PipePrinter, ACommandThatDiesMidwayFailsTheNextSend) {
  auto printer = OpenPrinter("|head -c 5 > /dev/null");
  EXPECT_TRUE(printer->Send("12345"));
  EXPECT_FALSE(printer->Send(kMoreThanAPipeHolds));
}

TEST(PipePrinter, AfterAFailureTheNextSendStartsTheCommandAgain) {
  TempDir dir;
  const std::string out = (dir / "out.txt").string();
  // The first run of the command gives up at once; later runs copy their input.
  const std::string command =
      "|if [ -e '" + out + "' ]; then cat >> '" + out + "'; else : > '" + out + "'; exit 1; fi";
  auto printer = OpenPrinter(command);
  EXPECT_FALSE(printer->Send(kMoreThanAPipeHolds));
  EXPECT_TRUE(printer->Send("retried line\r\n"));
  printer.reset();
  EXPECT_EQ(ReadFile(out), "retried line\r\n");
}

}  // namespace
}  // namespace krx::dos
