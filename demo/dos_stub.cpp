// Tiny DOS programs, made byte by byte: each prints one line and ends.
#include "demo/dos_stub.h"

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace krx::demo {

namespace {

constexpr std::size_t kHeaderSize = 32;  // two paragraphs: the fixed fields, no relocations
constexpr std::size_t kPageSize = 512;
constexpr std::size_t kParagraph = 16;
constexpr uint16_t kStackSize = 256;

void Put16(std::string& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Machine code with its texts after it; the code refers to each text by its offset in the
// program's segment, known only once the code is whole.
class Image {
 public:
  // push cs / pop ds; mov dx, text; mov ah, 9; int 21h (print up to '$').
  void PrintText(std::string_view text) {
    if (text.find('$') != std::string_view::npos) {
      throw std::invalid_argument("a DOS message cannot hold '$'");
    }
    Emit({0x0E, 0x1F, 0xBA});
    textRefs_.push_back(code_.size());
    Emit({0x00, 0x00, 0xB4, 0x09, 0xCD, 0x21});
    texts_.emplace_back(std::string(text) + '$');
  }

  // push es / pop ds (the program's PSP); mov cl, [80h]; xor ch, ch (the tail's length);
  // jcxz past the write; mov dx, 81h (the tail); mov bx, 1; mov ah, 40h; int 21h (write to
  // standard output). The tail can hold '$', so it is written by length, not printed.
  void WriteCommandTail() {
    Emit({0x06, 0x1F, 0x8A, 0x0E, 0x80, 0x00, 0x32, 0xED, 0xE3, 0x0A,
          0xBA, 0x81, 0x00, 0xBB, 0x01, 0x00, 0xB4, 0x40, 0xCD, 0x21});
  }

  // mov ax, 4C00h + exit code; int 21h (end the program); then the texts, each ref filled in.
  std::string End(uint8_t exitCode) {
    Emit({0xB8, exitCode, 0x4C, 0xCD, 0x21});
    std::string image = code_;
    for (std::size_t k = 0; k < texts_.size(); ++k) {
      Put16(image, textRefs_[k], image.size());
      image += texts_[k];
    }
    return image;
  }

 private:
  void Emit(std::initializer_list<unsigned char> bytes) {
    code_.append(bytes.begin(), bytes.end());
  }

  std::string code_;
  std::vector<std::size_t> textRefs_;
  std::vector<std::string> texts_;
};

// The MZ header before a program image loaded at offset 0 of its code segment, with a stack of
// its own after the image.
std::string Executable(const std::string& image) {
  const std::size_t fileSize = kHeaderSize + image.size();
  const std::size_t imageParagraphs = (image.size() + kParagraph - 1) / kParagraph;

  std::string header(kHeaderSize, '\0');
  header[0] = 'M';
  header[1] = 'Z';
  Put16(header, 0x02, fileSize % kPageSize);                    // bytes in the last page
  Put16(header, 0x04, (fileSize + kPageSize - 1) / kPageSize);  // pages
  Put16(header, 0x08, kHeaderSize / kParagraph);                // header paragraphs
  Put16(header, 0x0A, kStackSize / kParagraph);                 // memory needed beyond the image
  Put16(header, 0x0C, 0xFFFF);                                  // memory wanted
  Put16(header, 0x0E, imageParagraphs);                         // stack segment: after the image
  Put16(header, 0x10, kStackSize);                              // stack pointer
  Put16(header, 0x18, 0x1C);                                    // relocation table (empty)
  return header + image;
}

}  // namespace

std::string DosProgram(std::string_view message, uint8_t exitCode) {
  Image image;
  image.PrintText(std::string(message) + "\r\n");
  return Executable(image.End(exitCode));
}

std::string DosProgramShowingTail(std::string_view before, std::string_view after,
                                  uint8_t exitCode) {
  Image image;
  image.PrintText(before);
  image.WriteCommandTail();
  image.PrintText(std::string(after) + "\r\n");
  return Executable(image.End(exitCode));
}

}  // namespace krx::demo
