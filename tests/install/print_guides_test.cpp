// The guide printing: its questions and rows, what reaches the printer, the pause on Esc and the
// printer check with its retry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/install/installer_fixture.h"

namespace krx::test {
namespace {

// Drives install::PrintGuides against a fake printer whose shared PrinterLog records every byte it
// takes, and which can be set to fail, stall or lose a job at a chosen send or job number. Each
// test scripts the keys the user presses, and can inject type-ahead keys from inside a send
// through the log's during hook. It then runs the printing until it returns, runs out of keys or
// ends the program, and checks the box's rows, the cursor, the bells and the paper. The printer
// factory captures the log pointer at construction, so tests reset the log by assigning through
// the pointer, never by replacing it.
const PcKey kYes = CharKey('Y');
const PcKey kNo = CharKey('N');
const PcKey kOther = CharKey('x');
// Each guide starts with these bytes on paper, so the expected paper strings are built as kNewPage
// plus the guide's lines.
constexpr std::string_view kNewPage = "\f\r\n";
constexpr std::string_view kCheckPrinter = "Check Printer - hit any key";
constexpr std::string_view kPausing = "Pausing... Stop print (Y/N)?";

// What reached the printer, which sends fail, which stall, and which jobs the printer loses.
struct PrinterLog {
  std::string paper;  // every byte the printer took, lost jobs included
  // Counts every Send call, including failed and stalled ones, and gives the 1-based send number
  // that failingSends, stallingSends and during see.
  int sends = 0;
  std::set<int> failingSends;            // counted from 1, failed attempts included
  std::set<int> stallingSends;           // the printer has to wait before it takes these
  std::function<void(int send)> during;  // runs while a send is under way
  // Incremented before lostJobs is checked, so the first EndJob is job 1.
  int jobsEnded = 0;
  std::set<int> lostJobs;  // counted from 1: the command failed after taking the job
  // Counts Abandon calls, including the one Send makes when a stall's wait returns false.
  int abandoned = 0;
};

class FakePrinter : public dos::Printer {
 public:
  explicit FakePrinter(std::shared_ptr<PrinterLog> log)
      : dos::Printer("fake printer"), log_(std::move(log)) {}
  // The order matters: the hook runs before the stall and failure checks, so keys typed during a
  // failing or stalling send still arrive, while that send adds nothing to paper.
  dos::PrintResult Send(std::string_view bytes, const dos::PrinterWait& wait) override {
    ++log_->sends;
    if (log_->during) log_->during(log_->sends);
    // Waits for a one-second duration; a false result from wait gives the send up and reports
    // kStopped without printing.
    if (log_->stallingSends.contains(log_->sends) && !wait(-1, 0, std::chrono::seconds(1))) {
      Abandon();
      return {dos::PrintOutcome::kStopped};
    }
    if (log_->failingSends.contains(log_->sends)) {
      return Failed(dos::PrintOutcome::kFailed, "send " + std::to_string(log_->sends) + " failed");
    }
    log_->paper += bytes;
    return {};
  }
  dos::PrintResult EndJob(const dos::PrinterWait&) override {
    // A lost job's bytes are already on paper, which is why a guide the printer lost appears there
    // twice.
    if (!log_->lostJobs.contains(++log_->jobsEnded)) return {};
    return Failed(dos::PrintOutcome::kJobLost, "job " + std::to_string(log_->jobsEnded) + " lost");
  }
  void Abandon() override { ++log_->abandoned; }

 private:
  std::shared_ptr<PrinterLog> log_;
};

class PrintGuidesTest : public InstallerFixture {
 protected:
  PrintGuidesTest() {
    // Each call makes a new FakePrinter, and every one shares the fixture's log through the
    // captured shared_ptr copy.
    in().openPrinter = [log = log] { return std::make_unique<FakePrinter>(log); };
  }

  // Keys the user types when the printing waits for one.
  void Answers(std::initializer_list<PcKey> answers) {
    for (PcKey key : answers) keys.Script(key);
  }
  // Keys the user types while the printer takes the n-th send.
  void TypeDuringSend(int send, std::vector<PcKey> typed) {
    // Entries accumulate across calls while the hook is simply reassigned, so sends 2 and 3 can
    // both be given keys; a send with no entry reads an empty vector and types nothing.
    typedDuringSend[send] = std::move(typed);
    log->during = [this](int n) {
      for (PcKey key : typedDuringSend[n]) keys.TypeAhead(key);
    };
  }

  // Runs the printing until it returns or waits for a key that was not typed; false when it
  // was left waiting.
  bool Print() {
    try {
      install::PrintGuides(in());
      return true;
    } catch (const ScriptExhausted&) {
      // A wait for a key past the script raises ScriptExhausted, so false means the printing was
      // left waiting at a prompt.
      return false;
    }
  }

  // Runs the printing, which is to end the program: how it ended.
  install::ProgramEnd PrintToTheEnd() {
    try {
      install::PrintGuides(in());
    } catch (const install::ProgramEnd& end) {
      return end;
    }
    // Reached only when PrintGuides returns normally; the default ProgramEnd it returns then fails
    // the caller's checks as well.
    ADD_FAILURE() << "the printing went on";
    return {};
  }

  // Columns 13 to 75 of a row, the box's text area.
  std::string TextRow(int row) const { return Row(row, 13, 75); }
  static std::string Padded(std::string_view text) {
    std::string padded(text);
    // 75 - 13 + 1 = 63 columns, the width TextRow reads.
    padded.resize(75 - 13 + 1, ' ');
    return padded;
  }

  std::shared_ptr<PrinterLog> log = std::make_shared<PrinterLog>();
  std::map<int, std::vector<PcKey>> typedDuringSend;
};

TEST_F(PrintGuidesTest, WithoutGuidesOnlyTheGraphicsQuestionIsAsked) {
  Answers({kNo});
  EXPECT_TRUE(Print());
  // With no guides, only this question is shown and nothing is sent; the frame spans columns 3 to
  // 76, one corner byte plus 72 fill bytes plus another corner.
  EXPECT_EQ(TextRow(16), Padded("Does your printer support GRAPHICS characters (Y/N)?"));
  EXPECT_EQ(Row(14, 3, 76), "\xD5" + std::string(72, '\xCD') + "\xB8");
  EXPECT_EQ(Row(23, 3, 76), "\xD4" + std::string(72, '\xCD') + "\xBE");
  EXPECT_EQ(Attr(15, 4), 31);
  EXPECT_EQ(Attr(24, 5), 8);  // the shadow
  EXPECT_EQ(Attr(24, 78), 8);
  EXPECT_EQ(Attr(15, 77), 8);
  EXPECT_EQ(log->sends, 0);
}

TEST_F(PrintGuidesTest, GraphicsQuestionWaitsOneBlankAfterItsQuestionMark) {
  SetCursor(in().con, 1, 1, 0);
  EXPECT_FALSE(Print());
  // The question is 52 characters long from column 13, so it ends at column 64, one blank follows,
  // and the wait is at column 66 with the cursor still hidden.
  EXPECT_EQ(screen().cursor, (CursorState{16, 66, false}));
}

TEST_F(PrintGuidesTest, EachGuideIsOfferedOnTheNextRow) {
  DistFile("ABCDEF.DOC", "a\r\n");
  DistFile("B.DOC", "b\r\n");
  DistFile("C.DOC", "c\r\n");
  DistFile("NOTES.TXT", "n\r\n");
  DistFile(".HIDDEN.DOC", "h\r\n");
  std::filesystem::create_directory(dist / "DIR.DOC");
  // No to graphics, Yes to ABCDEF.DOC, No to B.DOC; the run then waits at C.DOC's question on row
  // 18, and NOTES.TXT is never offered.
  Answers({kNo, kYes, kNo});
  EXPECT_FALSE(Print());

  EXPECT_EQ(TextRow(16),
            Padded("Printing ABCDEF.DOC...  (Hit <Esc> to QUIT)" + std::string(19, ' ')));
  EXPECT_EQ(TextRow(17), Padded("Do you want to print User's Guide B.DOC (Y/N)?"));
  EXPECT_EQ(TextRow(18), Padded("Do you want to print User's Guide C.DOC (Y/N)?"));
  // C.DOC's question is 46 characters long, ends at column 58, and the wait is one blank later at
  // column 60.
  EXPECT_EQ(screen().cursor, (CursorState{18, 60, true}));
  EXPECT_EQ(log->paper, std::string(kNewPage) + "a\r\n");
}

TEST_F(PrintGuidesTest, ShortQuestionLeavesTheEndOfTheGraphicsQuestion) {
  DistFile("ABCDEF.DOC", "a\r\n");
  Answers({kNo, kNo});
  EXPECT_TRUE(Print());
  // The 51-character guide question overwrites the 52-character graphics question on row 16, so
  // its 52nd character, a '?', is left over.
  EXPECT_EQ(Row(16, 13, 64), "Do you want to print User's Guide ABCDEF.DOC (Y/N)??");
}

TEST_F(PrintGuidesTest, GraphicsAnswerDecidesWhetherLinesAreTranslated) {
  struct Case {
    PcKey answer;
    std::string printed;
  };
  const Case cases[] = {
      {kYes, "\xC9\xCD\xBB\r\n\xB3 \xB0 \xDB\r\n"},
      {CharKey('y'), "\xC9\xCD\xBB\r\n\xB3 \xB0 \xDB\r\n"},
      {kNo, "===\r\n|    \r\n"},
      {keys::Enter, "===\r\n|    \r\n"},
  };
  DistFile("GUIDE.DOC", "\xC9\xCD\xBB\r\n\xB3 \xB0 \xDB\r\n");
  // Each pass answers the graphics question and then Yes to the one guide: Y and y print the
  // file's bytes unchanged, while N and Enter alike print the translated lines shown.
  for (const Case& c : cases) {
    log->paper.clear();
    Answers({c.answer, kYes});
    EXPECT_TRUE(Print());
    EXPECT_EQ(log->paper, std::string(kNewPage) + c.printed) << c.answer.ch;
  }
}

TEST_F(PrintGuidesTest, GuidesAreReadAsTextLines) {
  struct Case {
    std::string name;
    std::string file;
    std::string printed;  // after the new page
  };
  const std::string longLine(4095, 'x');  // its CR LF straddles the first block's end
  const Case cases[] = {
      {"CrLf", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"NoEndOnTheLastLine", "one\r\ntwo", "one\r\ntwo\r\n"},
      {"LoneCr", "one\rtwo\r", "one\r\ntwo\r\n"},
      {"LoneLf", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"EmptyLines", "\r\n\r\none\r\n\r\n", "\r\n\r\none\r\n\r\n"},
      {"CtrlZEndsTheText", "one\r\ntw\x1Ao\r\nthree\r\n", "one\r\ntw\r\n"},
      {"CtrlZAlone", "\x1A", ""},
      {"Empty", "", ""},
      {"CrLfAcrossBlocks", longLine + "\r\nend", longLine + "\r\nend\r\n"},
  };
  // Each case rewrites GUIDE.DOC and clears paper: line ends of any kind come out as CR LF, a
  // missing last end is added, Ctrl-Z ends the text, and an empty file prints only the new page.
  for (const Case& c : cases) {
    DistFile("GUIDE.DOC", c.file);
    log->paper.clear();
    Answers({kYes, kYes});
    EXPECT_TRUE(Print()) << c.name;
    EXPECT_EQ(log->paper, std::string(kNewPage) + c.printed) << c.name;
  }
}

TEST_F(PrintGuidesTest, CursorIsHiddenWhileTheLinesGoOut) {
  DistFile("A.DOC", "a\r\n");
  DistFile("B.DOC", "b\r\n");
  std::vector<bool> shownAtSend;
  // Send 1 is the new page and send 2 the guide's only line, so visibility is recorded once for
  // each.
  log->during = [&](int) { shownAtSend.push_back(screen().cursor.visible); };
  Answers({kNo, kYes});
  EXPECT_FALSE(Print());
  EXPECT_EQ(shownAtSend, (std::vector<bool>{true, false}));  // new page, then the line
  EXPECT_EQ(screen().cursor, (CursorState{17, 60, true}));   // the next question shows it
}

TEST_F(PrintGuidesTest, EscIsNoticedAfterEachLineAndCanStopTheGuide) {
  struct Case {
    std::string name;
    std::vector<PcKey> typedWhileLine1;
    std::vector<PcKey> typedWhileLine2;
    std::vector<PcKey> pauseAnswer;
    std::string printed;
    bool paused;
  };
  const Case cases[] = {
      {"StopAfterTheFirstLine", {keys::Esc}, {}, {kYes}, "1\r\n", true},
      {"StopWithLowerCase", {keys::Esc}, {}, {CharKey('y')}, "1\r\n", true},
      {"GoOnAfterThePause", {keys::Esc}, {}, {kOther}, "1\r\n2\r\n3\r\n", true},
      {"OneKeyLookedAtPerLine", {kOther, keys::Esc}, {}, {kYes}, "1\r\n2\r\n", true},
      {"OtherKeysAreThrownAway", {kOther}, {kOther}, {}, "1\r\n2\r\n3\r\n", false},
  };
  DistFile("A.DOC", "1\r\n2\r\n3\r\n");
  for (const Case& c : cases) {
    *log = PrinterLog{};
    // Clears row 17 of the pause text a previous case left there, so the paused check only sees
    // this case's pause.
    PrintAt(in().con, std::string(60, ' '), 17, 13, 0);
    Answers({kNo, kYes});
    // Y or y at the pause stops the guide, and any other key goes on with it.
    for (PcKey key : c.pauseAnswer) keys.Script(key);
    TypeDuringSend(2, c.typedWhileLine1);
    TypeDuringSend(3, c.typedWhileLine2);
    EXPECT_TRUE(Print()) << c.name;
    EXPECT_EQ(log->paper, std::string(kNewPage) + c.printed) << c.name;
    EXPECT_EQ(TextRow(17) == Padded(kPausing), c.paused) << c.name;
  }
}

TEST_F(PrintGuidesTest, PauseQuestionWaitsRightAfterItself) {
  DistFile("A.DOC", "1\r\n2\r\n");
  Answers({kNo, kYes});
  TypeDuringSend(2, {keys::Esc});
  EXPECT_FALSE(Print());
  // The pause question is 28 characters long, ends at column 40, and waits at column 41 with no
  // blank, unlike the guide questions.
  EXPECT_EQ(screen().cursor, (CursorState{17, 41, true}));
}

TEST_F(PrintGuidesTest, StoppedGuideIsFollowedByTheNextQuestion) {
  DistFile("A.DOC", "1\r\n2\r\n");
  DistFile("B.DOC", "b\r\n");
  // No to graphics, Yes to A.DOC, Yes to stopping it, Yes to B.DOC; B.DOC still gets its own new
  // page.
  Answers({kNo, kYes, kYes, kYes});
  TypeDuringSend(2, {keys::Esc});
  EXPECT_TRUE(Print());
  EXPECT_EQ(log->paper, std::string(kNewPage) + "1\r\n" + std::string(kNewPage) + "b\r\n");
  EXPECT_EQ(TextRow(17), Padded("Printing B.DOC...  (Hit <Esc> to QUIT)"));
}

TEST_F(PrintGuidesTest, FailedSendIsRetriedWholeAfterAnyKey) {
  struct Case {
    std::string name;
    std::set<int> failing;
    std::string printed;
    int bells;
  };
  // With sends 3 and 4 failing, line "two" is tried three times and printed on send 5; a failed
  // send leaves no bytes, so the paper is the same in every case.
  const Case cases[] = {
      {"NewPage", {1}, "\f\r\none\r\ntwo\r\n", 1},
      {"Line", {2}, "\f\r\none\r\ntwo\r\n", 1},
      {"LineTwice", {3, 4}, "\f\r\none\r\ntwo\r\n", 2},
  };
  DistFile("A.DOC", "one\r\ntwo\r\n");
  for (const Case& c : cases) {
    *log = PrinterLog{};
    log->failingSends = c.failing;
    // The bell count is cumulative across cases, so only the difference is checked.
    const int bellsBefore = keys.Bells();
    Answers({kNo, kYes});
    // One key per failure answers each Check Printer prompt.
    for (size_t i = 0; i < c.failing.size(); ++i) keys.Script(kOther);
    // Clears the retry notes of the previous case.
    in().printerRetries.clear();
    EXPECT_TRUE(Print()) << c.name;
    EXPECT_EQ(log->paper, c.printed) << c.name;
    // Each failure tried again is noted for standard error.
    std::vector<std::string> retried;
    for (int send : c.failing) {
      // The note is the printer's constructor name, a colon and the failure's text.
      retried.push_back("fake printer: send " + std::to_string(send) + " failed");
    }
    EXPECT_EQ(in().printerRetries, retried) << c.name;
    EXPECT_EQ(keys.Bells() - bellsBefore, c.bells) << c.name;
    EXPECT_EQ(TextRow(17), Padded(kCheckPrinter)) << c.name;
  }
}

TEST_F(PrintGuidesTest, EscAtThePrinterCheckEndsTheProgram) {
  DistFile("A.DOC", "one\r\ntwo\r\n");
  DistFile("B.DOC", "b\r\n");
  // Send 3 is line "two", so only the new page and "one" reach paper before Esc gives up.
  log->failingSends = {3};
  Answers({kNo, kYes, keys::Esc});
  const install::ProgramEnd end = PrintToTheEnd();
  EXPECT_EQ(end.status, install::kExitPrinterAbandoned);
  EXPECT_EQ(end.message, "printing given up: fake printer: send 3 failed");
  EXPECT_EQ(log->paper, "\f\r\none\r\n");
  EXPECT_EQ(TextRow(17), Padded(kCheckPrinter));
  // The 27-character check prompt ends at column 39 and waits at column 40 with no blank.
  EXPECT_EQ(screen().cursor, (CursorState{17, 40, true}));
}

TEST_F(PrintGuidesTest, GuideThatCannotBeReadGoesToThePrinterCheck) {
  DistFile("A.DOC", "one\r\n");
  // The guide is deleted during the new-page send, so reading it fails and the printer check
  // follows.
  log->during = [this](int) { std::filesystem::remove(dist / "A.DOC"); };
  // The first check is answered with x, which retries, and the read fails again; Esc at the second
  // check gives up, so one retry is noted and two bells ring.
  Answers({kNo, kYes, kOther, keys::Esc});
  EXPECT_EQ(PrintToTheEnd().message, "printing given up: cannot read A.DOC");
  EXPECT_EQ(in().printerRetries, std::vector<std::string>{"cannot read A.DOC"});
  EXPECT_EQ(log->paper, kNewPage);
  EXPECT_EQ(keys.Bells(), 2);  // tried again once before giving up
  EXPECT_EQ(TextRow(17), Padded(kCheckPrinter));
}

// A command that took the guide and then failed did not print it: after the printer check the
// guide goes again, whole, from its new page.
TEST_F(PrintGuidesTest, AGuideThePrinterLostIsSentAgainWhole) {
  DistFile("A.DOC", "one\r\ntwo\r\n");
  DistFile("B.DOC", "b\r\n");
  log->lostJobs = {1};
  // x answers the check after job 1 is lost, and A.DOC goes again as job 2 and B.DOC as job 3.
  Answers({kNo, kYes, kOther, kYes});
  EXPECT_TRUE(Print());
  EXPECT_EQ(log->paper, "\f\r\none\r\ntwo\r\n\f\r\none\r\ntwo\r\n\f\r\nb\r\n");
  EXPECT_EQ(log->jobsEnded, 3);
  EXPECT_EQ(keys.Bells(), 1);
  EXPECT_EQ(TextRow(17), Padded("Printing B.DOC...  (Hit <Esc> to QUIT)"));

  *log = PrinterLog{};
  log->lostJobs = {1};
  Answers({kNo, kYes, keys::Esc});
  const install::ProgramEnd end = PrintToTheEnd();
  EXPECT_EQ(end.status, install::kExitPrinterAbandoned);
  EXPECT_EQ(end.message, "printing given up: fake printer: job 1 lost");
  EXPECT_EQ(TextRow(17), Padded(kCheckPrinter));
}

// Keys are answered while the printer keeps the program waiting: Esc brings the pause question,
// and Y there gives the guide up.
TEST_F(PrintGuidesTest, EscWhileThePrinterStallsAsksWhetherToStop) {
  struct Case {
    std::string name;
    PcKey answer;
    std::string printed;
    int abandoned;
  };
  const Case cases[] = {
      {"Stop", kYes, "\f\r\n1\r\n", 1},
      {"GoOn", kNo, "\f\r\n1\r\n2\r\n3\r\n", 0},
  };
  DistFile("A.DOC", "1\r\n2\r\n3\r\n");
  for (const Case& c : cases) {
    *log = PrinterLog{};
    log->stallingSends = {3};
    PrintAt(in().con, std::string(60, ' '), 17, 13, 0);
    Answers({kNo, kYes, c.answer});
    TypeDuringSend(3, {keys::Esc});
    EXPECT_TRUE(Print()) << c.name;
    EXPECT_EQ(log->paper, c.printed) << c.name;
    EXPECT_EQ(log->abandoned, c.abandoned) << c.name;
    EXPECT_EQ(TextRow(17), Padded(kPausing)) << c.name;
  }
}

TEST_F(PrintGuidesTest, ManyGuidesStayInsideTheBox) {
  for (char letter = 'A'; letter <= 'I'; ++letter) DistFile(std::string(1, letter) + ".DOC");
  // No to graphics, No to A through G, Yes to H, No to I.
  Answers({kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kYes, kNo});
  EXPECT_TRUE(Print());
  // Questions of the first seven on rows 16 to 22; from the eighth on they move up a row.
  const std::string expected[] = {
      "Do you want to print User's Guide C.DOC (Y/N)?",
      "Do you want to print User's Guide D.DOC (Y/N)?",
      "Do you want to print User's Guide E.DOC (Y/N)?",
      "Do you want to print User's Guide F.DOC (Y/N)?",
      "Do you want to print User's Guide G.DOC (Y/N)?",
      "Printing H.DOC...  (Hit <Esc> to QUIT)",
      "Do you want to print User's Guide I.DOC (Y/N)?",
  };
  for (int row = 16; row <= 22; ++row) {
    EXPECT_EQ(TextRow(row), Padded(expected[row - 16])) << "row " << row;
  }
  // Row 15 stays blank and the bottom frame is intact, so the scrolling stays within rows 16 to
  // 22: A's and B's questions have scrolled out, leaving C's on row 16.
  EXPECT_EQ(Row(15, 4, 75), std::string(72, ' '));
  EXPECT_EQ(Row(23, 3, 76), "\xD4" + std::string(72, '\xCD') + "\xBE");
  EXPECT_EQ(Attr(22, 4), 31);
  EXPECT_EQ(Attr(24, 5), 8);
  // H.DOC holds DistFile's default content, which prints as x CR LF.
  EXPECT_EQ(log->paper, std::string(kNewPage) + "x\r\n");
}

}  // namespace
}  // namespace krx::test
