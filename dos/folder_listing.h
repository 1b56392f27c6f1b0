// The names in one host folder, looked up by DOS name as DOS matches names: the exact spelling
// first, otherwise the first name (in byte order) that differs only in case.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace krx::dos {

class FolderListing {
 public:
  explicit FolderListing(const std::vector<std::string>& hostNames);

  // The host name a CP437 part names, if any.
  std::optional<std::string> Match(const std::string& dosPart) const;
  // A name made in the folder since it was listed.
  void Add(const std::string& hostName);

 private:
  std::unordered_set<std::string> exact_;
  std::map<std::string, std::string> byUpperDosName_;  // the first host name of each DOS name
};

}  // namespace krx::dos
