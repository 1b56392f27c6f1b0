// DOS names: upper-casing and comparing CP437 names, and converting them to and from host names.
#pragma once

#include <string>
#include <string_view>

namespace krx::dos {

// Upper case as names are compared: a-z, and the accented small letters that code page 437 also
// has as capitals (é -> É, ü -> Ü, ...). Other bytes are kept.
std::string UpperCaseDos(std::string_view name);

// True when two CP437 names differ at most in case.
bool SameDosName(std::string_view a, std::string_view b);

// True when DOS accepts the name for a new file or directory: it holds no control character and
// none of * ? " / [ ] | < > + = ; , (a host name made from it would be one DOS cannot have).
bool AcceptedDosName(std::string_view name);

// A host (UTF-8) name as a DOS (CP437) name: characters CP437 lacks become '?'.
std::string HostNameToDos(std::string_view hostName);

// A DOS (CP437) name as the host (UTF-8) name it is created under.
std::string DosNameToHost(std::string_view dosName);

}  // namespace krx::dos
