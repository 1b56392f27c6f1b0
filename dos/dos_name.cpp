// DOS name case rules and code page conversion of names.
#include "dos/dos_name.h"

#include <array>
#include <cstdint>

#include "base/cp437.h"

namespace krx::dos {
namespace {

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<uint8_t>(byte);
  for (int byte = 'a'; byte <= 'z'; ++byte) table[byte] = static_cast<uint8_t>(byte - 'a' + 'A');
  // Small letters whose capitals code page 437 has.
  table[0x81] = 0x9A;  // ü Ü
  table[0x82] = 0x90;  // é É
  table[0x84] = 0x8E;  // ä Ä
  table[0x86] = 0x8F;  // å Å
  table[0x87] = 0x80;  // ç Ç
  table[0x91] = 0x92;  // æ Æ
  table[0x94] = 0x99;  // ö Ö
  table[0xA4] = 0xA5;  // ñ Ñ
  return table;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

}  // namespace

std::string UpperCaseDos(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(kUpper[static_cast<uint8_t>(c)]);
  return upper;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kUpper[static_cast<uint8_t>(a[i])] != kUpper[static_cast<uint8_t>(b[i])]) return false;
  }
  return true;
}

bool AcceptedDosName(std::string_view name) {
  constexpr std::string_view kRefused = "*?\"/[]|<>+=;,";
  for (const unsigned char ch : name) {
    if (ch < 0x20 || kRefused.find(static_cast<char>(ch)) != std::string_view::npos) return false;
  }
  return true;
}

std::string HostNameToDos(std::string_view hostName) { return Utf8ToCp437(hostName); }

std::string DosNameToHost(std::string_view dosName) { return Cp437ToUtf8(dosName); }

}  // namespace krx::dos
