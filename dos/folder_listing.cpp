// Looking names up in a listed folder without case.
#include "dos/folder_listing.h"

#include "dos/dos_name.h"

namespace krx::dos {

FolderListing::FolderListing(const std::vector<std::string>& hostNames) {
  for (const std::string& name : hostNames) Add(name);
}

void FolderListing::Add(const std::string& hostName) {
  // Exact host names, for the first lookup in Match.
  exact_.insert(hostName);
  auto [it, added] = byUpperDosName_.try_emplace(UpperCaseDos(HostNameToDos(hostName)), hostName);
  // On a case-only clash the byte-smallest host name wins, so the result does not depend on the
  // order names were added.
  if (!added && hostName < it->second) it->second = hostName;
}

std::optional<std::string> FolderListing::Match(const std::string& dosPart) const {
  std::string exact = DosNameToHost(dosPart);
  // The exact host spelling wins over any case-insensitive match.
  if (exact_.contains(exact)) return exact;
  const auto it = byUpperDosName_.find(UpperCaseDos(dosPart));
  if (it == byUpperDosName_.end()) return std::nullopt;
  return it->second;
}

}  // namespace krx::dos
