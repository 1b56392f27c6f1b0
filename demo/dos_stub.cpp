// A tiny DOS program, made byte by byte: it prints one line and ends.
#include "demo/dos_stub.h"

#include <iterator>
#include <stdexcept>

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

// push cs / pop ds; mov dx, message; mov ah, 9; int 21h (print up to '$');
// mov ax, 4C00h + exit code; int 21h (end the program).
std::string Code(uint8_t exitCode) {
  const unsigned char bytes[] = {0x0E, 0x1F, 0xBA, 0x00,     0x00, 0xB4, 0x09,
                                 0xCD, 0x21, 0xB8, exitCode, 0x4C, 0xCD, 0x21};
  std::string code(std::begin(bytes), std::end(bytes));
  Put16(code, 3, code.size());  // the message follows the code
  return code;
}

}  // namespace

std::string DosProgram(std::string_view message, uint8_t exitCode) {
  if (message.find('$') != std::string_view::npos) {
    throw std::invalid_argument("a DOS message cannot hold '$'");
  }
  const std::string image = Code(exitCode) + std::string(message) + "\r\n$";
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

}  // namespace krx::demo
