// The DOS environment a session starts with, made from the host's variables.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace krx::dos {

// The interpreter COMSPEC names unless the host says otherwise.
inline constexpr std::string_view kDefaultComspec = "Z:\\COMMAND.COM";

// COMSPEC, then every host variable KRX_SET_<NAME>=<value> as DOS variable NAME (upper case,
// value in CP437); an empty value removes the variable. Other host variables are not DOS ones.
std::map<std::string, std::string> DosEnvironmentFromHost(
    const std::map<std::string, std::string>& hostEnvironment);

}  // namespace krx::dos
