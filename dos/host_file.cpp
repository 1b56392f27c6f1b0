// Opening host files by host path.
#include "dos/host_file.h"

#include <fcntl.h>

#include <system_error>

namespace krx::dos {

std::shared_ptr<const ReadOnlyFile> OpenHostFile(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor out of launched programs, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return nullptr;
  return std::make_shared<const ReadOnlyFile>(std::move(fd));
}

std::optional<std::shared_ptr<const ReadOnlyFile>> FindTypedHostFile(const HostSetup& host,
                                                                     std::string_view typed) {
  const std::filesystem::path path = host.currentDirectory / typed;
  std::error_code error;
  // The error_code overload answers false instead of throwing; an absolute typed path replaces the
  // current directory in the join.
  if (typed.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return OpenHostFile(path);
}

}  // namespace krx::dos
