// Writing on a host drive: temporary files committed under their names, and a folder tree walked
// down level by level to unpack an entry.
#include "dos/detail/host_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "base/write_all.h"
#include "dos/dos_name.h"

namespace krx::dos {
namespace {

constexpr int kNameTries = 100;

std::string TemporaryName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name(kTemporaryPrefix);
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

}  // namespace

AtomicFile::AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {
  Open();
}

AtomicFile::AtomicFile(Result<HostFolder> folder, std::string name) : name_(std::move(name)) {
  if (!folder.ok()) {
    error_ = folder.error;
    return;
  }
  folder_ = std::make_shared<const HostFolder>(std::move(folder.value));
  Open();
}

void AtomicFile::Open() {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string temporary = TemporaryName();
    // Made with the usual permissions of a new file (0666 less the umask), so that a new file
    // needs no change of mode when it is committed.
    Result<UniqueFd> made = folder_->CreateFile(temporary, 0666);
    if (made.ok()) {
      file_ = std::move(made.value);
      temporary_ = std::move(temporary);
      return;
    }
    if (made.error != std::errc::file_exists || attempt + 1 == kNameTries) {
      error_ = made.error;
      return;
    }
  }
}

AtomicFile::~AtomicFile() { Discard(); }

std::error_code AtomicFile::Fail(std::error_code error) {
  if (!error_) error_ = error;
  Discard();
  return error_;
}

void AtomicFile::Discard() {
  file_ = UniqueFd();
  if (temporary_.empty()) return;
  folder_->Remove(temporary_);
  temporary_.clear();
}

std::error_code AtomicFile::Write(std::string_view bytes) {
  if (error_) return error_;
  return WriteAll(file_.get(), bytes) ? std::error_code() : Fail(LastError());
}

std::error_code AtomicFile::Commit(IfExists ifExists, Flush flush) {
  if (error_) return error_;
  const Result<struct stat> old = folder_->Status(name_);
  const bool exists = old.ok();
  const bool oldIsFile = exists && S_ISREG(old.value.st_mode);
  if (exists && ifExists == IfExists::kKeep) return Fail(ErrnoError(EEXIST));
  if (oldIsFile && ReadOnlyForUser(old.value)) return Fail(ErrnoError(EACCES));
  const std::optional<mode_t> mode = mode_       ? mode_
                                     : oldIsFile ? std::optional<mode_t>(old.value.st_mode & 07777)
                                                 : std::nullopt;
  if (mode && fchmod(file_.get(), *mode) != 0) return Fail(LastError());
  const timespec times[2] = {{0, UTIME_OMIT}, modified_.value_or(timespec{0, UTIME_OMIT})};
  if (modified_ && futimens(file_.get(), times) != 0) return Fail(LastError());
  if ((exists || flush == Flush::kNow) && fsync(file_.get()) != 0) return Fail(LastError());
  if (close(file_.Release()) != 0) return Fail(LastError());
  if (const std::error_code error =
          folder_->Rename(temporary_, *folder_, name_, ifExists == IfExists::kReplace)) {
    return Fail(error);
  }
  temporary_.clear();
  return {};
}

namespace {

// Open folders are reused; past this many they are closed and opened again as needed.
constexpr size_t kMostOpenFolders = 64;

std::string KeyOf(const std::vector<std::string>& names) {
  std::string key;
  for (const std::string& name : names) key += "/" + name;
  return key;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

HostWriter::HostWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names)
    : drive_(std::move(drive)), names_(std::move(names)) {}

HostWriter::Step HostWriter::Look(const Folder& folder, const std::string& part) const {
  const auto match = folder.listing->Match(part);
  Step step{match ? *match : DosNameToHost(part)};
  if (!match) return step;  // the listing is kept up to date: nothing has that name
  const Result<struct stat> status = folder.handle->Status(step.hostName);
  step.exists = status.ok();
  step.status = status.value;
  return step;
}

std::error_code HostWriter::LinkRefusal(const std::vector<std::string>& names) const {
  return drive_->LinkStaysInside(Joined(names_, names))
             ? ErrnoError(ELOOP)
             : std::error_code(DriveError::kLeadsOutside);
}

Result<HostWriter::Folder> HostWriter::OpenFolders(const std::vector<std::string>& parts) {
  if (openError_) return {{}, openError_};
  if (!open_.contains(KeyOf({}))) {
    Result<HostFolder> opened = drive_->OpenFolder(names_, true);
    if (!opened.ok()) {
      openError_ = opened.error;
      return {{}, openError_};
    }
    drive_->AddPending(opened.value);
    open_.emplace(KeyOf({}), std::make_shared<HostFolder>(std::move(opened.value)));
  }
  Folder folder{{}, open_.at(KeyOf({})), nullptr};
  for (size_t level = 0;; ++level) {
    const std::string key = KeyOf(folder.names);
    auto listing = listings_.find(key);
    if (listing == listings_.end()) {
      listing = listings_.emplace(key, FolderListing(folder.handle->Names())).first;
    }
    folder.listing = &listing->second;
    if (level == parts.size()) return {folder, {}};

    const Step step = Look(folder, parts[level]);
    folder.names.push_back(step.hostName);
    if (step.exists && S_ISLNK(step.status.st_mode)) return {{}, LinkRefusal(folder.names)};
    const std::string childKey = KeyOf(folder.names);
    if (const auto open = open_.find(childKey); open != open_.end()) {
      folder.handle = open->second;
      continue;
    }
    Result<HostFolder> child = folder.handle->OpenChild(step.hostName, true);
    if (!child.ok()) return {{}, child.error};
    if (!step.exists) {
      folder.listing->Add(step.hostName);
      listings_.emplace(childKey, FolderListing({}));  // made just now: empty
    }
    if (open_.size() >= kMostOpenFolders)
      std::erase_if(open_, [](auto& item) { return !item.first.empty(); });
    folder.handle = std::make_shared<HostFolder>(std::move(child.value));
    open_.emplace(childKey, folder.handle);
    drive_->AddPending(*folder.handle);
  }
}

std::error_code HostWriter::MakeFolder(const std::vector<std::string>& parts) {
  return OpenFolders(parts).error;
}

Result<std::unique_ptr<NewFile>> HostWriter::CreateFile(const std::vector<std::string>& parts,
                                                        IfExists ifExists) {
  const std::vector<std::string> folderParts(parts.begin(), parts.end() - 1);
  const Result<Folder> folder = OpenFolders(folderParts);
  if (!folder.ok()) return {nullptr, folder.error};
  const Step step = Look(folder.value, parts.back());
  if (step.exists) {
    const mode_t mode = step.status.st_mode;
    if (S_ISLNK(mode) &&
        !drive_->LinkStaysInside(Joined(names_, Joined(folder.value.names, {step.hostName})))) {
      return {nullptr, DriveError::kLeadsOutside};
    }
    if (S_ISDIR(mode)) return {nullptr, ErrnoError(EISDIR)};
    if (ifExists == IfExists::kKeep) return {nullptr, ErrnoError(EEXIST)};
  } else {
    folder.value.listing->Add(step.hostName);
  }
  return {std::make_unique<AtomicFile>(folder.value.handle, step.hostName), {}};
}

}  // namespace krx::dos
